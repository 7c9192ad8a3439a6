// Until the fissure simulation is in the client library, these plain
// stand-ins let the ring and window tests link. Weak, so the library's own
// definitions win as soon as they exist.
#include <cmath>
#include <vector>

#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {

[[gnu::weak]] std::vector<FissureRecord>& world_fissures() {
  static std::vector<FissureRecord> list;
  return list;
}

[[gnu::weak]] bool usable_world_position(float x, float y) {
  constexpr float kLimit = 16777216.0f;
  return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kLimit && std::fabs(y) <= kLimit;
}

[[gnu::weak]] FissureRecord make_fissure(float x, float y, float depth_factor, float size_scale) {
  FissureRecord f;
  f.created = static_cast<std::uint32_t>(get_time_ms());
  f.x = x;
  f.y = y;
  f.scale = size_scale;
  f.depth = depth_factor;
  return f;
}

[[gnu::weak]] void update_fire_particles(std::vector<FireParticle>& particles, float dt) {
  for (FireParticle& p : particles) {
    p.age += dt;
    if (p.kind == FireParticle::kSpark) {
      p.phase += 9.0f * dt;
      p.vx += 3.5f * std::sin(p.phase) * dt;
    }
    p.x += 41.5f * dt * p.vx;
    p.z += 41.5f * dt * p.vz;
  }
  std::erase_if(particles, [](const FireParticle& p) { return p.age >= p.life; });
}

[[gnu::weak]] float hash01(std::uint32_t key) {
  key ^= key >> 13;
  key *= 1274126177u;
  return static_cast<float>((key ^ (key >> 16)) & 0xFFFF) / 65535.0f;
}

}  // namespace qm::shared::effects
