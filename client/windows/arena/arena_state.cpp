// The arena notification handlers and the dispatcher's window reactions.
#include "client/windows/arena/arena_state.h"

#include <array>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_command.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// Assigning a fresh ArenaState keeps the object itself in place, so references handed out by
// arena_state() stay valid across the reset.
[[maybe_unused]] const bool kArenaStateReset = qm::shared::register_static_reset([] {
  arena_state() = ArenaState{};
});

// One warning per sub-code and run: a server that keeps sending a short
// record would otherwise fill the log at its own pace.
std::array<bool, 5>& short_record_logged() {
  static std::array<bool, 5> logged{};
  return logged;
}

[[maybe_unused]] const bool kLoggedReset =
    qm::shared::register_static_reset([] { short_record_logged().fill(false); });

// Picks the slot in the five warning flags. The default slot serves fighter positions, the one
// other sub-code the handlers here pass in; a further sub-code would share that slot and its
// single warning.
int code_index(std::uint16_t sub_code) {
  switch (sub_code) {
    case kArenaRoomStateCode: return 0;
    case kArenaHitEventCode: return 1;
    case kArenaLiveDuelsCode: return 2;
    case kArenaQueueStateCode: return 3;
    default: return 4;
  }
}

// The result is a constant false, so a handler can log and refuse in one return statement.
bool refuse_short(std::uint16_t sub_code, std::size_t length, std::size_t record_size) {
  bool& logged = short_record_logged()[static_cast<std::size_t>(code_index(sub_code))];
  if (!logged && qm::logger::is_enabled(qm::logger::warn)) {
    qm::logger::write(0, qm::logger::warn,
                      "[Arena] aviso " + std::to_string(sub_code) + " de " +
                          std::to_string(length) + " bytes, menos que su registro de " +
                          std::to_string(record_size) + "; ignorado");
  }
  // Set even when the warn level is off, so a sub-code's single warning counts as used either way
  // until the static reset clears the flags.
  logged = true;
  return false;
}

// Cut to 32 bits, so the value wraps after about 49.7 days; ages must be taken as unsigned
// differences, not by comparing two times directly.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// Enabling only a closed window keeps repeated room records from restarting one the player is
// using: DialogBox_PvpArena::on_enable clears a half-typed invite or gold amount.
void open_arena_window(DialogManager& dialogs) {
  if (!dialogs.is_enabled(kArenaWindowId)) dialogs.enable_dialog(kArenaWindowId, 0, 0, 0, nullptr);
}

void close_arena_window(DialogManager& dialogs) {
  if (dialogs.is_enabled(kArenaWindowId)) dialogs.disable_dialog(kArenaWindowId);
}

// Null while there is no game screen. Callers then keep the stored record and skip the window
// reaction.
DialogManager* game_dialogs() {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr ? screen->dialogs() : nullptr;
}

}  // namespace

ArenaState& arena_state() {
  static ArenaState state;
  return state;
}

bool on_arena_room_state(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return false;
  ArenaState& state = arena_state();
  if (!read_arena_room(message, length, state.room)) {
    return refuse_short(kArenaRoomStateCode, length, kArenaRoomRecordSize);
  }
  // Raised only after a successful read, so a refused record does not make the window copy the
  // room again.
  state.room_changed = true;
  return true;
}

// A hit gets no arrival time and no changed flag here, and last_hit_sequence is left for the
// reader to advance.
bool on_arena_hit_event(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return false;
  if (!read_arena_hit_event(message, length, arena_state().hit_event)) {
    return refuse_short(kArenaHitEventCode, length, kArenaHitEventSize);
  }
  return true;
}

bool on_arena_live_duels(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return false;
  ArenaState& state = arena_state();
  if (!read_arena_live_duels(message, length, state.live_duels)) {
    return refuse_short(kArenaLiveDuelsCode, length, kArenaLiveDuelsRecordSize);
  }
  // Stamped after the read succeeds; a refused record must not make the old list look fresh.
  state.live_duels_time = now_ms();
  return true;
}

bool on_arena_queue_state(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return false;
  ArenaState& state = arena_state();
  if (!read_arena_queue(message, length, state.queue)) {
    return refuse_short(kArenaQueueStateCode, length, kArenaQueueRecordSize);
  }
  state.queue_time = now_ms();
  return true;
}

bool on_arena_fighter_positions(const std::uint8_t* message, std::size_t length) {
  if (message == nullptr) return false;
  ArenaState& state = arena_state();
  if (!read_arena_fighter_positions(message, length, state.positions)) {
    return refuse_short(kArenaFighterPositionsCode, length, kArenaFighterPositionsSize);
  }
  state.positions_time = now_ms();
  return true;
}

bool arena_match_found() { return arena_state().queue.queue_state == kArenaQueueMatchFound; }

void reset_arena_records() {
  ArenaState& state = arena_state();
  state = ArenaState{};
  // Repeats what the member defaults already give, so the empty room and the raised flag hold here
  // even if those defaults change.
  state.room = empty_arena_room();
  state.room_changed = true;
}

// The result says whether the sub-code is an arena one, not whether its record was accepted: a
// refused record still returns true, so the dispatcher does not take it for an unknown
// notification.
bool notify_arena(CGame&, std::uint16_t sub_code, const std::uint8_t* message,
                  std::size_t length) {
  switch (sub_code) {
    case kArenaRoomStateCode: {
      if (!on_arena_room_state(message, length)) return true;
      const ArenaRoomRecord& room = arena_state().room;
      // A spectator's record belongs to the match HUD, not the window.
      if (room.own_slot == kArenaSpectatorSlot) return true;
      DialogManager* dialogs = game_dialogs();
      if (dialogs == nullptr) return true;
      // Only these two phases need the window. Any other phase, including none after a room ends,
      // closes it.
      if (room.phase == kArenaPhaseForming || room.phase == kArenaPhaseWagering) {
        open_arena_window(*dialogs);
      } else {
        close_arena_window(*dialogs);
      }
      return true;
    }
    case kArenaHitEventCode: on_arena_hit_event(message, length); return true;
    case kArenaLiveDuelsCode: on_arena_live_duels(message, length); return true;
    case kArenaQueueStateCode:
      // The handler's result is tested first because arena_match_found() reads the stored state:
      // after a refused record, an older "match found" would otherwise open the window again.
      // Other queue states leave the window as it is.
      if (on_arena_queue_state(message, length) && arena_match_found()) {
        if (DialogManager* dialogs = game_dialogs()) open_arena_window(*dialogs);
      }
      return true;
    case kArenaFighterPositionsCode: on_arena_fighter_positions(message, length); return true;
    default: return false;
  }
}
