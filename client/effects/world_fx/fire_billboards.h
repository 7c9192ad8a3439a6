// Fire particles drawn in the 3D world: upright quads turned toward the
// camera about the vertical axis, in the hero-aura atlas's cells.
#pragma once

#include <array>
#include <vector>

#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace sf {
class Texture;
}  // namespace sf

namespace qm::shared::effects {

struct TexRect {
  float u = 0.0f, v = 0.0f, w = 0.0f, h = 0.0f;  // 0..1
};

// The atlas rectangles the fire draws from; texture null without the atlas.
struct FireAtlas {
  const sf::Texture* texture = nullptr;
  TexRect frame5;  // soft glow
  TexRect spark;   // the central fifth of frame 3
  std::array<TexRect, 64> flame_cells{};  // the 8 x 8 cells of frame 0
};
// From HeroAura::cache_frame_metrics; texture null when it is not loaded.
FireAtlas fire_atlas();

struct WorldPoint3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A quad of half extents (a, b) turned by `angle`, facing the camera, moved
// 6 units toward it.
void append_billboard(std::vector<WorldVertex>& out, const WorldPoint3& point, float half_width,
                      float half_height, float angle, const TexRect& rect, const Color4& colour);
// The same against a camera the caller asked once for a whole batch.
void append_billboard(std::vector<WorldVertex>& out, const WorldFxCamera& camera, const WorldPoint3& point,
                      float half_width, float half_height, float angle, const TexRect& rect,
                      const Color4& colour);
// This frame's camera from the 3D services; the default one without them.
WorldFxCamera world_fx_camera();
// Flames and sparks into `a` (additive, atlas); smoke into `b` only when it
// has a texture.
void append_fire_particles_3d(const FireAtlas& atlas, const std::vector<FireParticle>& particles,
                              WorldBatch& a, WorldBatch& b);

// Flame growth and fade over a particle's life (0..1), for both worlds.
float flame_size_at(float t);
float flame_alpha_at(float t);

}  // namespace qm::shared::effects
