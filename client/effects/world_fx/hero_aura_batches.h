// The vertex arrays one aura draw fills, split from the drawing so the
// quads can be looked at without a GL context.
#pragma once

#include <cstdint>

#include <SFML/Graphics/VertexArray.hpp>

#include "client/effects/world_fx/hero_aura_types.h"

namespace qm::shared::effects {

// Triangles in screen pixels, texture coordinates in atlas pixels.
struct AuraBatches {
  sf::VertexArray additive{sf::Triangles};
  sf::VertexArray first_alpha{sf::Triangles};  // drawn before the additive quads
  sf::VertexArray last_alpha{sf::Triangles};   // drawn after them
};

// Every quad of one aura on the flat view: `out` is cleared first, the
// region glows join the additive array. Reads the hero aura sprite set's
// atlas frames and trim boxes; builds nothing while the set is not loaded.
void build_aura_arrays(const AuraState& state, int kind, const AuraShape& shape, int x, int y,
                       std::uint32_t now, float a, float camera_x, float camera_y, AuraBatches& out);

}  // namespace qm::shared::effects
