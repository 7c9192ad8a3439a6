// What the belt does between clicks: the wheel opened and released, the
// alarms' map pings, the click latch, and the trap bar following the belt.
#include <algorithm>
#include <string>

#include "client/core/game.h"
#include "client/core/game_queries.h"
#include "client/core/settings/config_manager.h"
#include "client/core/settings/key_bindings.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/traps/trap_state.h"
#include "client/windows/traps/trap_texts.h"
#include "client/world/notify/party_notices.h"

namespace {

constexpr int kWheelAction = 47;
// Equal to kWheelBackRadius, so a wheel centred this far from an edge still shows its whole back
// disc.
constexpr float kWheelMargin = 68.0f;
// Room under the wheel for the hovered trap's name.
constexpr float kWheelBottomMargin = 92.0f;
constexpr std::uint8_t kPlainColour = 0;
constexpr std::uint8_t kAlarmPingKind = 0;
constexpr int kLeftButton = 0;

// With `at` = 0x7FFFFFF0 and `now` 32 ms later, `now` has wrapped to a negative number, yet the
// difference is still 32 and counts as passed. This holds while the two times lie less than 2^31
// ms (about 24 days) apart.
bool passed(std::int32_t at, std::int32_t now) {
  // Wrapping difference, as the cooldowns read the 32-bit clock.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(at)) >= 0;
}

// An unbound action (key 0) or a missing input counts as released, so update_traps closes an open
// wheel on its next call.
bool wheel_key_held(const qm::shared::render::IInput* input) {
  const KeyBinding binding = KeyBindings::get().get_binding(kWheelAction);
  return binding.key != 0 && input != nullptr && input->is_key_down(binding.key);
}

}  // namespace

void open_trap_wheel() {
  TrapState& s = TrapState::instance();
  // A repeated call while the wheel is open must not move its centre or restart its opening.
  if (s.wheel_open != 0) return;
  const auto* input = qm::shared::render::get_input();
  const auto& layout = qm::shared::render::get_screen_layout();
  const float mx = input != nullptr ? static_cast<float>(input->get_mouse_x()) : 0.0f;
  const float my = input != nullptr ? static_cast<float>(input->get_mouse_y()) : 0.0f;
  const float width = static_cast<float>(layout.logical_width);
  const float height = static_cast<float>(layout.logical_height);
  s.wheel_open = 1;
  // Opening drops the current aim, so a release that picks no sector leaves nothing armed.
  s.armed_slot = -1;
  // std::clamp needs its low bound not above its high one. On a screen 100 wide, 100 - 68 gives
  // 32, and the inner max raises it back to 68.
  s.wheel_x = std::clamp(mx, kWheelMargin, std::max(kWheelMargin, width - kWheelMargin));
  s.wheel_y = std::clamp(my, kWheelMargin, std::max(kWheelMargin, height - kWheelBottomMargin));
  s.wheel_open_time = trap_now_ms();
}

// The new entry's next ping is due at once, so the next update_traps marks the map without waiting
// for a full interval.
void on_alarm_trap(CGame& game, int x, int y, std::string_view name, int duration_ms) {
  const std::string line = trap_text::kAlarmBefore + std::string(name) + trap_text::kAlarmAfter;
  game.add_event_message(line.c_str(), kPlainColour, true);
  const std::int32_t now = trap_now_ms();
  auto& pings = TrapState::instance().alarm_pings;
  pings.push_back(AlarmPing{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                            static_cast<std::int32_t>(static_cast<std::uint32_t>(now) +
                                                      static_cast<std::uint32_t>(duration_ms)),
                            now});
  // A flood of alarms must not grow the list without bound.
  if (pings.size() > kAlarmPingLimit) pings.erase(pings.begin(), pings.end() - kAlarmPingLimit);
}

bool trap_bar_hidden() { return ConfigManager::get().traps.barHidden; }

void update_trap_bar_visibility(CGame&) {
  DialogManager* dialogs = get_dialog_manager();
  if (dialogs == nullptr) return;
  const auto& slots = TrapState::instance().slots;
  const bool filled = std::any_of(slots.begin(), slots.end(), [](std::uint8_t k) { return k != 0; });
  const bool open = dialogs->is_enabled(kTrapBarWindowId);
  if (filled && !trap_bar_hidden()) {
    if (!open) dialogs->enable_dialog(kTrapBarWindowId, 0, 0, 0, nullptr);
  } else if (open) {
    dialogs->disable_dialog(kTrapBarWindowId);
  }
}

void set_trap_bar_hidden_and_update(CGame& game, bool hidden) {
  // Stored first, because the update below reads the setting back through trap_bar_hidden().
  ConfigManager::get().set_trap_bar_hidden(hidden);
  update_trap_bar_visibility(game);
}

int count_own_traps(const CGame& game) {
  return static_cast<int>(
      std::count_if(game.world_traps.begin(), game.world_traps.end(), [](const WorldTrap& t) { return t.owner == 1; }));
}

void CGame::update_traps() {
  TrapState& s = TrapState::instance();
  const auto* input = qm::shared::render::get_input();
  // Until the button is up, handle_trap_map_click swallows further clicks, so one press cannot
  // both throw and trigger something else. Missing input also clears the latch, or it would stick.
  if (s.click_latch != 0 && (input == nullptr || !input->is_mouse_down(kLeftButton))) s.click_latch = 0;
  if (s.wheel_open != 0 && !wheel_key_held(input)) {
    const int sector = trap_wheel_sector_at_mouse();
    // Closed here whatever the pick gives: try_aim clears wheel_open only when it succeeds, so a
    // refused slot would otherwise leave the wheel open.
    s.wheel_open = 0;
    if (sector >= 0 && sector < trap_slot_count) select_trap_slot(sector);
  }
  const std::int32_t now = trap_now_ms();
  auto& pings = s.alarm_pings;
  // Expired alarms go before any ping is sent, so one with a duration of 0 is dropped without ever
  // pinging.
  pings.erase(std::remove_if(pings.begin(), pings.end(), [now](const AlarmPing& p) { return passed(p.expires_at, now); }),
              pings.end());
  for (AlarmPing& ping : pings) {
    if (!passed(ping.next_ping_at, now)) continue;
    add_map_ping(ping.x, ping.y, kAlarmPingKind, trap_text::kAlarmPing);
    // Counted from now and not from the missed due time, so a long stall yields one ping instead
    // of a burst.
    ping.next_ping_at = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) + kAlarmPingEveryMs);
  }
}
