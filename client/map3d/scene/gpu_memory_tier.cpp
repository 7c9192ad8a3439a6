#include "client/map3d/scene/gpu_memory_tier.h"

#include "client/assets/renderer_started.h"
#include "client/map3d/scene/gpu_memory_query.h"

namespace map3d {

// The query needs the renderer's context; before the renderer starts the
// machine counts as one that reports nothing.
int gpu_memory_tier() {
  if (kept_visited_maps() >= 0) return memory_tier_for(kept_visited_maps());
  if (!qm::shared::sprite::renderer_started()) return 0;
  return memory_tier_for(query_gpu_memory());
}

}  // namespace map3d
