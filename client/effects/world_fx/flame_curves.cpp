// Stand-ins until the flat fissure drawing and the fissure records land with
// their own definitions; the same names, so those replace this file whole.
#include <array>
#include <cstdint>

#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/world_fissures.h"

namespace qm::shared::effects {
namespace {

constexpr std::array<CurveKey, 3> kFlameSize{
    {{0.0f, 0.47f, 0.6f, 0.6f}, {0.9f, 0.92f, 0.6f, 0.6f}, {1.0f, 1.08f, 1.6f, 1.6f}}};
constexpr std::array<CurveKey, 3> kFlameAlpha{
    {{0.0f, 0.01f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.3f, -1.3f}}};

}  // namespace

float flame_size_at(float t) { return interpolate_curve(kFlameSize.data(), kFlameSize.size(), t); }
float flame_alpha_at(float t) {
  return interpolate_curve(kFlameAlpha.data(), kFlameAlpha.size(), t);
}

float hash01(std::uint32_t key) {
  std::uint32_t h = key;
  h ^= h >> 13;
  h *= 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

}  // namespace qm::shared::effects
