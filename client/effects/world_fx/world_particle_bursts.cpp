#include <algorithm>

#include "client/assets/clock.h"
#include "client/effects/world_fx/effect_particles.h"
#include "client/effects/engine/effect_screen_point.h"

namespace qm::shared::effects {
namespace {

// Bursts come from effects and hits; a long fight must not grow the list.
constexpr std::size_t kMaxSystems = 512;
constexpr int kMinLifeMs = 1500;

}  // namespace

void add_world_particle_burst(float x, float y, float size, float intensity, int life_ms) {
  const auto now = static_cast<std::int32_t>(get_time_ms());
  auto& systems = effect_particle_systems();
  if (systems.size() >= kMaxSystems) {
    std::erase_if(systems,
                  [now](const EffectParticleSystem& s) { return !s.active || s.end_ms <= now; });
    if (systems.size() >= kMaxSystems) systems.erase(systems.begin());
  }
  EffectParticleSystem burst = make_effect_particles(x, y, size * 2.0f, intensity * 1.3f);
  burst.start_ms = now;
  burst.burst_start_ms = now;
  burst.end_ms = qm::effects::clamp_to_i32(std::int64_t{now} + std::max(life_ms, kMinLifeMs));
  systems.push_back(burst);
}

void add_world_particle_burst_small(float x, float y) {
  // Size 1 doubles to the small burst's size 2.
  add_world_particle_burst(x, y, 1.0f, 1.0f, kMinLifeMs);
}

}  // namespace qm::shared::effects
