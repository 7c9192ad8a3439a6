// The travel sequence runs on the client clock: a request waits for its
// acceptance, the accepted travel asks for the map and waits for its data,
// and the arrival waits for the screen switch before the camera snaps to the
// player.
#include "client/windows/items/travel_manager.h"

#include <cstdio>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/core/game_mode_manager.h"
#include "client/render/screen_layout.h"
#include "client/windows/items/travel_texts.h"
#include "client/world/player/player_record.h"

namespace {

constexpr std::uint8_t kEventColour = 10;
constexpr std::uint8_t kWaitForDataMode = 3;
constexpr std::uint8_t kInGameMode = 4;
constexpr std::uint8_t kNoTransition = 0;
constexpr std::uint8_t kFadingIn = 3;

std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void log_error(const char* line) {
  if (qm::logger::is_enabled(qm::logger::error)) qm::logger::write(0, qm::logger::error, line);
}

// reset() keeps marked_map, so a full static reset clears it separately.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  TravelManager& manager = TravelManager::instance();
  manager.reset();
  manager.marked_map.clear();
});

}  // namespace

TravelManager& TravelManager::instance() {
  static TravelManager manager;
  return manager;
}

void TravelManager::set_destinations(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  const travel::DestinationList list = travel::read_destination_list(bytes, length);
  if (list.cut_short) {
    char line[128];
    std::snprintf(line, sizeof line, travel_text::kListCutShort, static_cast<int>(list.declared), list.count);
    log_error(line);
  }
  // Takes the count the reader returned, not the number the message declared, since the two differ
  // when the list was cut short.
  destination_count = static_cast<std::int32_t>(list.count);
  destinations = list.entries;
}

void TravelManager::show_travel_refusal(const std::uint8_t* bytes, std::size_t length) {
  if (bytes == nullptr) return;
  std::int16_t code = 0;
  if (!travel::read_refusal_code(bytes, length, code)) {
    char line[128];
    std::snprintf(line, sizeof line, travel_text::kRefusalCutShort, length);
    log_error(line);
  }
  // Runs after a failed read too: the log gets an error and the player still gets a text for the
  // code.
  if (game_ != nullptr) game_->add_event_message(travel::refusal_text(code), kEventColour, true);
}

// Starts the clock from any state; a second request before acceptance restarts the full wait.
void TravelManager::begin_request() {
  state = kRequested;
  state_ms = now_ms();
  fade = 0.0f;
}

void TravelManager::accept() {
  // An acceptance that comes after the wait has expired finds kIdle and is dropped, so a cancelled
  // travel does not start again.
  if (state != kRequested) return;
  state = kAccepted;
  state_ms = now_ms();
  fade = 0.0f;
}

void TravelManager::cancel_request() {
  state = kIdle;
  fade = 0.0f;
  travel_in_progress = false;
}

void TravelManager::map_arrived() {
  if (state != kWaitingForArrival) return;
  state = kArrived;
  state_ms = now_ms();
  GameModeManager::instance().set_fade_seconds(0.0f, 0.0f);
}

void TravelManager::update() {
  const std::uint32_t now = now_ms();
  // Unsigned subtraction survives the 32-bit clock wrapping: from 0xFFFFFF00 to 0x00000100 it
  // gives 512 ms.
  const std::uint32_t in_state = now - state_ms;
  switch (state) {
    case kRequested:
      if (in_state > kRequestWaitMs) cancel_request();
      break;
    case kAccepted: {
      fade = 1.0f;
      // Sent without a key byte, as the server expects this request.
      const auto request = travel::make_map_request();
      if (game_ != nullptr) game_->send_raw(request.data(), request.size(), false);
      travel_in_progress = true;
      if (game_ != nullptr) game_->change_game_mode(kWaitForDataMode);
      // Leaving kAccepted here makes the map request go out once per acceptance. state_ms is not
      // renewed, so the map wait counts from the acceptance.
      state = kWaitingForArrival;
      break;
    }
    case kWaitingForArrival:
      if (in_state <= kMapWaitMs) {
        fade = 1.0f;
        break;
      }
      // No map came in time: the travel is dropped and the game returns to play mode.
      fade = 0.0f;
      state_ms = 0;
      travel_in_progress = false;
      state = kIdle;
      if (game_ != nullptr) game_->change_game_mode(kInGameMode);
      break;
    case kArrived: {
      const std::uint8_t phase = GameModeManager::instance().get_phase();
      // Holds the arrival while the screen switch is under way, but not past kSettleLimitMs, so a
      // transition that never ends cannot block it. Phase 0 or phase 3 lets it finish at once.
      if (phase != kNoTransition && phase != kFadingIn && in_state < kSettleLimitMs) break;
      finish_arrival();
      break;
    }
    default:
      break;
  }
}

void TravelManager::finish_arrival() {
  fade = 0.0f;
  state = kIdle;
  travel_in_progress = false;
  GameModeManager::instance().set_fade_seconds(0.0f, 0.0f);
  // The state is already idle by now, so a missing game or player skips the camera without leaving
  // the travel open.
  if (game_ == nullptr || game_->player == nullptr) return;
  CPlayer& player = *game_->player;
  player.motion.reset();
  // The camera centres on the player at once (integer divisions).
  const auto& layout = qm::shared::render::get_screen_layout();
  // Half the view in 32-pixel tiles is subtracted, hence the 64. At width 800 and tile 100: 800 /
  // 64 = 12, then 88 * 32 - 16 = 2800. At height 600 and tile 50: 547 / 64 = 8, then 42 * 32 - 48
  // = 1296.
  const int x = (player.tile_x - layout.logical_width / 64) * 32 - 16;
  const int y = (player.tile_y - (layout.logical_height - 53) / 64) * 32 - 48;
  game_->camera.reset(x, y);
}

void TravelManager::reset() {
  travel_in_progress = false;
  destination_count = 0;
  destinations = {};
  target_x = -1;
  target_y = -1;
  target_map.clear();
  state = kIdle;
  fade = 0.0f;
  state_ms = 0;
}
