/*
 * Turns 0xAARRGGBB words into gradient shapes, text labels and list-row backgrounds. The shapes
 * build a small vertex array on the stack and send it in one draw call to the SFML target the
 * caller passes, while labels go through the text functions and a row's plain rectangles through
 * the game's renderer. The gradient rectangles differ in which corners share a colour and in the
 * transform, and meet in one quad helper. No drawing state is kept here between calls, so the
 * order of calls alone decides what covers what. A null target makes the shapes draw nothing.
 */
#include "client/windows/arena/arena_kit.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Vertex.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "client/core/game.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/ui_theme.h"
#include "client/ui/frontend/login_look/front_end_text.h"
#include "client/windows/options/ellipsize_text.h"

namespace {

using qm::shared::render::RgbaColor;

// Segments in a full turn, about 6.4 degrees each; the vertex arrays of the ellipse and the ring
// take their sizes from it.
constexpr int kRimSteps = 56;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr int kShadowEffect = 5;
constexpr int kLabelPadding = 8;

constexpr std::uint32_t kRowFill = 0x8C080A0C;
constexpr std::uint32_t kRowHoverVeil = 0x0DFFFFFF;
constexpr std::uint32_t kRowFrame = 0xFF2E3234;
constexpr std::uint32_t kDefaultAccent = 0xFF1EC2FF;
// Shares of the accent's own alpha, not absolute values: an opaque accent gives 255 * 0.24 = 61 at
// the top edge and 255 * 0.02 = 5 at the bottom.
constexpr float kSelectedTopShare = 0.24f;
constexpr float kSelectedBottomShare = 0.02f;
constexpr std::uint8_t kSelectedFrameAlpha = 217;

// The narrowing casts keep just the low byte, so no masks are needed: 0xFF1EC2FF >> 16 is 0xFF1E,
// which becomes red 0x1E.
sf::Color sf_colour(std::uint32_t argb) {
  return sf::Color(static_cast<sf::Uint8>(argb >> 16), static_cast<sf::Uint8>(argb >> 8),
                   static_cast<sf::Uint8>(argb), static_cast<sf::Uint8>(argb >> 24));
}

RgbaColor rgba(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

// Replaces the alpha byte and leaves the colour alone. `alpha` is on the 0..255 scale, not 0..1,
// and is clamped before the shift so that 300 gives 255 instead of losing its high bits.
std::uint32_t with_alpha(std::uint32_t argb, float alpha) {
  const auto a = static_cast<std::uint32_t>(std::clamp(std::lround(alpha), 0L, 255L));
  return (argb & 0x00FFFFFFu) | (a << 24);
}

// Step 0 is the rightmost point and, with y growing downwards, the steps run clockwise on screen;
// step kRimSteps comes back to step 0.
sf::Vector2f rim_point(float cx, float cy, float rx, float ry, int i) {
  const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(kRimSteps);
  return {cx + std::cos(angle) * rx, cy + std::sin(angle) * ry};
}

// The corner colours are top left, top right, bottom left, bottom right. The two triangles share
// the diagonal from top right to bottom left, so those two corners appear twice and must carry the
// same colour in both.
void fill_quad(sf::RenderTarget* target, float x, float y, float w, float h, std::uint32_t tl,
               std::uint32_t tr, std::uint32_t bl, std::uint32_t br,
               const sf::RenderStates& states = sf::RenderStates::Default) {
  // Written as !(w > 0) so that a NaN size is refused too; w <= 0 would let it through.
  if (target == nullptr || !(w > 0.0f) || !(h > 0.0f)) return;
  const std::array<sf::Vertex, 6> v = {
      sf::Vertex({x, y}, sf_colour(tl)),         sf::Vertex({x + w, y}, sf_colour(tr)),
      sf::Vertex({x, y + h}, sf_colour(bl)),     sf::Vertex({x + w, y}, sf_colour(tr)),
      sf::Vertex({x + w, y + h}, sf_colour(br)), sf::Vertex({x, y + h}, sf_colour(bl)),
  };
  target->draw(v.data(), v.size(), sf::Triangles, states);
}

}  // namespace

qm::shared::render::RgbaColor rgba_of_argb(std::uint32_t argb) {
  return {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
          static_cast<std::uint8_t>(argb), static_cast<std::uint8_t>(argb >> 24)};
}

qm::shared::text::TextStyle argb_text_style(std::uint32_t argb, int effect, int size) {
  qm::shared::text::TextStyle style;
  style.color = rgba_of_argb(argb);
  style.opacity = 1.0f;
  style.effect = effect;
  style.size = size;
  return style;
}

// The pointer is looked up anew at each call because the current target can change between draws;
// it should not be kept across a change of target.
sf::RenderTarget* get_current_target(CGame& game) {
  qm::shared::render::SFMLRenderer* impl = game.renderer != nullptr ? game.renderer->get_impl() : nullptr;
  return impl != nullptr ? impl->current_target() : nullptr;
}

void fill_gradient_rect(sf::RenderTarget* target, float x, float y, float w, float h,
                        std::uint32_t top, std::uint32_t bottom) {
  fill_quad(target, x, y, w, h, top, top, bottom, bottom);
}

// x, y, w and h are in the transform's local space, so the size test applies before any scaling or
// rotation.
void fill_gradient_rect(sf::RenderTarget* target, float x, float y, float w, float h,
                        std::uint32_t top, std::uint32_t bottom, const sf::Transform& transform) {
  fill_quad(target, x, y, w, h, top, top, bottom, bottom, sf::RenderStates(transform));
}

void fill_gradient_rect_h(sf::RenderTarget* target, float x, float y, float w, float h,
                          std::uint32_t left, std::uint32_t right) {
  fill_quad(target, x, y, w, h, left, right, left, right);
}

void fill_ellipse(sf::RenderTarget* target, float cx, float cy, float rx, float ry,
                  std::uint32_t centre, std::uint32_t rim) {
  if (target == nullptr) return;
  std::array<sf::Vertex, kRimSteps + 2> v;
  v[0] = sf::Vertex({cx, cy}, sf_colour(centre));
  const sf::Color rim_colour = sf_colour(rim);
  // The loop includes kRimSteps itself and fills v[1] to v[57]. Stopping one step earlier would
  // leave the last vertex at its default position (0, 0) and pull a stray triangle towards it.
  for (int i = 0; i <= kRimSteps; ++i) {
    v[static_cast<std::size_t>(i) + 1] = sf::Vertex(rim_point(cx, cy, rx, ry, i), rim_colour);
  }
  target->draw(v.data(), v.size(), sf::TriangleFan);
}

void draw_ellipse_ring(sf::RenderTarget* target, float cx, float cy, float inner_rx,
                       float inner_ry, float outer_rx, float outer_ry, std::uint32_t inner,
                       std::uint32_t outer) {
  if (target == nullptr) return;
  std::array<sf::Vertex, 2 * (kRimSteps + 1)> v;
  const sf::Color inner_colour = sf_colour(inner);
  const sf::Color outer_colour = sf_colour(outer);
  for (int i = 0; i <= kRimSteps; ++i) {
    // Step i owns vertices 2i and 2i + 1, the last step 112 and 113. The strip joins each inner
    // and outer pair to the next one, so the alternation must not be broken.
    const auto at = static_cast<std::size_t>(i) * 2;
    v[at] = sf::Vertex(rim_point(cx, cy, inner_rx, inner_ry, i), inner_colour);
    v[at + 1] = sf::Vertex(rim_point(cx, cy, outer_rx, outer_ry, i), outer_colour);
  }
  target->draw(v.data(), v.size(), sf::TriangleStrip);
}

std::uint32_t lerp_rgba(std::uint32_t a, std::uint32_t b, float t) {
  std::uint32_t out = 0;
  // Alpha is blended like the colour channels. From 0 to 255 with t = 0.5 a channel is 127.5 and
  // becomes 128; from 200 to 100 with t = -1 it would be 300 and is held at 255.
  for (int shift = 0; shift < 32; shift += 8) {
    const auto ca = static_cast<float>((a >> shift) & 0xFF);
    const auto cb = static_cast<float>((b >> shift) & 0xFF);
    const float value = ca + (cb - ca) * t;
    // std::round rounds halves away from zero; NaN from an absurd t gives 0.
    const float kept = std::isnan(value) ? 0.0f : std::clamp(std::round(value), 0.0f, 255.0f);
    out |= static_cast<std::uint32_t>(kept) << shift;
  }
  return out;
}

void draw_label(int font, float x, float y, float width, const char* text, std::uint32_t colour,
                int size, std::uint8_t align, bool shadow) {
  if (text == nullptr || text[0] == '\0') return;
  qm::shared::text::TextStyle style;
  style.color = rgba(colour);
  style.opacity = 1.0f;
  style.effect = shadow ? kShadowEffect : 0;
  style.size = size;
  const int box_h = size + kLabelPadding;
  const int box_w = static_cast<int>(std::lround(width));
  // The face may depend on the text, so measuring, shortening and drawing all use this one;
  // measuring with `font` could cut the line at the wrong width.
  const int face = font_for_text(font, text);
  // Names and terms come from the server: a line wider than its box ends in
  // "..." inside it rather than running under the icons beside the box.
  const auto measured = qm::shared::text::measure_text(face, text, size, false);
  const std::string shown = static_cast<int>(static_cast<std::uint32_t>(measured)) > box_w
                                ? ellipsize_text(text, face, size, box_w)
                                : std::string(text);
  // Half the box height is taken off y to centre the line: size 12 gives a box 20 high, so y = 100
  // puts its top at 90.
  qm::shared::text::draw_text_in_rect(face, static_cast<int>(std::lround(x)),
                                      static_cast<int>(std::lround(y - static_cast<float>(box_h) / 2.0f)), box_w,
                                      box_h, shown.c_str(), &style, align);
}

std::uint32_t arena_accent_colour() {
  // The default accent goes in as the fallback, and the result is packed back into the word layout
  // that rgba() unpacks.
  const RgbaColor c = theme_title_colour(rgba(kDefaultAccent));
  return (static_cast<std::uint32_t>(c.a) << 24) | (static_cast<std::uint32_t>(c.r) << 16) |
         (static_cast<std::uint32_t>(c.g) << 8) | c.b;
}

void draw_list_row(CGame& game, float x, float y, float w, float h, bool hovered, bool selected) {
  qm::shared::render::IRenderer* renderer = game.renderer;
  if (renderer == nullptr) return;
  const int ix = static_cast<int>(std::lround(x));
  const int iy = static_cast<int>(std::lround(y));
  const int iw = static_cast<int>(std::lround(w));
  const int ih = static_cast<int>(std::lround(h));
  const RgbaColor fill = rgba(kRowFill);
  renderer->fill_rect(ix, iy, iw, ih, &fill);
  if (selected) {
    const std::uint32_t accent = arena_accent_colour();
    const auto alpha = static_cast<float>(accent >> 24);
    // The gradient goes over the dark fill and under the frame, so it must stay between those two
    // calls. It takes the unrounded floats, while the fill and the frame use whole pixels.
    fill_gradient_rect(get_current_target(game), x, y, w, h, with_alpha(accent, alpha * kSelectedTopShare),
                       with_alpha(accent, alpha * kSelectedBottomShare));
    const RgbaColor frame = rgba(with_alpha(accent, kSelectedFrameAlpha));
    renderer->draw_rect(ix, iy, iw, ih, &frame, 1);
    // Selection wins over hovering: a selected row gets neither the veil nor the grey frame.
    return;
  }
  if (hovered) {
    const RgbaColor veil = rgba(kRowHoverVeil);
    renderer->fill_rect(ix, iy, iw, ih, &veil);
  }
  const RgbaColor frame = rgba(kRowFrame);
  renderer->draw_rect(ix, iy, iw, ih, &frame, 1);
}
