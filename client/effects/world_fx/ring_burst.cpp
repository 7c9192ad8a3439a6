/*
 * Keeps one shared burst record and, when a burst begins, appends 24 particle emitters around a
 * circle to the shared effect particle list. A stop request touches both: it clears the record's
 * active flag and cuts short the running systems. Emitters copy the burst's times when they are
 * made, so a later refresh changes the record but not the emitters already in the list.
 */
#include "client/effects/world_fx/ring_burst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/effects/world_fx/effect_particles.h"
#include "client/render/view_projection.h"

namespace qm::shared::effects {

RingBurst& ring_burst() {
  static RingBurst burst;
  return burst;
}

void start_ring_burst(std::int32_t mode, float centre_x, float centre_y, float radius,
                      float second_size, std::int32_t delay_ms, std::int32_t duration_ms) {
  const auto now = static_cast<std::int32_t>(get_time_ms());
  RingBurst& burst = ring_burst();
  std::vector<EffectParticleSystem>& systems = effect_particle_systems();
  if (mode == 2) {
    burst.active = false;
    // The loop does not tell ring emitters from other effects: any active system in the shared
    // list that would end later is cut to now.
    for (EffectParticleSystem& s : systems) {
      if (s.active && s.end_ms > now) s.end_ms = now;
    }
    return;
  }
  // Must be read before active is set below. Mode 0 starts anew even over a running burst.
  const bool starts = !(burst.active && mode != 0);
  burst.active = true;
  burst.centre_x = centre_x;
  burst.centre_y = centre_y;
  burst.radius = radius;
  burst.second_size = second_size;
  burst.start_ms = mode != 0 ? now : now + delay_ms;
  burst.end_ms = burst.start_ms + duration_ms;
  if (!starts) return;

  std::erase_if(systems, [](const EffectParticleSystem& s) { return !s.active; });
  const render::ViewProjectionState& view = render::view_projection_state();
  constexpr float two_pi = 2.0f * std::numbers::pi_v<float>;
  for (int i = 0; i < kRingEmitters; ++i) {
    const float jitter = static_cast<float>(rand_value()) / static_cast<float>(kRandMax) * 0.6f - 0.3f;
    // A step is 15 degrees and the jitter at most 0.3 of a step either way, so neighbours stay at
    // least 6 degrees apart.
    const float angle = (static_cast<float>(i) + jitter) / kRingEmitters * two_pi;
    const float x = centre_x + std::cos(angle) * radius;
    float y = centre_y + std::sin(angle) * radius;
    if (view.ground_displacement) {
      // The origin is added only for the lookup, which takes world coordinates; x and y themselves
      // stay relative to it.
      y += view.ground_displacement(x + view.world_origin_x, y + view.world_origin_y);
    }
    EffectParticleSystem s = make_effect_particles(x, y, 0.9f, 0.52f);
    s.second_parameter = 1.001f;
    // Later emitters of a delayed burst start later, over 60% of the delay.
    s.start_ms = static_cast<std::int32_t>(static_cast<double>(burst.start_ms - now) * 0.6 * i /
                                           kRingEmitters) +
                 now + 1;
    // With a 1000 ms delay emitter 12 starts at now + 301, yet all emitters share the burst's own
    // start and end.
    s.burst_start_ms = burst.start_ms;
    s.end_ms = burst.end_ms;
    systems.push_back(s);
  }
}

}  // namespace qm::shared::effects
