// What the ground queries (declared for all in client/map3d/map3d.h) share
// inside the renderer: the sample, the pick, the fades and the tests use it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "client/map3d/map3d.h"

namespace map3d {

struct height_grid_t;

// The ground answers for the scene only while the view is drawn for the
// current map or a preview: a scene left resident by a map without a 3D file
// must not lift the 2D map's sprites.
bool ground_answers();

// The frame counter the driver advances once a frame (object fades and the
// pick cache count frames by it).
std::int32_t query_frame();

// The height grid's value (metres) at (x, y) metres; false where it has none.
bool height_grid_value(const height_grid_t& grid, float x, float y, float& value);

// Even-odd crossing test over `count` points (x, y pairs).
bool point_in_polygon(const float* points, std::size_t count, float x, float y);

}  // namespace map3d
