// What the camera asks of the current 3D map's ground: whether it has an
// abyss and the vertical range its ground lies in. The height at a point is
// map3d::ground_height (client/map3d/world_turn_view.h).
#pragma once

namespace map3d {

// The current scene has an abyss.
bool has_abyss();
// The vertical range (metres) the ground lies in; false for a flat map.
bool camera_height_range(float& high, float& low);

}  // namespace map3d
