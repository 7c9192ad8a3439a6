/*
 * Draws one frame of the arena announcement straight from the caller's values: times, alpha, texts
 * and pulse come in as arguments and no animation state is held here. draw_match_banner works out
 * how far the intro has run, lays down the glow, wings, lines and arrow as renderer images, then
 * the title, the subtitle and, when there is a number, its label, diamond and digits. The title
 * goes through draw_banner_title, which builds shaded triangles from a strip of letters or falls
 * back to plain text. Images go through the renderer while the letters and the diamond are drawn
 * on the SFML target itself, so the order of calls decides what ends up on top.
 */
#include "client/windows/arena/match_banner.h"

#include <SFML/Graphics/ConvexShape.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>
#include <SFML/Graphics/View.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/hud/view_aspect.h"
#include "client/ui/nine_slice.h"
#include "client/ui/ui_theme.h"
#include "client/windows/arena/arena_kit.h"
#include "client/windows/arena/banner_title_strip.h"
#include "client/ui/frontend/login_look/front_end_text.h"

namespace {

using qm::shared::render::RgbaColor;

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// Tests against this are written as !(alpha > limit), so a NaN alpha is treated as invisible too.
constexpr float kVisibleAlpha = 0.01f;
constexpr int kShadowEffect = 5;
constexpr std::uint8_t kCentred = 5;
constexpr int kTitleFont = -3;
constexpr int kSubtitleFont = -4;

// The intro's parts overlap: the wings open from 0 to 380 ms, the title fades in from 133 to 437
// ms and the arrow from 228 to 428 ms.
constexpr float kIntroMs = 380.0f;
constexpr float kWingReach = 120.0f;
constexpr float kArrowDelayMs = 228.0f;
constexpr float kArrowFadeMs = 200.0f;
constexpr float kTitleDelayMs = 133.0f;
constexpr float kTitleFadeMs = 304.0f;
constexpr float kTitleSize = 27.2f;
constexpr float kTitleY = 121.0f;
constexpr float kShortestLine = 24.0f;
constexpr float kLineInset = 20.0f;
constexpr std::uint32_t kLabelColour = 0xFFCDC6BA;
constexpr std::uint32_t kNumberColour = 0xFFFAF5EB;
constexpr float kDiamondY = 176.0f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The casts keep the low byte of each shift, so 0xFFEE4230 gives r 0xEE, g 0x42, b 0x30 and a
// 0xFF.
RgbaColor rgba(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

// The colour with alpha 255 x clamp(share), truncated.
RgbaColor tinted(std::uint32_t argb, float share) {
  // The alpha byte of argb is overwritten, so the share alone decides how solid the image is: a
  // share of 0.5 gives 127.
  RgbaColor c = rgba(argb);
  c.a = static_cast<std::uint8_t>(255.0f * clamp01(share));
  return c;
}

// The same rule as tinted, as an SFML colour for vertices and shapes.
sf::Color sf_colour(std::uint32_t argb, float share) {
  return {static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8), static_cast<sf::Uint8>(argb),
          static_cast<sf::Uint8>(255.0f * clamp01(share))};
}

void image(CGame& game, const char* path, float x, float y, float w, float h, int sw, int sh,
           const RgbaColor& tint, bool mirrored = false) {
  game.renderer->draw_image(path, x, y, w, h, 0, 0, sw, sh, &tint, mirrored, false, nullptr, 0.0f, 0.0f);
}

void line_piece(CGame& game, const char* path, int texture_width, float x, float y, float w,
                const RgbaColor& tint) {
  draw_nine_slice_piece(game.renderer, path, texture_width, 12, 10, 0, 10, 0, x, y, w, 6.0f, 0.5f, tint);
}

// Pixels of the target per view unit; a view narrower than 1 counts as 1.
float pixel_scale_of(const sf::RenderTarget& target) {
  // The floor of 1 keeps the division valid for an empty view. A target 1920 pixels wide under a
  // view 960 wide gives 2.
  const float view_w = std::max(1.0f, target.getView().getSize().x);
  return static_cast<float>(target.getSize().x) / view_w;
}

// The fallback has no letter spacing and no glow. The text sits in a 600-wide box around cx, 10
// taller than the rounded size: size 27.2 at cy 121 gives 27, a box 37 high and a top of 102.5,
// rounded to 103. The base colour is made opaque because the fade travels in style.opacity.
void plain_title(const char* text, float cx, float cy, float size, std::uint32_t base, float alpha) {
  const int font = font_for_text(kTitleFont, text);
  const int px = static_cast<int>(std::lround(size));
  qm::shared::text::TextStyle style;
  style.color = rgba(base | 0xFF000000u);
  style.opacity = alpha;
  style.effect = kShadowEffect;
  style.size = px;
  qm::shared::text::draw_text_in_rect(font, static_cast<int>(std::lround(cx - 300.0f)),
                                      static_cast<int>(std::lround(cy - static_cast<float>(px + 10) / 2.0f)), 600,
                                      px + 10, text, &style, kCentred);
}

struct Band {
  float y;
  std::uint32_t colour;
};

// The shading's colour at a height: flat above the first and below the last
// stop, straight between stops.
std::uint32_t shade_at(const std::vector<Band>& stops, float y) {
  // The stops must not be empty and are expected from top to bottom, since the search below takes
  // the first one at or under y.
  if (y <= stops.front().y) return stops.front().colour;
  for (std::size_t i = 0; i + 1 < stops.size(); ++i) {
    const Band& a = stops[i];
    const Band& b = stops[i + 1];
    if (y > b.y) continue;
    const float span = b.y - a.y;
    return span > 0.0f ? lerp_rgba(a.colour, b.colour, (y - a.y) / span) : b.colour;
  }
  return stops.back().colour;
}

// Where a quad lies on screen and in the strip's texture.
struct CellQuad {
  float x0, x1, top, bottom;
  float u0, u1, v0, v1;
};

// A cell's quad cut into the bands of the title's shading, as triangles.
void push_shaded_quad(std::vector<sf::Vertex>& out, const CellQuad& q, const std::vector<Band>& stops,
                      float alpha) {
  const float h = q.bottom - q.top;
  // Keeps v_at from dividing by zero; written this way it also turns away a NaN height.
  if (!(h > 0.0f)) return;
  const auto v_at = [&](float y) { return q.v0 + (y - q.top) / h * (q.v1 - q.v0); };
  // Vertex colours are blended in a straight line between corners, so a quad crossing a stop would
  // miss the bend there. Cutting at each stop strictly inside the quad makes every band a plain
  // two-colour blend, and leaving out stops on the edges avoids bands of no height.
  std::vector<float> cuts = {q.top};
  for (const Band& band : stops) {
    if (band.y > q.top && band.y < q.bottom) cuts.push_back(band.y);
  }
  cuts.push_back(q.bottom);
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float ya = cuts[i];
    const float yb = cuts[i + 1];
    if (!(yb > ya)) continue;
    const float va = v_at(ya);
    const float vb = v_at(yb);
    const sf::Color ca = sf_colour(shade_at(stops, ya), alpha);
    const sf::Color cb = sf_colour(shade_at(stops, yb), alpha);
    // Two triangles sharing the diagonal from top right to bottom left. Both corners at one height
    // get the same colour, so the shading runs purely downwards.
    out.emplace_back(sf::Vector2f(q.x0, ya), ca, sf::Vector2f(q.u0, va));
    out.emplace_back(sf::Vector2f(q.x1, ya), ca, sf::Vector2f(q.u1, va));
    out.emplace_back(sf::Vector2f(q.x0, yb), cb, sf::Vector2f(q.u0, vb));
    out.emplace_back(sf::Vector2f(q.x1, ya), ca, sf::Vector2f(q.u1, va));
    out.emplace_back(sf::Vector2f(q.x1, yb), cb, sf::Vector2f(q.u1, vb));
    out.emplace_back(sf::Vector2f(q.x0, yb), cb, sf::Vector2f(q.u0, vb));
  }
}

// The shift moves the quad right and down by the same amount but leaves the texture coordinates
// alone, so the same letter shape is drawn displaced in one colour.
void push_flat_quad(std::vector<sf::Vertex>& out, const CellQuad& q, float shift, sf::Color colour) {
  const float x0 = q.x0 + shift;
  const float x1 = q.x1 + shift;
  const float top = q.top + shift;
  const float bottom = q.bottom + shift;
  out.emplace_back(sf::Vector2f(x0, top), colour, sf::Vector2f(q.u0, q.v0));
  out.emplace_back(sf::Vector2f(x1, top), colour, sf::Vector2f(q.u1, q.v0));
  out.emplace_back(sf::Vector2f(x0, bottom), colour, sf::Vector2f(q.u0, q.v1));
  out.emplace_back(sf::Vector2f(x1, top), colour, sf::Vector2f(q.u1, q.v0));
  out.emplace_back(sf::Vector2f(x1, bottom), colour, sf::Vector2f(q.u1, q.v1));
  out.emplace_back(sf::Vector2f(x0, bottom), colour, sf::Vector2f(q.u0, q.v1));
}

// Strip measures are in texture pixels and m turns them into view units, while spacing and size
// are in view units already. The caller must make sure the strip has cells.
void draw_strip_title(CGame& game, const BannerTitleStrip& strip, float cx, float cy, float size, float spacing,
                      std::uint32_t colour, std::uint32_t base, float glow, float alpha, float m) {
  const auto n = static_cast<float>(strip.cells.size());
  // Spacing goes between letters, not after the last. Six cells with spacing 7, an advance of 200
  // and m 0.5 give 35 + 100 = 135, so the title starts 67.5 left of cx.
  const float total = (n - 1.0f) * spacing + m * strip.advance;
  const float left = cx - total / 2.0f;
  const float quad_h = m * strip.height;
  const float top = cy - quad_h / 2.0f;

  if (glow > 0.0f) {
    RecolorScope plain(false);
    const RgbaColor tint = tinted(colour, glow * 0.5f * alpha);
    for (std::size_t i = 0; i < strip.cells.size(); ++i) {
      const BannerTitleCell& cell = strip.cells[i];
      // The margins on both sides are taken off so the glow follows the letter, with half the
      // title size as the least width for narrow ones. The image is twice that wide and starts
      // half of it early, which centres it on the letter.
      const float ink = std::max(m * cell.width - 2.0f * m * strip.margin, size * 0.5f);
      const float x = left + m * cell.pen_x + static_cast<float>(i) * spacing - ink / 2.0f;
      image(game, kBannerGlowPath, x, cy - 0.95f * size, 2.0f * ink, 1.9f * size, 226, 226, tint);
    }
  }

  const float upper = cy - 0.55f * size;
  const float lower = cy + 0.55f * size;
  // The outer stops repeat their neighbour's colour, so the parts beyond the upper and lower
  // heights stay flat. At size 27.2 and cy 121 the slow blend runs from 106.0 to 119.5, the quick
  // one to the full base colour ends at 122.5, and the darkening ends at 136.0. That short middle
  // step gives the letters their bright upper half.
  const std::vector<Band> stops = {
      {top, lerp_rgba(base, kWhite, 0.75f)},
      {upper, lerp_rgba(base, kWhite, 0.75f)},
      {upper + 0.45f * (lower - upper), lerp_rgba(base, kWhite, 0.25f)},
      {upper + 0.55f * (lower - upper), base},
      {lower, lerp_rgba(base, kBlack, 0.45f)},
      {top + quad_h, lerp_rgba(base, kBlack, 0.45f)},
  };
  std::vector<sf::Vertex> shadow;
  std::vector<sf::Vertex> quads;
  const sf::Color shadow_colour = sf_colour(kBlack, 0.7f * alpha);
  for (std::size_t i = 0; i < strip.cells.size(); ++i) {
    const BannerTitleCell& cell = strip.cells[i];
    // A cell without ink adds no triangles, yet its index still counts in the spacing, so the
    // letters after it keep their places.
    if (!(cell.ink_right > cell.ink_left)) continue;
    // The cell's quad, cut down to its ink: the clear rest would only cost fill.
    const float x0 = left + m * (cell.pen_x - strip.margin) + static_cast<float>(i) * spacing;
    // Positions are scaled by m but the texture coordinates stay in pixels, which is what SFML
    // expects by default. Subtracting cell.x turns an ink edge in the strip into an offset within
    // the cell: with m 0.5, cell.x 40 and ink_left 44 the quad starts 2 units right of x0.
    const CellQuad q{x0 + m * (cell.ink_left - cell.x), x0 + m * (cell.ink_right - cell.x),
                     top + m * strip.ink_top,           top + m * strip.ink_bottom,
                     cell.ink_left,                     cell.ink_right,
                     strip.ink_top,                     strip.ink_bottom};
    push_flat_quad(shadow, q, 1.5f, shadow_colour);
    push_shaded_quad(quads, q, stops, alpha);
  }
  // Fetched after the glow so its pending sprites land first.
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  sf::RenderStates states;
  // A borrowed pointer: the strip has to keep its texture until the draw call below is done.
  states.texture = strip.texture.get();
  // One call, the shadow first: triangles are drawn in the order given.
  shadow.insert(shadow.end(), quads.begin(), quads.end());
  target->draw(shadow.data(), shadow.size(), sf::Triangles, states);
}

void draw_number_diamond(CGame& game, float cx, float pulse, float alpha, std::uint32_t light) {
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  // Half the diagonal of a square with half-side 9.6, so about 13.6 at pulse 1. The points go
  // round from the top, and the horizontal reach is also multiplied by the view's aspect scale.
  const float k = pulse * 9.6f * 1.4142f;
  const float s = view_aspect_scale(game.renderer);
  sf::ConvexShape quad(4);
  quad.setPoint(0, {cx, kDiamondY - k});
  quad.setPoint(1, {cx + k * s, kDiamondY});
  quad.setPoint(2, {cx, kDiamondY + k});
  quad.setPoint(3, {cx - k * s, kDiamondY});
  quad.setFillColor(sf::Color(8, 10, 14, static_cast<sf::Uint8>(255.0f * clamp01(alpha * 0.85f))));
  sf::Color outline = sf_colour(light, 1.0f);
  // Clamped after rounding because a value over 255 would wrap in the byte. At alpha 1 this gives
  // 242. The positive thickness below puts the outline outside the diamond's edge.
  outline.a = static_cast<sf::Uint8>(std::clamp(std::lround(255.0f * alpha * 0.95f), 0L, 255L));
  quad.setOutlineColor(outline);
  quad.setOutlineThickness(1.4f);
  target->draw(quad);
}

}  // namespace

// Safe zone and round have no case of their own and share the default colour with unknown kinds.
std::uint32_t banner_colour(int kind) {
  switch (kind) {
    case kBannerFight: return 0xFFEE4230;
    case kBannerVictory: return 0xFFF6C452;
    case kBannerDefeat: return 0xFFB2342E;
    case kBannerDraw: return 0xFFC4C8D6;
    default: return 0xFF50C8E1;
  }
}

// The box is 10 taller than the text size and centred on cy before rounding: size 13 at 82.4 gives
// a height of 23 and a top of 71. The fade goes into the style's opacity, apart from the alpha
// held in colour.
void draw_banner_line(int font, float cx, float cy, const char* text, float size, std::uint32_t colour,
                      float alpha) {
  if (text == nullptr || text[0] == '\0' || !(alpha > kVisibleAlpha)) return;
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.opacity = alpha;
  style.effect = kShadowEffect;
  style.size = static_cast<int>(std::lround(size));
  const int box_h = static_cast<int>(std::lround(size + 10.0f));
  qm::shared::text::draw_text_in_rect(font_for_text(font, text), static_cast<int>(std::lround(cx)) - 300,
                                      static_cast<int>(std::lround(cy - (size + 10.0f) / 2.0f)), 600, box_h, text,
                                      &style, kCentred);
}

void draw_banner_title(CGame& game, const char* text, float cx, float cy, float size, float spacing,
                       std::uint32_t colour, float glow, float alpha) {
  if (text == nullptr || !(alpha > kVisibleAlpha)) return;
  sf::RenderTarget* target = get_current_target(game);
  if (target == nullptr) return;
  const float pixel_scale = pixel_scale_of(*target);
  const float m = 1.0f / pixel_scale;
  // The letters use this slightly lightened colour, while the glow is handed the original one.
  const std::uint32_t base = lerp_rgba(colour, kWhite, 0.15f);
  // The strip is used only when the title font is kept for this text; a substitute font, a null
  // strip or one without cells ends in plain_title.
  if (font_for_text(kTitleFont, text) == kTitleFont) {
    const BannerTitleStrip* strip = get_banner_title_strip(text, size, pixel_scale);
    if (strip != nullptr && !strip->cells.empty()) {
      draw_strip_title(game, *strip, cx, cy, size, spacing, colour, base, glow, alpha, m);
      return;
    }
  }
  plain_title(text, cx, cy, size, base, alpha);
}

void draw_match_banner(CGame& game, int kind, float elapsed_ms, float alpha, int number, float pulse,
                       const char* title, const char* subtitle, const char* label, float screen_width) {
  if (kind == kBannerNone || !(alpha > kVisibleAlpha) || game.renderer == nullptr) return;
  const float cx = screen_width / 2.0f;
  const float t = elapsed_ms;
  // A cubic ease-out: fast at first, slowing to the end. At 190 ms half the time is gone but the
  // value is 1 - 0.125 = 0.875, so each wing already reaches 105 of its 120.
  const float intro = 1.0f - std::pow(1.0f - clamp01(t / kIntroMs), 3.0f);
  const float wing = kWingReach * intro;
  const std::uint32_t c = banner_colour(kind);
  const std::uint32_t dark = lerp_rgba(c, kBlack, 0.7f);
  const std::uint32_t light = lerp_rgba(c, kWhite, 0.3f);

  {
    RecolorScope plain(false);
    image(game, kBannerGlowPath, cx - 108.0f, 60.48f, 216.0f, 119.04f, 226, 226,
          tinted(c, alpha * 0.4f * 0.55f * intro));
    // The right wing grows out from the centre and the left one is its mirror image ending there,
    // so the two meet at cx at any width.
    if (wing >= 1.0f) {
      const RgbaColor wing_tint = tinted(dark, alpha * 0.95f);
      image(game, kBannerGradPath, cx, 95.2f, wing, 49.6f, 243, 32, wing_tint);
      image(game, kBannerGradPath, cx - wing, 95.2f, wing, 49.6f, 243, 32, wing_tint, true);
    }
    // The lines follow the wings but stay 16 shorter on either side, 208 wide when fully open. The
    // upper one appears once a wing passes 28; the lower one, inset by 20 at both ends, once it
    // passes 48.
    const float l = std::max(0.0f, 2.0f * wing - 32.0f);
    const RgbaColor line_tint = tinted(light, alpha * 0.9f);
    if (l > kShortestLine) {
      line_piece(game, kBannerLineTopPath, 64, cx - l / 2.0f, 92.2f, l, line_tint);
      if (l - 2.0f * kLineInset > kShortestLine) {
        line_piece(game, kBannerLineBottomPath, 32, cx - l / 2.0f + kLineInset, 141.8f, l - 2.0f * kLineInset,
                   line_tint);
      }
    }
    // A straight fade, unlike the eased wings: 0 up to 228 ms, 0.5 at 328 ms and full from 428 ms.
    const float q = clamp01((t - kArrowDelayMs) / kArrowFadeMs);
    if (q > 0.0f) image(game, kBannerArrowPath, cx - 9.0f, 145.8f, 18.0f, 12.0f, 34, 24, tinted(light, q * alpha));
  }

  const float p = clamp01((t - kTitleDelayMs) / kTitleFadeMs);
  const float e = 1.0f - std::pow(1.0f - p, 3.0f);
  // The letters start 29 apart and close in to 7 while they fade in: at 285 ms p is 0.5, the
  // spacing 9.75 and the fade 0.875. Up to 133 ms the alpha is 0, so the call returns at once.
  draw_banner_title(game, title, cx, kTitleY, kTitleSize, 7.0f + 22.0f * std::pow(1.0f - p, 3.0f), c, 0.55f,
                    alpha * e);
  // The subtitle and the number part below take alpha without the intro, so they show from the
  // first frame.
  if (subtitle != nullptr && subtitle[0] != '\0') {
    draw_banner_line(kSubtitleFont, cx, 82.4f, subtitle, 13.0f, lerp_rgba(c, kWhite, 0.4f) | 0xFF000000u, alpha);
  }
  // A number below 1 leaves out the label and the diamond as well as the digits.
  if (number >= 1) {
    draw_banner_line(kTitleFont, cx, 158.4f, label, 8.0f, kLabelColour, alpha);
    draw_number_diamond(game, cx, pulse, alpha, light);
    const std::string digits = std::to_string(number);
    // Drawn after the diamond so the digits lie on it. Both grow with pulse, the digits in whole
    // sizes: a pulse of 1.2 gives 14.4, rounded to 14.
    draw_banner_line(kTitleFont, cx, 176.8f, digits.c_str(), static_cast<float>(std::lround(pulse * 12.0f)),
                     kNumberColour, alpha);
  }
}
