// Painting steps the event HUD panels share: a faded header band, the gold
// frame around progress bars, anchored text lines, colour mixing and a scope
// that scales the interface opacity for a while.
#pragma once

#include <string>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

// Multiplies the interface opacity by `factor` until the scope ends.
class UiOpacityScope {
 public:
  explicit UiOpacityScope(float factor);
  ~UiOpacityScope();
  UiOpacityScope(const UiOpacityScope&) = delete;
  UiOpacityScope& operator=(const UiOpacityScope&) = delete;

 private:
  float saved_;
};

// Each of red, green and blue rounded from from + (to - from) x t; the alpha
// stays that of `from`.
qm::shared::render::RgbaColor lerp_colour_rgb(const qm::shared::render::RgbaColor& from,
                                              const qm::shared::render::RgbaColor& to, float t);
// The same mix with t clamped to 0..1 and the given alpha.
qm::shared::render::RgbaColor lerp_color(qm::shared::render::RgbaColor from,
                                         qm::shared::render::RgbaColor to, float t,
                                         std::uint8_t alpha);

// A header band without title or close button, `h` high, with the opacity
// scaled by min(1, percent / 100 + 0.25).
void draw_faded_frame(qm::shared::render::IRenderer* renderer, float x, float y, float w, float h,
                      float percent);

// A one-pixel frame just outside the bar (x, y, w, h): a light top line, a dark
// bottom line and side columns in three bands of the gold gradient.
void draw_crusade_progress_bar(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h);
// The gold gradient's colour at t (0 top, 1 bottom).
qm::shared::render::RgbaColor gold_gradient(float t);

// Text anchors: the line starts, is centred or ends at x.
inline constexpr int kAnchorLeft = 0;
inline constexpr int kAnchorCentre = 1;
inline constexpr int kAnchorRight = 2;

// One HUD text line in a box 600 wide and size + 6 high, anchored at x and
// vertically centred on y; always with the one-copy shadow effect, `shadow`
// adds the style's bold flag. Font -3 falls back for texts it cannot show.
void draw_anchored_text(int font, const std::string& text, float x, float y, int size,
                        qm::shared::render::RgbaColor colour, int anchor, bool shadow);
