/*
 * Draws the plain values that hud_for and result_for work out, as ring triangles and styled text.
 * draw_hud records the bobber anchor, asks for the view, then draws ring, ring text and bite
 * marker in that order. The caller's vertex array serves as the batch and comes back empty. The
 * marker goes last because pinning it rewrites the shared projection options.
 */
#include "client/effects/character/fishing_hud.h"

#include <SFML/Graphics/RenderStates.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/effects/character/fishing_hud_layout.h"
#include "client/effects/character/fishing_state.h"
#include "client/render/text/styled_text.h"
#include "client/render/view_projection.h"

namespace fishing {
namespace {

namespace render = qm::shared::render;
namespace text = qm::shared::text;

const sf::Color kRingBackground(0, 0, 0, 153);
constexpr render::RgbaColor kWhite{255, 255, 255, 255};
constexpr render::RgbaColor kMarkerColour{255, 216, 74, 255};
constexpr int kDefaultFont = 0;
constexpr int kShadowEffect = 3;
constexpr std::uint8_t kCentred = 1;
constexpr int kRingTextSize = 13;
constexpr int kMarkerSize = 20;
constexpr int kResultSize = 16;
constexpr int kTextWidth = 120;
constexpr int kRingSegments = 48;
constexpr int kFewestSegments = 4;

sf::Color to_sf(const render::RgbaColor& c) { return sf::Color(c.r, c.g, c.b, c.a); }

// x is the left edge of a box kTextWidth wide, so callers subtract half that width from the point
// they centre on.
void draw_centred(int x, int y, int h, const char* line, const render::RgbaColor& colour, int size) {
  text::TextStyle style;
  style.color = colour;
  style.effect = kShadowEffect;
  style.size = size;
  text::draw_text_in_rect(kDefaultFont, x, y, kTextWidth, h, line, &style, kCentred);
}

// The marker sits over the head where the scene began, in the 3D view too.
void pin_at(const render::ViewOptions& marker_anchor) {
  // Starts from default options and carries over just the depth refinement, so other view settings
  // do not reach the marker. The shared options stay pinned after the call.
  render::ViewOptions& options = render::view_projection_state().options;
  render::ViewOptions pinned;
  pinned.depth_refinement = options.depth_refinement;
  pinned.anchor_locked = true;
  pinned.anchor_x = marker_anchor.anchor_x;
  pinned.anchor_y = marker_anchor.anchor_y;
  options = pinned;
}

}  // namespace

void draw_hud(sf::RenderTarget& target, sf::VertexArray& vertices, int state, std::uint32_t elapsed,
              std::uint32_t duration_ms, int tier, std::uint32_t now, float ox, float oy, float cx, float head_top,
              const render::ViewOptions& marker_anchor) {
  // Set before the view is chosen, so the anchor stays current even when neither ring nor marker
  // shows.
  set_bobber_anchor(static_cast<int>(std::lround(ox)), static_cast<int>(std::lround(oy)), now);
  const hud_view view = hud_for(state, elapsed, duration_ms, tier, now, is_active(), catch_chance());
  const float rx = ox + 0.5f;
  const float ry = oy - 1.5f;
  if (view.ring) {
    // The dark full ring goes into the array first, so the fill appended after it is painted on
    // top.
    draw_ring(vertices, rx, ry, kRingRadius, kRingThickness, 1.0f, kRingBackground);
    draw_ring(vertices, rx, ry, kRingRadius, kRingThickness, view.fill, to_sf(view.fill_colour));
  }
  // Tests the array and not view.ring, so triangles the caller had already queued are drawn here
  // too.
  if (vertices.getVertexCount() != 0) {
    vertices.setPrimitiveType(sf::Triangles);
    target.draw(vertices, sf::RenderStates(sf::BlendAlpha));
  }
  // Without this the next draw from the same array would repeat these triangles.
  vertices.clear();
  if (!view.text.empty()) {
    // Lifts the projection for this block alone; it is in force again when the marker is drawn.
    const render::ProjectionSuspension flat;
    draw_centred(static_cast<int>(rx) - kTextWidth / 2, static_cast<int>(ry - kRingRadius) - 18, 17,
                 view.text.c_str(), kWhite, kRingTextSize);
  }
  if (view.marker) {
    pin_at(marker_anchor);
    draw_centred(static_cast<int>(cx) - kTextWidth / 2, static_cast<int>(head_top) - 52, 24, "!", kMarkerColour,
                 kMarkerSize);
  }
}

// The target goes unused because the text call takes none. Halfway through, at 800 ms, the rise is
// 6, so the text box starts 40 pixels above the head.
void draw_result_text(sf::RenderTarget&, int state, std::uint32_t elapsed, float cx, float head_top) {
  const result_view r = result_for(state, elapsed);
  draw_centred(static_cast<int>(cx) - kTextWidth / 2, static_cast<int>(head_top) - r.rise - 34, 20, r.text,
               r.colour, kResultSize);
}

void draw_ring(sf::VertexArray& vertices, float centre_x, float centre_y, float radius, float thickness,
               float fraction, const sf::Color& colour) {
  // Written as a negation so that a NaN fraction is turned away as well.
  if (!(fraction > 0.0f)) return;
  // A fraction past a whole turn sweeps no further, so it gets no more segments.
  const float whole = std::min(fraction, 1.0f);
  // Half a ring gets 24 segments; a sliver of 0.02 would get none and is given 4.
  const int n = std::max(kFewestSegments, static_cast<int>(kRingSegments * whole));
  const float sweep = whole * 2.0f * std::numbers::pi_v<float>;
  // The radius runs along the middle of the band: radius 11 and thickness 3 cover 9.5 to 12.5.
  const float inner = radius - thickness / 2.0f;
  const float outer = radius + thickness / 2.0f;
  const auto at = [&](float r, float theta) {
    return sf::Vertex(sf::Vector2f(centre_x + r * std::cos(theta), centre_y + r * std::sin(theta)), colour,
                      sf::Vector2f(0.0f, 0.0f));
  };
  // Starts at twelve o'clock; with y growing downward, rising angles run clockwise.
  const float start = -std::numbers::pi_v<float> / 2.0f;
  for (int i = 0; i < n; ++i) {
    const float t0 = static_cast<float>(i) * sweep / static_cast<float>(n) + start;
    const float t1 = static_cast<float>(i + 1) * sweep / static_cast<float>(n) + start;
    // Two triangles share the edge from inner t1 to outer t0, six vertices a segment, so a whole
    // ring adds 288.
    vertices.append(at(inner, t0));
    vertices.append(at(outer, t0));
    vertices.append(at(inner, t1));
    vertices.append(at(outer, t0));
    vertices.append(at(outer, t1));
    vertices.append(at(inner, t1));
  }
}

}  // namespace fishing
