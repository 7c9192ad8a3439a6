#include "client/map3d/gpu_memory_tier.h"

#include "client/assets/renderer_started.h"
#include "client/map3d/gpu_memory_query.h"

namespace map3d {
namespace {

std::optional<int>& tier_override() {
  static std::optional<int> tier;
  return tier;
}

}  // namespace

// The query needs the renderer's context; before the renderer starts the
// machine counts as one that reports nothing.
int gpu_memory_tier() {
  if (tier_override()) return *tier_override();
  if (!qm::shared::sprite::renderer_started()) return 0;
  return memory_tier_for(query_gpu_memory());
}

void set_gpu_memory_tier_override(std::optional<int> tier) { tier_override() = tier; }

}  // namespace map3d

bool& map3d_active() {
  static bool active = false;
  return active;
}
