// The loading thread's builders as far as this client has them: a placement
// keeps its model and kind, and nothing else is derived yet, so a read map
// holds its file content only.
#include "client/map3d/build/builders.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

void build_floor_layers(scene_t&, const sf::Image&) {}

int decode_images(scene_t&) { return 0; }

void build_ground_mesh(scene_t&) {}

void build_floor_polygon_grid(scene_t&) {}

void build_grass_batches(scene_t&) {}

}  // namespace map3d
