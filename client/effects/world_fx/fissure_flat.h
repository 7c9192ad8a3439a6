// Fissures in the flat world, in a fixed oblique view: squashed to half
// height, the back rim's inner wall showing inside the opening, flames
// rising out of it. Five vertex arrays, at most five draw calls.
#pragma once

#include <cstdint>
#include <vector>

#include <SFML/Graphics/VertexArray.hpp>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {

struct FissureOutline {
  std::vector<sf::Vector2f> world;   // closed: upper edge, then lower edge reversed
  std::vector<sf::Vector2f> screen;  // world less the view origin
  std::vector<sf::Vector2f> reversed;
  std::vector<std::int32_t> edge_class;  // 1 back, -1 front, 0 steep
  std::vector<float> perimeter;          // N + 1, y unsquashed
  float depth = 0.0f;                    // screen pixels
};

void build_fissure_outline(const FissureRecord& fissure, float open, FissureOutline& out);
// The lowest front rim at screen x; false when no front edge spans it.
bool outline_near_rim_y(const FissureOutline& outline, float x, float& y);

void append_thick_polyline(sf::VertexArray& array, const std::vector<sf::Vector2f>& points,
                           float width, const sf::Color& colour, float y_offset);
void append_ellipse(sf::VertexArray& array, const sf::Vector2f& centre, float rx, float ry,
                    float angle, const sf::Color& colour);
void append_quad(sf::VertexArray& array, const sf::Vector2f& a, const sf::Vector2f& b,
                 const sf::Vector2f& c, const sf::Vector2f& d, const sf::Color& ca,
                 const sf::Color& cb, const sf::Color& cc, const sf::Color& cd);

// The five triangle lists of one fissure, in drawing order: A cracks and
// fill, B textured wall, C shading, rims and stones, D glow (additive),
// E fire (additive, atlas).
struct FissureFlatArrays {
  sf::VertexArray a{sf::PrimitiveType::Triangles};
  sf::VertexArray b{sf::PrimitiveType::Triangles};
  sf::VertexArray c{sf::PrimitiveType::Triangles};
  sf::VertexArray d{sf::PrimitiveType::Triangles};
  sf::VertexArray e{sf::PrimitiveType::Triangles};
};
// What CGame::draw_fissure_flat draws; `wall_texture` and `atlas` may be
// null (untextured walls, no fire).
void build_fissure_flat(const FissureRecord& fissure, const FissureState& state, std::uint32_t now,
                        const sf::Texture* wall_texture, const FireAtlas* atlas,
                        FissureFlatArrays& out);

}  // namespace qm::shared::effects
