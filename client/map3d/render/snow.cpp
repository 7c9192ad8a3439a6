// Falling snow around the camera.
#include "client/map3d/render/later_passes.h"

namespace map3d {

void draw_snow(scene_t&, float) {}

}  // namespace map3d
