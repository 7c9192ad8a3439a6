/*
 * Shows the damage figures of one strike and closes on a timeout, a right click, a click on either
 * close control, or Escape or Enter. on_initialize sets the position and both times, which
 * on_update and on_render rely on, so it has to run before them. set_result supplies the figures
 * that on_render turns into rows. Closing goes through the GameModeManager in each case. The click
 * areas in on_update repeat offsets used in on_render, so the two must be changed together.
 */
#include "client/ui/meteor_strike_result.h"

#include <algorithm>
#include <string>

#include "client/assets/clock.h"
#include "client/core/game_mode_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/cc/draw_primitives.h"
#include "client/ui/dialogs/window_scale.h"

using cc::Rgba;

namespace {

constexpr int kPanelW = 380;
constexpr int kPanelH = 260;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// The right and bottom edges are outside: a box 16 wide at 360 covers 360 to 375, so boxes that
// touch never both match.
bool inside(int px, int py, int x, int y, int w, int h) {
  return px >= x && px < x + w && py >= y && py < y + h;
}

// Cut to 32 bits, the clock wraps after about 49.7 days. Unsigned differences between two readings
// stay right across the wrap, which is why times are subtracted and not compared directly.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

}  // namespace

void Overlay_MeteorStrikeResult::on_initialize() {
  const auto& layout = qm::shared::render::get_screen_layout();
  mouse_was_down = false;
  window_x = (layout.logical_width - kPanelW) / 2;
  // A little above the middle: a logical height of 600 gives 200 - 90 = 110.
  window_y = layout.logical_height / 3 - 90;
  opened_ms = now_ms();
  close_at_ms = opened_ms + static_cast<std::uint32_t>(kMeteorResultShownMs);
}

void Overlay_MeteorStrikeResult::set_result(const char* stronghold, std::int32_t destroyed_count,
                                            std::int32_t damaged_count,
                                            std::int32_t casualty_count,
                                            std::int32_t active_count, std::int32_t total_count) {
  // The name is copied into the string, so the caller's buffer need not outlive the call.
  target = stronghold != nullptr && stronghold[0] != '\0' ? stronghold : "Unknown";
  destroyed = destroyed_count;
  damaged = damaged_count;
  casualties = casualty_count;
  active = active_count;
  total = total_count;
}

void Overlay_MeteorStrikeResult::on_update() {
  const auto* input = qm::shared::render::get_input();
  const bool left = input != nullptr && input->is_mouse_down_this_frame(0);
  const bool right = input != nullptr && input->is_mouse_down_this_frame(1);
  // Wrap-safe: the clock is kept in 32 bits like the opening time.
  const bool expired = static_cast<std::int32_t>(now_ms() - close_at_ms) >= 0;
  // The right button closes the notice wherever the pointer is, and neither this way nor the
  // timeout plays the click sound.
  if (right || expired) {
    GameModeManager::instance().clear_overlay();
    return;
  }
  // Only the change from up to down counts as a click; a button that stays down does not act again
  // on later updates.
  const bool pressed = left && !mouse_was_down;
  mouse_was_down = left;
  if (!pressed) return;
  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  if (inside(mx, my, window_x + 360, window_y + 4, 16, 16) ||
      inside(mx, my, window_x + 140, window_y + 222, 100, 24)) {
    AudioManager::instance().play_sound(2, 14, 5, 0);
    GameModeManager::instance().clear_overlay();
  }
}

bool Overlay_MeteorStrikeResult::on_key_down(int key) {
  if (key != kKeyEscape && key != kKeyEnter) return false;
  GameModeManager::instance().clear_overlay();
  return true;
}

void Overlay_MeteorStrikeResult::on_render() {
  // Fade-in over the first 200 ms: after 50 ms k is 0.25, so a colour with alpha 180 is drawn with
  // 45. Each colour below goes through faded, which keeps the parts of the panel in step.
  const float k = std::min(1.0f, static_cast<float>(now_ms() - opened_ms) / 200.0f);
  auto faded = [k](int r, int g, int b, int a = 255) {
    return Rgba{static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g),
                static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(a * k)};
  };
  auto text = [](int x, int y, int w, int h, const std::string& s, const Rgba& c, int size,
                 int flags) { cc::text_in(0, x, y, w, h, s.c_str(), c, size, flags, 3); };
  const int x0 = window_x;
  const int y0 = window_y;
  const Rgba rule = faded(80, 60, 30, 200);
  cc::fill(x0, y0, kPanelW, kPanelH, faded(0, 0, 0, 180));
  cc::outline(x0, y0, kPanelW, kPanelH, rule);
  cc::text_in(-1, x0, y0 + 8, kPanelW, 22, "Meteor Strike Result", faded(200, 168, 55), 18,
              1 | 4, 3);
  cc::fill(x0 + 12, y0 + 36, 356, 1, rule);

  const int mx = scaled_mouse_x();
  const int my = scaled_mouse_y();
  const bool close_hovered = inside(mx, my, x0 + 360, y0 + 4, 16, 16);
  cc::fill(x0 + 360, y0 + 4, 16, 16, close_hovered ? faded(220, 70, 70) : faded(180, 50, 50, 200));
  cc::outline(x0 + 360, y0 + 4, 16, 16, rule);
  // The cross as two short diagonals of single pixels.
  for (int i = 0; i <= 8; ++i) {
    // The diagonals run 9 pixels each and cross at i = 4, on the pixel at offset (368, 12), in the
    // middle of the 16x16 button.
    cc::fill(x0 + 364 + i, y0 + 8 + i, 1, 1, faded(200, 200, 200));
    cc::fill(x0 + 372 - i, y0 + 8 + i, 1, 1, faded(200, 200, 200));
  }

  text(x0, y0 + 48, kPanelW, 16, "Target: " + target, faded(200, 200, 200), 13, 1 | 4);
  cc::fill(x0 + 24, y0 + 76, 332, 1, rule);

  const Rgba grey = faded(90, 90, 100);
  struct Row {
    const char* label;
    std::string value;
    Rgba colour;
  };
  // A count of zero is shown in grey, so the colour marks the rows where something happened. The
  // last row needs both numbers above zero to be coloured.
  const Row rows[] = {
      {"Structures destroyed", std::to_string(destroyed),
       destroyed > 0 ? faded(190, 70, 70) : grey},
      {"Structures damaged", std::to_string(damaged), damaged > 0 ? faded(214, 130, 40) : grey},
      {"Casualties", std::to_string(casualties), casualties > 0 ? faded(190, 70, 70) : grey},
      {"Active structures", std::to_string(active) + " / " + std::to_string(total),
       active > 0 && total > 0 ? faded(200, 168, 55) : grey},
  };
  // The bound must match the number of rows above. They land at offsets 90, 110, 130 and 150,
  // leaving room for the line at 178.
  for (int i = 0; i < 4; ++i) {
    const int y = y0 + 90 + 20 * i;
    text(x0 + 40, y, 200, 14, rows[i].label, faded(200, 200, 200), 12, 4);
    text(x0 + 240, y, 100, 14, rows[i].value, rows[i].colour, 13, 2 | 4);
  }
  // Needs all three damage counts to be zero; the number of active structures has no say.
  if (destroyed == 0 && damaged == 0 && casualties == 0) {
    text(x0, y0 + 178, kPanelW, 14, "Energy Shield held strong.", faded(70, 190, 70), 11, 1 | 4);
  }
  cc::fill(x0 + 24, y0 + 210, 332, 1, rule);
  const bool close_button = inside(mx, my, x0 + 140, y0 + 222, 100, 24);
  cc::fill(x0 + 140, y0 + 222, 100, 24, close_button ? faded(40, 35, 20, 200) : faded(10, 10, 15, 160));
  cc::outline(x0 + 140, y0 + 222, 100, 24, faded(160, 130, 45));
  text(x0 + 140, y0 + 227, 100, 16, "Close",
       close_button ? faded(255, 216, 116) : faded(200, 168, 55), 13, 1 | 4);
}
