// Painting steps the event HUD panels share: a faded window frame, the gold
// bevel around progress bars, anchored text lines, colour mixing and a scope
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

// The window frame alone, with the opacity scaled by min(1, percent / 100 + 0.25).
void draw_faded_frame(qm::shared::render::IRenderer* renderer, float x, float y, float w, float h,
                      float percent);

// A one-pixel frame around the bar (x, y, w, h), each row in the gold gradient.
void draw_bar_bevel(qm::shared::render::IRenderer* renderer, int x, int y, int w, int h);
// The gold gradient's colour at t (0 top, 1 bottom).
qm::shared::render::RgbaColor gold_gradient(float t);

// Text anchors: the line starts, is centred or ends at x.
inline constexpr int kAnchorLeft = 0;
inline constexpr int kAnchorCentre = 1;
inline constexpr int kAnchorRight = 2;

// One HUD text line in a 600-pixel box anchored at x, vertically centred on y.
void draw_anchored_text(int font, const std::string& text, float x, float y, int size,
                        qm::shared::render::RgbaColor colour, int anchor, bool shadow);
