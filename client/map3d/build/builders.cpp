// The loading thread's builders as far as this client has them: a placement
// keeps its model and kind, and nothing else is derived yet, so a read map
// holds its file content only.
#include "client/map3d/build/builders.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

instance_t make_placement(const scene_t&, std::uint32_t model, std::uint8_t kind, const std::array<float, 7>&) {
  instance_t instance;
  instance.model = model;
  instance.kind = kind;
  return instance;
}

void bake_mesh_instances(scene_t&, const mesh_group_header&, const std::vector<float>&, const std::vector<float>&,
                         const std::vector<float>&, const std::vector<float>&, const std::vector<std::uint32_t>&,
                         const std::vector<float>&, const std::vector<float>&) {}

void build_ground_mesh(scene_t&) {}

void build_floor_polygon_grid(scene_t&) {}

void build_grass_batches(scene_t&) {}

}  // namespace map3d
