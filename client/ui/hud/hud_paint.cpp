/*
 * Supplies the painting steps that panels combine: a temporary opacity factor, colour mixing, a
 * gold frame and anchored text. The colour functions build on each other, from one channel up to
 * the gradient that colours the frame's sides. The opacity is a global of the renderer, so nested
 * scopes multiply and have to end in reverse order to put the right value back.
 */
#include "client/ui/hud/hud_paint.h"

#include <algorithm>
#include <cmath>

#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/window_skin.h"
#include "client/ui/frontend/login_look/front_end_text.h"

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

namespace {

constexpr RgbaColor kGoldTop{246, 220, 147, 255};
constexpr RgbaColor kGoldMiddle{184, 134, 46, 255};
constexpr RgbaColor kGoldBottom{110, 77, 23, 255};
// Has to stay half of kAnchorFullBox, or centred lines shift away from their anchor.
constexpr int kAnchorHalfBox = 300;
constexpr int kAnchorFullBox = 600;
constexpr int kLinePadding = 6;
constexpr int kShadowEffect = 5;

std::uint8_t mix(std::uint8_t a, std::uint8_t b, float t) {
  const float v = static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t;
  // The clamp matters for a t outside 0..1: from 200 to 250 at t = 2 gives 300, which would wrap
  // in a byte but ends at 255.
  return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

UiOpacityScope::UiOpacityScope(float factor) : saved_(qm::shared::render::ui_opacity) {
  qm::shared::render::ui_opacity = saved_ * factor;
}

// Restoring the saved value instead of dividing by the factor also undoes a factor of 0.
UiOpacityScope::~UiOpacityScope() { qm::shared::render::ui_opacity = saved_; }

RgbaColor lerp_colour_rgb(const RgbaColor& from, const RgbaColor& to, float t) {
  return RgbaColor{mix(from.r, to.r, t), mix(from.g, to.g, t), mix(from.b, to.b, t), from.a};
}

RgbaColor lerp_color(RgbaColor from, RgbaColor to, float t, std::uint8_t alpha) {
  RgbaColor c = lerp_colour_rgb(from, to, std::clamp(t, 0.0f, 1.0f));
  c.a = alpha;
  return c;
}

void draw_faded_frame(IRenderer* renderer, float x, float y, float w, float h, float percent) {
  const UiOpacityScope fade(std::min(1.0f, percent / 100.0f + 0.25f));
  draw_window_header(renderer, x, y, w, nullptr, false, h, false, nullptr);
}

RgbaColor gold_gradient(float t) {
  // Each half of t is stretched to a full 0..1 mix, and both halves meet at kGoldMiddle when t is
  // 0.5.
  return t < 0.5f ? lerp_color(kGoldTop, kGoldMiddle, t * 2.0f, 255)
                  : lerp_color(kGoldMiddle, kGoldBottom, t * 2.0f - 1.0f, 255);
}

void draw_crusade_progress_bar(IRenderer* renderer, int x, int y, int w, int h) {
  if (renderer == nullptr || w <= 0 || h <= 0) return;
  RgbaColor top = kGoldTop;
  RgbaColor bottom = kGoldBottom;
  renderer->fill_rect(x - 1, y - 1, w + 2, 1, &top);
  renderer->fill_rect(x - 1, y + h, w + 2, 1, &bottom);
  for (int k = 0; k < 3; ++k) {
    // Both edges come from the same formula, so the bands meet without gaps: a height of 10 splits
    // into 0-3, 3-6 and 6-10. Below a height of 3 some bands are empty and are skipped.
    const int from = h * k / 3;
    const int to = h * (k + 1) / 3;
    if (to <= from) continue;
    // Samples the gradient at the middle of the band, at t = 1/6, 1/2 and 5/6.
    RgbaColor c = gold_gradient((static_cast<float>(k) + 0.5f) / 3.0f);
    renderer->fill_rect(x - 1, y + from, 1, to - from, &c);
    renderer->fill_rect(x + w, y + from, 1, to - from, &c);
  }
}

void draw_anchored_text(int font, const std::string& text, float x, float y, int size,
                        RgbaColor colour, int anchor, bool shadow) {
  if (text.empty()) return;
  qm::shared::text::TextStyle style;
  style.color = colour;
  style.opacity = 1.0f;
  style.effect = kShadowEffect;
  style.size = size;
  style.bold = shadow ? 1 : 0;
  int left = static_cast<int>(std::lround(x));
  std::uint8_t align = 4;  // vertically centred
  if (anchor == kAnchorCentre) {
    // The box is 600 wide for every anchor, so only its left edge moves: centred at x = 400 it
    // spans 100 to 700.
    left -= kAnchorHalfBox;
    align |= 1;
  } else if (anchor == kAnchorRight) {
    left -= kAnchorFullBox;
    align |= 2;
  }
  const int box_h = size + kLinePadding;
  const int top = static_cast<int>(std::lround(y - static_cast<float>(box_h) / 2.0f));
  const int shown_font = font == kSkinFont ? font_for_text(font, text.c_str()) : font;
  qm::shared::text::draw_text_in_rect(shown_font, left, top, kAnchorFullBox, box_h, text.c_str(),
                                      &style, align);
}
