// Grass items expanded into one batch per grass texture.
#include "client/map3d/build/builders.h"

#include "client/map3d/scene/scene.h"

namespace map3d {

bool build_grass_batches(scene_t&) { return true; }

}  // namespace map3d
