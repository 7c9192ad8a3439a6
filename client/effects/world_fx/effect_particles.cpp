#include "client/effects/world_fx/effect_particles.h"

#include <algorithm>
#include <cmath>

namespace qm::shared::effects {
namespace {

std::uint8_t channel(float v) {
  if (!(v > 0.0f)) return 0;  // NaN too
  return static_cast<std::uint8_t>(std::lround(std::min(v, 255.0f)));
}

}  // namespace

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

Color4 make_color(float red, float green, float blue, float alpha) {
  return {channel(red), channel(green), channel(blue), channel(alpha * 255.0f)};
}

}  // namespace qm::shared::effects
