// The Viderid's fog, smoke and embers welling up from its silhouette, in a
// back layer behind the body and a front layer that fades out above its
// head; and the warm glow on the ground under it.
#pragma once

#include <cstdint>
#include <vector>

#include <SFML/Graphics/VertexArray.hpp>

#include "client/effects/sprite_fx/viderid_resources.h"

class CGame;

namespace sf {
template <typename T>
class Vector2;
using Vector2u = Vector2<unsigned int>;
}  // namespace sf

namespace qm::client::viderid_fx {

struct VideridFireState;

struct FogParticle {
  float x = 0.0f, y = 0.0f;  // from the boss's anchor
  float vx = 0.0f, vy = 0.0f;
  float age = 0.0f, life = 0.0f;
  float size = 0.0f;
  float first_cell = 0.0f;
  float cell_speed = 0.0f;
  std::uint8_t front = 0;
  std::uint8_t mirror = 0;
};

struct EmberParticle {
  float x = 0.0f, y = 0.0f;
  float height = 0.0f;
  float vx = 0.0f, rise = 0.0f;
  float age = 0.0f, life = 0.0f;
  float phase = 0.0f;
  std::uint8_t front = 0;
};

inline constexpr std::size_t kFogCap = 120;
inline constexpr std::size_t kSmokeCap = 160;
inline constexpr std::size_t kEmberCap = 120;

struct VideridFogLayers {
  std::vector<FogParticle> fog;
  std::vector<FogParticle> smoke;
  std::vector<EmberParticle> embers;
  float fog_acc = 0.0f, smoke_acc = 0.0f, ember_acc = 0.0f;
  const Polygon* outline = nullptr;  // set each frame; null: nothing is born
  void update_fog(float dt);
};

// Screen rows over which the front layer fades in, top to bottom.
struct FogBand {
  float top = 0.0f, bottom = 0.0f;
};

// One layer's six arrays, in the order they are drawn.
struct FogArrays {
  FogArrays();
  sf::VertexArray glow, fog, fog_tint, smoke, smoke_tint, embers;
};

// The geometry of one layer of `layers` around the anchor (x, y), with the
// sheets of those sizes and the glow's flicker at `time_ms`.
FogArrays build_fog_arrays(const VideridFogLayers& layers, const BossAuraFrames& frames, const sf::Vector2u& fog_size,
                           const sf::Vector2u& smoke_size, int x, int y, std::uint8_t layer, std::int64_t time_ms);
// Nothing unless the base resources are loaded and the atlas is there.
void draw_fog_layer(CGame& game, VideridFireState& state, const BossAuraFrames& frames,
                    const BossBaseResources& base, int x, int y, std::uint8_t layer);
// One cell of an 8 x 8 sheet of `texture_size` as a square of `size` whose
// anchor (fractions of the square) sits at (x, y); a band cuts it into strips.
void append_cell_quad(sf::VertexArray& array, const sf::Vector2u& texture_size, int cell, float x,
                      float y, float size, float anchor_x, float anchor_y, bool mirror,
                      const sf::Color& colour, const FogBand* band);
// Nothing without a renderer, a current target, a texture or vertices.
void draw_textured(CGame& game, const sf::VertexArray& array, const sf::Texture* texture,
                   const sf::BlendMode& blend, int x, int y);

}  // namespace qm::client::viderid_fx
