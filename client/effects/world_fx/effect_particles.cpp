/*
 * Keeps one process-wide list of particle systems, built on the first call and handed out by
 * reference, so callers share and change the same vector.
 */
#include "client/effects/world_fx/effect_particles.h"

namespace qm::shared::effects {

std::vector<EffectParticleSystem>& effect_particle_systems() {
  static std::vector<EffectParticleSystem> list;
  return list;
}

EffectParticleSystem make_effect_particles(float x, float y, float scale, float parameter) {
  EffectParticleSystem s;
  s.x = x;
  s.y = y;
  s.scale = scale;
  s.parameter = parameter;
  return s;
}

}  // namespace qm::shared::effects
