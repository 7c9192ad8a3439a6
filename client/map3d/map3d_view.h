// What the 2D world asks of the 3D map view beyond the ground queries of
// client/map3d/map3d.h: the scale of texts over the world.
#pragma once

#include "client/map3d/map3d.h"

namespace map3d {

// Factor for texts over the world: the 3D view's floating text scale.
float text_scale();

}  // namespace map3d
