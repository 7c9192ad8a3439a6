// The front end's menu-music slider at the bottom right: a "MUSIC" label, an
// 88-pixel bar with a diamond knob and the volume in percent.
#pragma once

namespace qm::shared::render {
class IRenderer;
}

struct SliderRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

inline constexpr int kMusicSliderBarWidth = 88;
inline constexpr int kMusicSliderFont = -3;
inline constexpr int kMusicSliderTextSize = 10;

// With W the logical width: x1 = W - 106 - width("100%"), x0 = x1 -
// width("MUSIC") - 8; the rectangle is (x0 - 4, H - 30, (W - 10) - x0 + 6, 30).
SliderRect music_slider_rect();
// Where the bar starts (x1 above).
int music_slider_bar_x();

// Draws the slider; while held it drags the volume.
void draw_music_slider(qm::shared::render::IRenderer* renderer, bool highlighted, bool held);

// While dragged: volume = (mouse x - bar x) * 100 / bar width, clamped to
// 0..100, with the mouse mapped through the window scale; a new value goes to
// the audio manager and the settings.
void set_menu_music_from_slider(int bar_x, int bar_width, bool dragging);
