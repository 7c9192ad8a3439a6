// What the 2D world asks of the 3D map view beyond the ground queries of
// client/map3d/map3d.h: the scale of texts over the world and the
// landmark's highlight.
#pragma once

#include <string>

#include "client/map3d/map3d.h"

namespace map3d {

// Factor for texts over the world: the 3D view's floating text scale.
float text_scale();
void highlight_object(const std::string& name, float r, float g, float b);
void clear_highlight();

}  // namespace map3d
