/*
 * Runs the arena window as four states: setup, match found, duel room and match. on_update copies
 * a changed room out of arena_state(), and state() derives the current state from that copy and
 * the live queue record; size, drawing and clicks all branch on it. Player actions go to the
 * server as ArenaCommands through send_command. The invite name and the gold amount share one text
 * input manager, so on_update checks which string it is still bound to before acting on Enter.
 */
#include "client/windows/arena/dialog_box_pvp_arena.h"

#include <algorithm>
#include <climits>

#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/item.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"

namespace {

constexpr int kSetupW = 595;
constexpr int kSetupH = 405;
constexpr int kMatchFoundW = 320;
constexpr int kMatchFoundH = 196;
constexpr int kDuelRoomW = 560;
constexpr int kDuelRoomTwoVsTwoH = 372;
constexpr int kDuelRoomOneVsOneH = 330;
constexpr int kMatchW = 360;
constexpr int kMatchH = 200;
constexpr int kInitialX = 120;
constexpr int kInitialY = 60;
constexpr int kHudAllowance = 56;
constexpr int kMinTop = 4;
constexpr int kHighestInviteSlot = 3;
constexpr int kHeldItem = 2;
constexpr int kEffectSounds = 2;
constexpr int kClickSound = 14;
constexpr int kSoundDistance = 5;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

// The rectangle is relative to the window and its right and bottom edges are outside: with the
// window at x 100, a rectangle at 10 of width 20 takes 110 to 129.
bool mouse_in(const IDialogBox& w, const qm::shared::render::IntRect& r, int mx, int my) {
  return mx >= w.x + r.x && mx < w.x + r.x + r.width && my >= w.y + r.y && my < w.y + r.y + r.height;
}

}  // namespace

DialogBox_PvpArena::DialogBox_PvpArena(CGame* owner) : IDialogBox(kId, owner) {
  set_rect(kInitialX, kInitialY, kSetupW, kSetupH);
}

DialogBox_PvpArena::~DialogBox_PvpArena() {
  // The box must not outlive the strings it writes into.
  text_input_manager::release_if_bound(invite_name, gold_text);
}

// A room wins over the queue: the queue record is looked at only while the copied room has no
// phase.
ArenaWindowState DialogBox_PvpArena::state() const {
  if (room.phase == kArenaPhaseNone) {
    return arena_state().queue.queue_state == kArenaQueueMatchFound ? ArenaWindowState::MatchFound
                                                                      : ArenaWindowState::Setup;
  }
  // Relies on the numeric order of the phases: any value above wagering counts as the match.
  return room.phase <= kArenaPhaseWagering ? ArenaWindowState::DuelRoom : ArenaWindowState::Match;
}

int DialogBox_PvpArena::pane_width() const {
  switch (state()) {
    case ArenaWindowState::Setup: return kSetupW;
    case ArenaWindowState::MatchFound: return kMatchFoundW;
    case ArenaWindowState::DuelRoom: return kDuelRoomW;
    case ArenaWindowState::Match: break;
  }
  return kMatchW;
}

int DialogBox_PvpArena::pane_height() const {
  switch (state()) {
    case ArenaWindowState::Setup: return kSetupH;
    case ArenaWindowState::MatchFound: return kMatchFoundH;
    case ArenaWindowState::DuelRoom: return room.mode == 1 ? kDuelRoomTwoVsTwoH : kDuelRoomOneVsOneH;
    case ArenaWindowState::Match: break;
  }
  return kMatchH;
}

void DialogBox_PvpArena::update_layout() {
  // Remembered so on_update can tell that the state has moved on from the pane this rectangle was
  // made for.
  laid_out_state = state();
  const auto& screen = qm::shared::render::get_screen_layout();
  const int pw = pane_width();
  const int ph = pane_height();
  const int left = (screen.logical_width - pw) / 2;
  // Centred in the height left after the HUD allowance. The setup pane on a 600 high screen gets
  // (600 - 405 - 56) / 2 = 69; on a 400 high one the result is negative and the minimum of 4
  // applies.
  const int top = std::max(kMinTop, (screen.logical_height - ph - kHudAllowance) / 2);
  set_rect(static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(pw),
           static_cast<std::int16_t>(ph));
}

bool DialogBox_PvpArena::send_command(std::uint8_t op, std::uint8_t arg, std::int32_t value, std::string_view text) {
  if (game == nullptr) return false;
  return send_arena_command(*game, ArenaCommand{op, arg, value, text});
}

void DialogBox_PvpArena::commit_invite_input() {
  if (!invite_input_active) return;
  const std::string name = text_input_manager::instance().get_text();
  text_input_manager::end_input();
  invite_input_active = false;
  // An empty name closes the input without sending an invite.
  if (!name.empty()) send_command(kArenaOpInvite, static_cast<std::uint8_t>(invite_slot & 0xFF), 0, name);
}

void DialogBox_PvpArena::commit_gold_input() {
  if (!gold_input_active) return;
  const std::string amount = text_input_manager::instance().get_text();
  text_input_manager::end_input();
  gold_input_active = false;
  // Unlike the invite, an empty text is sent too, as an amount of 0.
  send_command(kArenaOpWagerGold, 0, leading_amount(amount));
}

void DialogBox_PvpArena::commit_pending_input() {
  if (invite_input_active) {
    commit_invite_input();
  } else if (gold_input_active) {
    commit_gold_input();
  }
}

void DialogBox_PvpArena::open_invite_input_for_free_slot() {
  // Slot 0 is never offered. Two slots leave only slot 1 to try, and a slot count of 0 gives -1,
  // so the loop does not run.
  const int last = std::min(static_cast<int>(room.slot_count) - 1, kHighestInviteSlot);
  for (int i = 1; i <= last; ++i) {
    if (room.members[static_cast<std::size_t>(i)].occupied != 0) continue;
    invite_slot = i;
    invite_input_active = true;
    invite_name.clear();
    text_input_manager::instance().start_input(x + kInviteInputX, y + kInviteInputY,
                                               static_cast<unsigned char>(kArenaCommandTextChars), invite_name);
    return;
  }
}

void DialogBox_PvpArena::on_update() {
  // Against the pane the window was last sized for: a queue change (a found
  // match that ends) switches the pane before this frame's room copy, and the
  // window must not keep the old pane's rectangle, or its clicks fall through
  // to the world.
  const ArenaWindowState before = laid_out_state;
  ArenaState& stored = arena_state();
  if (stored.room_changed) {
    // Works on a copy, so hiding a spectator's room below leaves the stored record as received for
    // its other readers.
    room = stored.room;
    // A spectator's record is no room of the player's.
    if (room.own_slot == kArenaSpectatorSlot) room.phase = kArenaPhaseNone;
    room_valid = room.phase != kArenaPhaseNone;
    stored.room_changed = false;
  }
  text_input_manager& input = text_input_manager::instance();
  if (state() != before) {
    update_layout();
    // Offered only on a change of pane, to the player in slot 0, and not while another text input
    // is active, so it does not take the keyboard from a line being typed.
    if (room.phase == kArenaPhaseForming && room.own_slot == 0 && !invite_input_active && !input.active) {
      open_invite_input_for_free_slot();
    }
  }
  // Another box may have taken over the input since the last frame. Dropping the stale flags
  // before Enter is checked keeps an Enter meant for that box from committing this window's text.
  if (invite_input_active && !input.is_bound_to(invite_name)) invite_input_active = false;
  if (gold_input_active && !input.is_bound_to(gold_text)) gold_input_active = false;
  if (has_pending_input() && input.enter_pressed()) {
    if (invite_input_active) {
      commit_invite_input();
    } else {
      commit_gold_input();
    }
  }
  if (state() == ArenaWindowState::Setup) {
    const std::uint32_t now = now_ms();
    // The unsigned difference survives the clock's wrap: from 4294967000 to 200 is 496 ms.
    if (now - last_refresh > kRefreshMs) {
      last_refresh = now;
      send_command(kArenaOpRefreshDuels);
    }
  }
}

bool DialogBox_PvpArena::on_enable(int, std::int64_t, int, const char*) {
  // A room copied earlier survives closing and reopening the window; without one the window starts
  // from an empty room in which the player holds no slot.
  if (!room_valid) {
    room = empty_arena_room();
    room.own_slot = kArenaNoSlot;
  }
  invite_slot = 1;
  invite_name.clear();
  gold_text.clear();
  invite_input_active = false;
  gold_input_active = false;
  // An earlier choice from 0 to 2 is kept.
  if (selected_arena < 0 || selected_arena > 2) selected_arena = 2;
  update_layout();
  send_command(kArenaOpWindowOpened);
  // Restarts the refresh interval, so the first refresh comes a full kRefreshMs after opening.
  last_refresh = now_ms();
  return true;
}

// Text still being typed is discarded, not committed.
bool DialogBox_PvpArena::on_disable() {
  if (text_input_manager::instance().active) text_input_manager::end_input();
  invite_input_active = false;
  gold_input_active = false;
  return true;
}

// False means the drop was not taken. Only the wagering phase accepts items, although the forming
// phase shows the same pane.
bool DialogBox_PvpArena::on_item_drop() {
  if (state() != ArenaWindowState::DuelRoom || room.phase != kArenaPhaseWagering) return false;
  if (mouse_cursor::selected_type() != kHeldItem) return false;
  const int slot = mouse_cursor::selected_id();
  const CPlayer* own = player();
  // The cursor's id is used as an inventory index, so its range and then the slot's content are
  // checked before it is sent.
  if (own == nullptr || slot < 0 || slot >= static_cast<int>(own->inventory.size())) return false;
  if (own->inventory[static_cast<std::size_t>(slot)] == nullptr) return false;
  // Only the inventory index is sent; the item stays in the local inventory here.
  send_command(kArenaOpWagerItem, 0, slot);
  AudioManager::instance().play_sound(kEffectSounds, kClickSound, kSoundDistance, 0);
  return true;
}

void DialogBox_PvpArena::on_draw() {
  switch (state()) {
    case ArenaWindowState::Setup: draw_setup(); break;
    case ArenaWindowState::MatchFound: draw_match_found(); break;
    case ArenaWindowState::DuelRoom: draw_duel_room(); break;
    case ArenaWindowState::Match: break;
  }
}

bool DialogBox_PvpArena::on_click() {
  const ArenaWindowState now_state = state();
  // Nothing in the match state reacts to the mouse, yet the click is still reported as handled.
  if (now_state == ArenaWindowState::Match) return true;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (mouse_in(*this, window_close_button_rect(static_cast<float>(pane_width()), kHeaderHeight), mx, my)) {
    // Closing counts as an answer: a found match is answered with 0 and a duel room is left, while
    // the setup pane closes without a command.
    if (now_state == ArenaWindowState::MatchFound) send_command(kArenaOpAnswerMatch, 0);
    if (now_state == ArenaWindowState::DuelRoom) send_command(kArenaOpLeaveRoom);
    close();
    return true;
  }
  switch (now_state) {
    case ArenaWindowState::Setup: click_setup(); break;
    case ArenaWindowState::MatchFound: click_match_found(); break;
    case ArenaWindowState::DuelRoom: click_duel_room(); break;
    case ArenaWindowState::Match: break;
  }
  return true;
}

// Reads digits up to the first other character: "2500 gold" gives 2500, while "" and "-5" give 0.
// Clamping after each digit keeps the 64-bit value from overflowing however long the text is, so
// "9999999999" gives 2147483647.
std::int32_t leading_amount(std::string_view text) {
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<std::int64_t>(value * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<std::int32_t>(value);
}
