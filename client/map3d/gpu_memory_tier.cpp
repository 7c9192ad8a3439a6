#include "client/map3d/gpu_memory_tier.h"

namespace map3d {
namespace {

std::optional<int>& tier_override() {
  static std::optional<int> tier;
  return tier;
}

}  // namespace

// The GL memory query comes with the 3D renderer; until then the machine
// counts as one that reports nothing.
int gpu_memory_tier() {
  if (tier_override()) return *tier_override();
  return 0;
}

void set_gpu_memory_tier_override(std::optional<int> tier) { tier_override() = tier; }

}  // namespace map3d

bool& map3d_active() {
  static bool active = false;
  return active;
}
