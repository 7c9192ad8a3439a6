/*
 * Turns effect shapes into loose triangles appended to the caller's vertex array, and places world
 * points on the screen. The shape helpers keep no state and share no vertices between triangles,
 * so the array has to be drawn as sf::Triangles. Only the projection reads shared state: the
 * effect pass's view origin when flat, the view projection in 3D.
 */
#include "client/effects/world_fx/world_fx_geometry.h"

#include <SFML/Graphics/Color.hpp>
#include <SFML/Graphics/Rect.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>

#include "client/render/view_projection.h"

namespace qm::shared::effects {

void append_rotated_quad(sf::VertexArray& array, const sf::Vector2f& centre, float half_width,
                         float half_height, float angle, const sf::FloatRect& r,
                         const sf::Color& colour) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const auto corner = [&](float dx, float dy) {
    return sf::Vector2f(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
  };
  const sf::Vertex v[4] = {
      {corner(-half_width, -half_height), colour, {r.left, r.top}},
      {corner(half_width, -half_height), colour, {r.left + r.width, r.top}},
      {corner(half_width, half_height), colour, {r.left + r.width, r.top + r.height}},
      {corner(-half_width, half_height), colour, {r.left, r.top + r.height}},
  };
  // Corners 0 and 2 are repeated because both triangles share that diagonal.
  for (int i : {0, 1, 2, 0, 2, 3}) array.append(v[i]);
}

void append_triangle(sf::VertexArray& array, const sf::Vector2f& p1, const sf::Vector2f& p2,
                     const sf::Vector2f& p3, const sf::Color& c1, const sf::Color& c2,
                     const sf::Color& c3) {
  array.append(sf::Vertex(p1, c1, {0.0f, 0.0f}));
  array.append(sf::Vertex(p2, c2, {0.0f, 0.0f}));
  array.append(sf::Vertex(p3, c3, {0.0f, 0.0f}));
}

void append_tapered_ribbon(sf::VertexArray& array, const sf::Vector2f* points, std::size_t count,
                           float width, const sf::Color& colour) {
  if (points == nullptr || count < 2) return;
  std::vector<sf::Vector2f> left(count);
  std::vector<sf::Vector2f> right(count);
  const float last = static_cast<float>(count - 1);
  for (std::size_t i = 0; i < count; ++i) {
    // The direction at a point runs from its previous to its next neighbour, which smooths the
    // joints; the two ends use their single segment.
    const sf::Vector2f& from = points[i == 0 ? 0 : i - 1];
    const sf::Vector2f& to = points[std::min(i + 1, count - 1)];
    const sf::Vector2f t = to - from;
    // Coinciding neighbours give length 0; the floor avoids dividing by it, and the ribbon pinches
    // to no width there.
    const float length = std::max(std::hypot(t.x, t.y), 0.0001f);
    // For three points and width 10 the half widths are 5, about 2.77 and 0.
    const float half = std::pow(1.0f - static_cast<float>(i) / last, 0.85f) * width * 0.5f;
    const sf::Vector2f normal(-t.y * half / length, t.x * half / length);
    left[i] = points[i] + normal;
    right[i] = points[i] - normal;
  }
  for (std::size_t j = 1; j < count; ++j) {
    for (const sf::Vector2f& p : {left[j - 1], left[j], right[j], left[j - 1], right[j], right[j - 1]}) {
      array.append(sf::Vertex(p, colour));
    }
  }
}

bool world_to_screen(float x, float y, float z, sf::Vector2f& out, float* depth) {
  namespace render = qm::shared::render;
  if (!render::hd_sprites_enabled()) {
    const WorldFxState& s = world_fx_state();
    // With the origin at (400, 100), the point (500, 300) at height 20 lands on (100, 180).
    out = {x - s.view_origin_x, y - s.view_origin_y - z};
    if (depth != nullptr) *depth = -1.0f;
    return true;
  }
  const render::ViewProjectionState& view = render::view_projection_state();
  // The shift of y comes first, so the terrain height is sampled at the displaced position.
  if (view.ground_displacement) y += view.ground_displacement(x, y);
  if (view.terrain_height) z += view.terrain_height(x, y);
  render::ScreenPoint p;
  if (!render::project_to_screen(view, x, y, z, p)) return false;
  out = {p.x, p.y};
  if (depth != nullptr) *depth = p.depth;
  return true;
}

}  // namespace qm::shared::effects
