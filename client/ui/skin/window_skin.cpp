// The header art is 136 units tall and drawn at header height / 136 per unit;
// the body art at a quarter of its size.
#include "client/ui/skin/window_skin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/skin/skin_state.h"
#include "client/ui/skin/skin_table.h"
#include "client/ui/title_text.h"
#include "client/ui/ui_theme.h"

namespace {

using qm::shared::render::IRenderer;
using qm::shared::render::RgbaColor;

constexpr RgbaColor kWhite{255, 255, 255, 255};
constexpr float kBodyScale = 0.25f;

// A 34-pixel header gives 0.25, the same scale as the body art; a 68-pixel one gives 0.5.
float art_unit(float header_height) { return header_height * 0.25f / 34.0f; }

void draw_whole(IRenderer* r, const SkinPiece& piece, float x, float y, float w, float h,
                const RgbaColor& colour, bool mirrored) {
  r->draw_image(piece.path, x, y, w, h, 0, 0, piece.texture_width, piece.texture_height, &colour,
                mirrored, true, nullptr, 0.0f, 0.0f);
}

int text_width(const char* text, int size) {
  return static_cast<int>(qm::shared::text::measure_text(kSkinFont, text, size, false) &
                          0xFFFFFFFFu);
}

}  // namespace

void draw_window_body(IRenderer* renderer, float x, float y, float w, float h, bool filled) {
  if (renderer == nullptr) return;
  draw_nine_slice(renderer, skin::kWindowBg, x, y, w, h, kWhite, false, true, kBodyScale, filled);
  // Without the fill only the frame is drawn, and whatever lies behind the window stays visible.
  if (!filled) return;
  // The inset is 15 art units at a quarter scale, taken from both sides, so the pattern stays
  // inside the border.
  draw_whole(renderer, skin::kPattern, x + 3.75f, y + 3.75f, w - 7.5f, h - 7.5f, kWhite, false);
}

qm::shared::render::IntRect window_close_button_rect(float w, float header_height) {
  const float m = art_unit(header_height);
  // Written as a negation so that a NaN height is turned away along with zero and negative ones,
  // before the division by m.
  if (!(m > 0.0f)) return {};
  // Worked out in art units from the right edge, then scaled: the 74-unit button ends 30 units
  // inside the header art. For w = 400 and a 34-pixel header, m = 0.25 and the left edge is 1487 *
  // 0.25 = 371.75, rounded to 372; the top is 10 and the side 19.
  return {static_cast<std::int32_t>(std::lround((w / m - 18.0f + 9.0f - 30.0f - 74.0f) * m)),
          static_cast<std::int32_t>(std::lround(38.0f * m)),
          static_cast<std::int32_t>(std::lround(74.0f * m)),
          static_cast<std::int32_t>(std::lround(74.0f * m))};
}

int window_title_size(const std::string& shown_title, float w) {
  int size = 15;
  while (size > 9 && static_cast<float>(text_width(shown_title.c_str(), size)) > w - 80.0f) --size;
  return size;
}

void draw_window_header(IRenderer* renderer, float x, float y, float w, const char* title,
                        bool close_hovered, float header_height, bool with_close,
                        const RgbaColor* override_colour) {
  if (renderer == nullptr) return;
  const float m = art_unit(header_height);
  if (!(m > 0.0f)) return;
  // Width of the header art in units, leaving 9 on each side: 1582 for a 400-pixel window with a
  // 34-pixel header.
  const float o = w / m - 18.0f;
  const auto px = [&](float units) { return x + units * m; };
  const auto py = [&](float units) { return y + units * m; };
  const auto accents = theme_accent_colours();
  const RgbaColor a = override_colour != nullptr ? *override_colour : accents[0];
  const RgbaColor b = override_colour != nullptr ? *override_colour : accents[1];

  draw_nine_slice(renderer, skin::kHeaderBg, px(9), py(10), o * m, 126 * m, kWhite, false, true, m,
                  true);

  // The trim runs from 7 to o + 11, two units past the header at both ends. The notch takes 128
  // units in the middle and the sides share the rest: 729 each when o is 1582.
  const float side = (o + 4.0f - 128.0f) / 2.0f;
  draw_nine_slice(renderer, skin::kHeaderSide, px(7), py(134), side * m, 8 * m, kWhite, false,
                  true, m, true);
  draw_whole(renderer, skin::kHeaderNotch, px(7 + side), py(134), 128 * m, 18 * m, kWhite, false);
  draw_nine_slice(renderer, skin::kHeaderSide, px(7 + side + 128), py(134), side * m, 8 * m,
                  kWhite, true, true, m, true);

  const float half = o / 2.0f;
  draw_whole(renderer, skin::kHeaderGradient, px(9), py(12), half * m, 122 * m, a, false);
  draw_whole(renderer, skin::kHeaderGradient, px(9 + half), py(12), half * m, 122 * m, a, true);

  // The light image slides under the band's mask, so a gleam runs along it.
  const float band = 0.65f * o / 2.0f;
  const float t = ui_time_seconds();
  draw_whole(renderer, skin::kTribalBg, px(9), py(9), band * m, 128 * m, kWhite, false);
  draw_whole(renderer, skin::kTribalBg, px(9 + o - band), py(9), band * m, 128 * m, kWhite, true);
  // The shifts come from the clock and not from a frame count, so the gleam moves at the same
  // speed at any frame rate. Both bands use the same pair.
  const float shift_x = -0.2f * t;
  const float shift_y = 0.1f - 0.1f * t;
  // The fill is one unit narrower than its backing, on the inner edge; the right-hand one
  // therefore starts one unit later.
  renderer->draw_image(skin::kTribalFill, px(9), py(9), (band - 1) * m, 128 * m, 0, 0, 443, 128,
                       &b, false, true, skin::kTribalLight, shift_x, shift_y);
  renderer->draw_image(skin::kTribalFill, px(9 + o - band + 1), py(9), (band - 1) * m, 128 * m, 0,
                       0, 443, 128, &b, true, true, skin::kTribalLight, shift_x, shift_y);

  if (title != nullptr && *title != '\0') {
    const std::string shown = to_upper_title(title);
    qm::shared::text::TextStyle style;
    style.color = kSkinTitleColour;
    style.opacity = 1.0f;
    // Measured on the upper-cased text, since that is what is drawn and it is usually wider.
    style.size = window_title_size(shown, w);
    qm::shared::text::draw_text_in_rect(kSkinFont, static_cast<int>(std::lround(x)),
                                        static_cast<int>(std::lround(y)),
                                        static_cast<int>(std::lround(w)),
                                        static_cast<int>(std::lround(header_height)),
                                        shown.c_str(), &style, 1 | 4);
  }

  if (!with_close) return;
  // Uses the same rectangle that callers can ask for, so the drawn button and that rectangle stay
  // in step. It is relative to the window, hence the added x and y.
  const auto rel = window_close_button_rect(w, header_height);
  const float rx = x + static_cast<float>(rel.x);
  const float ry = y + static_cast<float>(rel.y);
  const float size = static_cast<float>(rel.width);
  draw_nine_slice(renderer, skin::kCloseBg, rx, ry, size, size, kWhite, false, true, m, true);
  if (close_hovered) {
    const RgbaColor glow{255, 255, 255, 13};
    renderer->fill_rect(static_cast<int>(std::lround(rx)) + 2, static_cast<int>(std::lround(ry)) + 2,
                        rel.width - 4, rel.height - 4, &glow);
  }
  // 21 + 32 + 21 makes up the 74 units of the button, which centres the icon.
  draw_whole(renderer, skin::kCloseIcon, rx + 21 * m, ry + 21 * m, 32 * m, 32 * m, kWhite, false);
}

void draw_skin_panel(IRenderer* renderer, float x, float y, float w, float h, int alpha) {
  if (renderer == nullptr) return;
  // Without the clamp the cast would wrap, and an alpha of 300 would come out as 44.
  const RgbaColor colour{255, 255, 255, static_cast<std::uint8_t>(std::clamp(alpha, 0, 255))};
  draw_nine_slice(renderer, skin::kPaper, x, y, w, h, colour, false, true, 0.5f, true);
}
