/*
 * Lays out, draws and drags the menu-music slider, with positions measured from the right edge of
 * the logical screen. The hit rectangle, the bar position and the drawing share one layout
 * calculation, so they agree as long as the screen width and font stay the same. A held draw first
 * turns the mouse position into a volume and then reads the volume back from the audio manager to
 * paint it.
 */
#include "client/windows/hud/music_slider.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "client/core/settings/config_manager.h"
#include "client/media/audio_manager.h"
#include "client/render/backend.h"
#include "client/render/input.h"
#include "client/render/renderer.h"
#include "client/render/screen_layout.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/window_scale.h"
#include "client/ui/title_text.h"

namespace {

constexpr char kLabel[] = "Music";
// Room is reserved for the widest value, so the bar does not shift as the number gains digits.
constexpr char kWidestValue[] = "100%";

// The mask keeps only the low 32 bits of the measurement, which are taken as the width.
int text_width(const char* text) {
  return static_cast<int>(qm::shared::text::measure_text(kMusicSliderFont, text,
                                                         kMusicSliderTextSize, false) &
                          0xFFFFFFFFu);
}

struct SliderLayout {
  int x0;
  int x1;
};

SliderLayout slider_layout() {
  const int w = qm::shared::render::get_screen_layout().logical_width;
  // The 106 is the 88-pixel bar, an 8-pixel gap and a 10-pixel right margin. If "100%" measures 30
  // on a screen 800 wide, x1 is 664 and the value occupies 760 to 790.
  const int x1 = w - 106 - text_width(kWidestValue);
  const int x0 = x1 - text_width(to_upper_title(kLabel).c_str()) - 8;
  return {x0, x1};
}

}  // namespace

SliderRect music_slider_rect() {
  const auto& screen = qm::shared::render::get_screen_layout();
  const SliderLayout l = slider_layout();
  // x0 cancels out of the right edge, which is always 8 pixels short of the screen's.
  return {l.x0 - 4, screen.logical_height - 30, (screen.logical_width - 10) - l.x0 + 6, 30};
}

int music_slider_bar_x() { return slider_layout().x1; }

void draw_music_slider(qm::shared::render::IRenderer* renderer, bool highlighted, bool held) {
  const SliderLayout l = slider_layout();
  // Runs before the volume is read, so this frame shows the dragged value, and before the null
  // check, so dragging works without a renderer.
  set_menu_music_from_slider(l.x1, kMusicSliderBarWidth, held);
  if (renderer == nullptr) return;
  const auto& screen = qm::shared::render::get_screen_layout();
  const int top = screen.logical_height - 30;
  const int volume = std::clamp(AudioManager::instance().get_menu_music_volume(), 0, 100);

  qm::shared::text::TextStyle style;
  style.color = highlighted ? qm::shared::render::RgbaColor{255, 236, 190, 255}
                            : qm::shared::render::RgbaColor{216, 208, 192, 255};
  style.effect = 5;
  style.size = kMusicSliderTextSize;
  const std::string label = to_upper_title(kLabel);
  qm::shared::text::draw_text_in_rect(kMusicSliderFont, l.x0, top, l.x1 - l.x0 - 8, 30,
                                      label.c_str(), &style, 4);

  const int bar_y = top + 13;
  const qm::shared::render::RgbaColor track{4, 6, 8, 191};
  const qm::shared::render::RgbaColor fill{30, 194, 255, 255};
  renderer->fill_rect(l.x1, bar_y, kMusicSliderBarWidth, 4, &track);
  // Whole pixels: volume 50 fills 44, while volume 1 fills none and the fill is skipped.
  const int filled = kMusicSliderBarWidth * volume / 100;
  if (filled > 0) renderer->fill_rect(l.x1, bar_y, filled, 4, &fill);
  // The knob: a small diamond of stacked rows.
  const qm::shared::render::RgbaColor knob =
      highlighted ? qm::shared::render::RgbaColor{255, 255, 255, 255}
                  : qm::shared::render::RgbaColor{191, 240, 255, 255};
  const int cx = l.x1 + filled;
  for (int dy = -4; dy <= 4; ++dy) {
    // Rows widen from 1 pixel at the tips to 9 in the middle, so the knob reaches 4 pixels past
    // the bar at volumes 0 and 100.
    const int half = 4 - (dy < 0 ? -dy : dy);
    renderer->fill_rect(cx - half, bar_y + 2 + dy, 2 * half + 1, 1, &knob);
  }

  // The clamp above keeps the text to "100%" at most, five bytes with its terminator.
  char value[8];
  std::snprintf(value, sizeof value, "%d%%", volume);
  qm::shared::text::draw_text_in_rect(kMusicSliderFont, l.x1 + kMusicSliderBarWidth + 8, top,
                                      screen.logical_width - 10 - (l.x1 + kMusicSliderBarWidth + 8),
                                      30, value, &style, 4);
}

void set_menu_music_from_slider(int bar_x, int bar_width, bool dragging) {
  if (!dragging || bar_width <= 0) return;
  if (qm::shared::render::get_input() == nullptr) return;
  // A mouse 44 pixels into the 88-pixel bar gives 50; positions beyond either end clamp to 0 or
  // 100.
  const int value = std::clamp((scaled_mouse_x() - bar_x) * 100 / bar_width, 0, 100);
  AudioManager& audio = AudioManager::instance();
  // An unchanged value stops here, so holding the knob still does not set the volume and the
  // setting again.
  if (value == audio.get_menu_music_volume()) return;
  audio.set_menu_music_volume(value);
  ConfigManager::get().set_menu_music_volume(value);
}
