// The loading thread's builders that come with the ground and grass work:
// until then a read map has no ground mesh, floor polygon index or grass
// batches.
#include "client/map3d/build/builders.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

void build_ground_mesh(scene_t&) {}

void build_floor_polygon_grid(scene_t&) {}

void build_grass_batches(scene_t&) {}

}  // namespace map3d
