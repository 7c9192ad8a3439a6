/*
 * Runs the single ring of fire from its start event to its last spark. start_fire_ring stores the
 * circle and its times and lays the fissures in the shared world_fissures list;
 * CGame::update_fire_ring then emits flames each frame between start and end and ages the
 * particles. In 3D the flames are particles owned by the ring, otherwise they are handed to the
 * effect manager. Times are 32-bit clock values that may wrap, so compare them with at_or_after,
 * not with <.
 */
#include "client/effects/world_fx/fire_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/base/logger.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace qm::shared::effects {

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// The batch kinds must be set again after a reset, so both the first construction and
// reset_fire_ring take their value from here.
FireRing fresh_ring() {
  FireRing ring;
  ring.batch_a.kind = 4;
  ring.batch_b.kind = 7;
  return ring;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { reset_fire_ring(); });

// Times of the effect clock wrap at 32 bits: "a at or after b" is the sign
// of the difference.
bool at_or_after(std::uint32_t a, std::uint32_t b) { return static_cast<std::int32_t>(a - b) >= 0; }

// Without a 3D service the ground counts as flat, at 0.
float ground_value_at(float x, float y) {
  const WorldFx3d& fx = world_fx_3d();
  return fx.ground_value ? fx.ground_value(x, y) : 0.0f;
}

float ground_height_at(float x, float y) {
  const WorldFx3d& fx = world_fx_3d();
  return fx.ground_height ? fx.ground_height(x, y) : 0.0f;
}

// A non-zero appear marks a fissure as belonging to a ring. The old ones are dropped first, and
// those with appear 0 stay untouched.
void lay_ring_fissures(const FireRing& ring, std::uint32_t now) {
  std::vector<FissureRecord>& list = world_fissures();
  std::erase_if(list, [](const FissureRecord& f) { return f.appear != 0; });
  // Later fissures of a delayed ring open later, over 60 % of the delay.
  const auto delay = static_cast<double>(static_cast<std::int32_t>(ring.start - now));
  for (int k = 0; k < kRingFissures; ++k) {
    // Each fissure has its own 15 degree slot and strays at most 0.3 of a slot either way, so
    // neighbours stay at least 6 degrees apart.
    const float theta = ((0.6f * qm::shared::rand_fraction() - 0.3f) + static_cast<float>(k)) / kRingFissures * kTwoPi;
    const float x = ring.centre_x + ring.radius * std::cos(theta);
    const float y0 = ring.centre_y + ring.radius * std::sin(theta);
    FissureRecord fissure = make_fissure(x, y0 + ground_value_at(x, y0), 0.9f, 0.52f);
    fissure.strength = 1.001f;
    // With a delay of 5000 ms, fissure 12 of 24 waits 5000 * 0.6 * 12 / 24 = 1500 ms; without a
    // delay they all open together.
    const auto stagger = static_cast<std::int32_t>(delay * 0.6 * k / kRingFissures);
    // The extra 1 keeps appear non-zero for a ring laid at clock 0.
    fissure.appear = now + 1 + static_cast<std::uint32_t>(stagger);
    fissure.ring_start = ring.start;
    fissure.ring_end = ring.end;
    list.push_back(std::move(fissure));
  }
}

// Adds one flame, and by chance a spark (one in four) and a smoke puff (one in twenty) at the same
// spot.
void spawn_ring_flame(FireRing& ring, float x, float y) {
  const float z = ground_height_at(x, y);
  FireParticle flame;
  flame.kind = FireParticle::kFlame;
  flame.x = x;
  flame.y = y;
  flame.z = z;
  flame.vx = 0.3f * qm::shared::rand_fraction() - 0.15f;
  flame.vz = (0.9f * qm::shared::rand_fraction() + 1.3f) * 0.85f;
  flame.life = 0.4f * qm::shared::rand_fraction() + 0.7f;
  flame.size = (0.2f * qm::shared::rand_fraction() + 0.52f) * 0.38f * 0.82f * 2.3f * 1.2f * 0.85f;
  flame.angle = 0.4f * qm::shared::rand_fraction() - 0.2f;
  // A random start cell keeps neighbouring flames from animating in step.
  flame.cell = rand_value() % 64;
  ring.particles.push_back(flame);
  if (qm::shared::rand_fraction() < 0.25f) {
    FireParticle spark;
    spark.kind = FireParticle::kSpark;
    spark.x = x;
    spark.y = y;
    spark.z = z + 4.0f;
    spark.vx = 0.6f * qm::shared::rand_fraction() - 0.3f;
    spark.vz = qm::shared::rand_fraction() + 2.0f;
    spark.life = 0.6f * qm::shared::rand_fraction() + 1.0f;
    spark.phase = 6.0f * qm::shared::rand_fraction();
    ring.particles.push_back(spark);
  }
  if (qm::shared::rand_fraction() < 0.05f) {
    FireParticle smoke;
    smoke.kind = FireParticle::kSmoke;
    smoke.x = x;
    smoke.y = y;
    smoke.z = z + 23.8f;
    smoke.vx = 0.12f * qm::shared::rand_fraction() + 0.1f;
    smoke.vz = 0.39f;
    smoke.life = 1.2f * qm::shared::rand_fraction() + 1.8f;
    smoke.size = (8.0f * qm::shared::rand_fraction() + 13.0f) * 0.85f;
    ring.particles.push_back(smoke);
  }
}

}  // namespace

FireRing& fire_ring() {
  static FireRing ring = fresh_ring();
  return ring;
}

void reset_fire_ring() { fire_ring() = fresh_ring(); }

void start_fire_ring(std::uint8_t mode, float centre_x, float centre_y, float radius, float width,
                     std::int32_t delay_ms, std::int32_t duration_ms) {
  const auto now = static_cast<std::uint32_t>(get_time_ms());
  FireRing& ring = fire_ring();
  if (mode == 2) {
    ring.on = false;
    for (FissureRecord& f : world_fissures()) {
      // Only fissures still running are cut short; moving the end of one already over up to now
      // would prolong it. Live particles are left to burn out in update_fire_ring.
      if (f.appear != 0 && !at_or_after(now, f.ring_end)) f.ring_end = now;
    }
    return;
  }
  // The values come from a server event and end up in fissure shape seeds
  // and flame positions.
  if (!usable_world_position(centre_x, centre_y) || !usable_world_position(radius, width)) {
    qm::logger::write(0, qm::logger::warn, "fire ring: unusable centre, radius or width; not started");
    return;
  }
  // Has to be read before on is set below. An event that finds the ring burning, with a mode other
  // than 0, moves the circle and its times but keeps the fissures already laid.
  const bool respawn = !ring.on || mode == 0;
  ring.on = true;
  ring.centre_x = centre_x;
  ring.centre_y = centre_y;
  ring.radius = radius;
  ring.width = width;
  ring.start = now + (mode == 0 ? static_cast<std::uint32_t>(delay_ms) : 0u);
  // Counted from start, so a delay does not shorten the fire: now 10000, delay 3000 and duration
  // 20000 give 13000 to 33000.
  ring.end = ring.start + static_cast<std::uint32_t>(duration_ms);
  if (respawn) lay_ring_fissures(ring, now);
}

}  // namespace qm::shared::effects

void CGame::update_fire_ring(float dt, std::uint32_t now, bool in_3d) {
  using namespace qm::shared::effects;
  FireRing& ring = fire_ring();
  if (ring.on) {
    if (at_or_after(now, ring.end)) {
      ring.on = false;
    } else if (at_or_after(now, ring.start)) {
      // Emission builds up over the first 300 ms; 150 ms after the start it runs at half rate.
      const float ramp = std::min(static_cast<float>(now - ring.start) / 300.0f, 1.0f);
      // Flames per unit of dt grow with the radius: at radius 320 about 1238 in 3D and 69
      // otherwise. The floor of 18 keeps a small 3D ring at 117 or more.
      const float rate = in_3d ? std::max(ring.radius * kTwoPi / 10.56f, 18.0f) * 6.5f
                               : ring.radius * 6.9115043f / 32.0f;
      // The fraction carries over between frames, so the average rate holds at any frame rate: 1.1
      // owed emits one flame and leaves 0.1.
      ring.owed += rate * dt * ramp;
      while (ring.owed >= 1.0f) {
        ring.owed -= 1.0f;
        const float theta = kTwoPi * qm::shared::rand_fraction();
        // Flames scatter up to a quarter of the width either way on each axis.
        const float j = ring.width * 0.25f;
        const float x = ring.centre_x + ring.radius * std::cos(theta) + (2.0f * j * qm::shared::rand_fraction() - j);
        float y = ring.centre_y + ring.radius * std::sin(theta) + (2.0f * j * qm::shared::rand_fraction() - j);
        if (in_3d) {
          if (ring.particles.size() > kFireRingParticleCap - 1) {
            // Clearing the debt keeps a full list from causing a burst of flames once there is
            // room again.
            ring.owed = 0.0f;
            break;
          }
          y += ground_value_at(x, y);
          spawn_ring_flame(ring, x, y);
        } else if (effects != nullptr) {
          add_effect(effects.get(), 61, static_cast<int>(x), static_cast<int>(y), 0, 0, 0, 0, 0);
        }
      }
    }
  }
  // Runs with the ring off too, so particles already in the air finish their lives.
  update_fire_particles(ring.particles, dt);
}
