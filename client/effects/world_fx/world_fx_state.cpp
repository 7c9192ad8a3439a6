/*
 * Keeps the one state object the world effects share, stamps it from the effect clock, and
 * evaluates their key curves. The state is built on first use and reset in place, so references to
 * it outlive a reset.
 */
#include "client/effects/world_fx/world_fx_state.h"

#include <SFML/Graphics/BlendMode.hpp>

#include <algorithm>

#include "client/base/static_reset.h"
#include "client/effects/world_fx/effect_clock.h"

namespace qm::shared::effects {
namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { world_fx_state() = WorldFxState{}; });

}  // namespace

std::int64_t get_time_ms() { return effect_clock_elapsed_ms(); }

WorldFxState& world_fx_state() {
  static WorldFxState state;
  return state;
}

void note_fire_activity() {
  // The cast keeps the low 32 bits, which wrap after about 49.7 days.
  world_fx_state().fire_activity_ms = static_cast<std::uint32_t>(get_time_ms());
}

bool world_effects_in_3d() { return world_fx_state().effects_in_3d; }

const sf::BlendMode& additive_blend() {
  // Local, so a static initialiser elsewhere that asks first still gets it.
  static const sf::BlendMode mode(sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add,
                                  sf::BlendMode::SrcAlpha, sf::BlendMode::One, sf::BlendMode::Add);
  return mode;
}

namespace {
// Made before main, as the effects expect of it.
[[maybe_unused]] const sf::BlendMode& kAdditiveBlend = additive_blend();
}  // namespace

// The counter belongs to map3d, so serials share one sequence with its other users.
std::uint64_t next_batch_serial() { return map3d::next_content_id(); }

float interpolate_curve(const CurveKey* keys, std::size_t count, float x) {
  if (keys == nullptr || count == 0) return 0.0f;
  if (x <= keys[0].x) return keys[0].value;
  if (x >= keys[count - 1].x) return keys[count - 1].value;
  std::size_t a = 0;
  // Counts the later keys below x: with keys at 0, 1 and 3, x = 2 gives a = 1, the segment from 1
  // to 3.
  for (std::size_t i = 1; i < count; ++i) a += keys[i].x < x ? 1 : 0;
  // A table out of order can count past the last segment.
  a = std::min(a, count - 2);
  const CurveKey& k0 = keys[a];
  const CurveKey& k1 = keys[a + 1];
  const float d = k1.x - k0.x;
  if (!(d > 0.0f)) return k1.value;
  const float t = (x - k0.x) / d;
  const float t2 = t * t;
  const float t3 = t2 * t;
  // Tangents are slopes per unit of x, so d scales them to the segment; at t = 0.5 the four
  // weights are 0.5, 0.125, 0.5 and -0.125.
  return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * k0.tangent_out * d +
         (-2 * t3 + 3 * t2) * k1.value + (t3 - t2) * k1.tangent_in * d;
}

}  // namespace qm::shared::effects
