// The ring of fire a server event lays around an area: flames along the
// circle while it lasts and 24 fissures cracking open around it one after
// another. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {

inline constexpr std::size_t kFireRingParticleCap = 2600;

struct FireRing {
  bool on = false;
  float centre_x = 0.0f;  // world pixels
  float centre_y = 0.0f;
  float radius = 0.0f;
  float width = 0.0f;       // spread of the flames across the circle
  std::uint32_t start = 0;  // get_time_ms; flames from start to end
  std::uint32_t end = 0;
  float owed = 0.0f;  // fractional flames
  std::uint32_t last_update = 0;  // 0 = idle
  std::vector<FireParticle> particles;  // 3D only
  WorldBatch batch_a;  // kind 4, the hero-aura atlas
  WorldBatch batch_b;  // kind 7, the soft glow
  std::uint32_t batch_ms = 0;
};

FireRing& fire_ring();
// Off, everything zeroed, particles and batches emptied.
void reset_fire_ring();

// Mode 2 switches the ring off and ends its fissures now. Otherwise the ring
// runs from now (+ delay for mode 0) for `duration_ms`; mode 0, or any mode
// while it was off, lays 24 new ring fissures in place of the old ones.
void start_fire_ring(std::uint8_t mode, float centre_x, float centre_y, float radius, float width,
                     std::int32_t delay_ms, std::int32_t duration_ms);

}  // namespace qm::shared::effects
