// The ground rift as real geometry in the 3D map view: a hole cut into the
// terrain, rock walls lit from below, a lava floor, glow, and the particles
// as camera-facing billboards, all handed to the 3D world queue. The mesh is
// cached in the rift's state and rebuilt only when it moved on.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fx_state.h"

namespace sf {
class Texture;
}  // namespace sf

namespace qm::client::viderid_fx {

struct RiftAtlas;
struct RiftEnvelope;
struct RiftState;

inline constexpr int kRiftWallLevels = 7;  // levels 0 (the lip) to 7 (the bottom)

// The rift's lips and the line between them at one opening, in world space
// on the 3D ground, with what the walls hang from them.
struct RiftGround {
  std::array<qm::shared::effects::WorldPoint3, 65> up{};
  std::array<qm::shared::effects::WorldPoint3, 65> low{};
  std::array<qm::shared::effects::WorldPoint3, 65> mid{};
  std::array<float, 65> depth{};  // the profile's depth factors
  float max_depth = 0.0f;         // at this opening
};
RiftGround rift_ground(const RiftState& state, float crack);

// A point of wall `wall` (0 under the upper lip, 1 under the lower) at
// `sample` (0..64) and `level` (0..7); out-of-range input is clamped.
qm::shared::effects::WorldPoint3 wall_point(const RiftGround& ground, int sample, int level, int wall);

// An upright quad about `centre` facing the camera's right vector, turned
// by `angle` in its own plane; z is up.
void push_billboard(std::vector<qm::shared::effects::WorldVertex>& list,
                    const qm::shared::effects::WorldFxCamera& camera, const qm::shared::effects::WorldPoint3& centre,
                    float half_w, float half_h, float angle, const qm::shared::effects::TexRect& uv,
                    const qm::shared::effects::Color4& colour);

// The tiling rock of the walls; null when the image is missing.
const sf::Texture* rock_texture();

// Rebuilds the cached batches of the rift state from `crack` and the pulsed
// glow. The ground patches come from `atlas` when it has a texture.
void build_rift_mesh(float crack, float glow_now, std::uint32_t now);
void build_rift_mesh(float crack, float glow_now, std::uint32_t now, const RiftAtlas& atlas);

// One frame of the rift in the 3D view: the mesh (cached, rebuilt when due)
// and the particles, which need the atlas.
void draw_rift_3d(const RiftEnvelope& envelope, std::uint32_t now);
void draw_rift_3d(const RiftEnvelope& envelope, std::uint32_t now, const RiftAtlas& atlas);

}  // namespace qm::client::viderid_fx
