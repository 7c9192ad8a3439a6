// The later passes' entry points: the world queue keeps what effects hand
// it only until the frame empties it, so nothing piles up; the rest draw
// nothing yet.
#include "client/map3d/render/later_passes.h"

#include "client/base/static_reset.h"

namespace map3d {

namespace {

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { world_queue().clear(); });

}  // namespace

std::vector<world_entry>& world_queue() {
  static std::vector<world_entry> queue;
  return queue;
}

bool world_queue_empty() { return world_queue().empty(); }

void clear_world_queue() { world_queue().clear(); }

void draw_world_queue(bool opaque_phase) {
  if (!opaque_phase) clear_world_queue();
}

void draw_grass(float, float, float) {}
void draw_mask_layers(scene_t&, float) {}
void draw_snow(scene_t&, float) {}

bool decal_list_empty() { return true; }
void draw_decals() {}

}  // namespace map3d
