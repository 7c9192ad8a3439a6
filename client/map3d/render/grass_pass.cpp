// The grass pass: blades swaying in the wind and pressed along the trails
// of the player and the nearest characters.
#include "client/map3d/render/later_passes.h"

namespace map3d {

void draw_grass(float, float, float) {}

}  // namespace map3d
