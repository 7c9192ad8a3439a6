// Geometry the world effects build their vertex arrays from, and the one
// point projection they all place themselves with: through the 3D camera
// while the world view is on, flat otherwise.
#pragma once

#include <cstddef>
#include <vector>

#include "client/effects/world_fx/world_fx_state.h"

namespace sf {
class Color;
class VertexArray;
template <typename T>
class Vector2;
using Vector2f = Vector2<float>;
template <typename T>
class Rect;
using FloatRect = Rect<float>;
}  // namespace sf

namespace qm::shared::effects {

// Six vertices (two triangles) of the quad of half extents (half_width,
// half_height) about `centre`, turned by `angle` radians; the corners carry
// the texture rectangle's corners in the same order.
void append_rotated_quad(sf::VertexArray& array, const sf::Vector2f& centre, float half_width,
                         float half_height, float angle, const sf::FloatRect& texture_rect,
                         const sf::Color& colour);

// One triangle, a colour per corner, texture coordinates 0.
void append_triangle(sf::VertexArray& array, const sf::Vector2f& p1, const sf::Vector2f& p2,
                     const sf::Vector2f& p3, const sf::Color& c1, const sf::Color& c2,
                     const sf::Color& c3);

// The quad a b c d as the triangles a b c and a c d. Inline with the next
// one: the 3D meshes call both for every quad.
inline void append_quad_vertices(std::vector<WorldVertex>& out, const WorldVertex& a,
                                 const WorldVertex& b, const WorldVertex& c, const WorldVertex& d) {
  // Copied first: a corner may be an element of `out` itself.
  const WorldVertex q[6] = {a, b, c, a, c, d};
  out.insert(out.end(), q, q + 6);
}

// The vertex with its colour replaced.
inline WorldVertex recoloured(const WorldVertex& v, const Color4& c) {
  WorldVertex out = v;
  out.r = c.r;
  out.g = c.g;
  out.b = c.b;
  out.a = c.a;
  return out;
}

// A ribbon along the polyline, `width` wide at the first point and narrowing
// to nothing at the last; nothing for fewer than two points.
void append_tapered_ribbon(sf::VertexArray& array, const sf::Vector2f* points, std::size_t count,
                           float width, const sf::Color& colour);

// Screen position of the world point (x, y) at height z. In the 3D view the
// ground hooks of the view projection shift it first, and a point less than
// 16 in front of the eye gives false with the outputs untouched; `depth`
// gets the view depth. Flat it is the point less the effect pass's view
// origin, raised by z, with depth -1, and never fails.
bool world_to_screen(float x, float y, float z, sf::Vector2f& out, float* depth);

}  // namespace qm::shared::effects
