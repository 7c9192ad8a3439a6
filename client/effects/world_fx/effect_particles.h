// The shared list of effect particle systems and its builder; the systems'
// own simulation and drawing live with the particle effects.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::shared::effects {

struct EffectParticleSystem {
  bool active = true;
  float x = 0.0f;  // map pixels
  float y = 0.0f;
  float scale = 1.0f;
  float parameter = 0.0f;
  float second_parameter = 0.0f;
  std::int32_t start_ms = 0;        // when this system starts emitting
  std::int32_t burst_start_ms = 0;  // the burst it belongs to
  std::int32_t end_ms = 0;
};

// Main thread only.
std::vector<EffectParticleSystem>& effect_particle_systems();

EffectParticleSystem make_effect_particles(float x, float y, float scale, float parameter);

}  // namespace qm::shared::effects
