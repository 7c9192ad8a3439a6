// Screen points cast onto the ground through the world-turn view, for the
// night and sun passes: the ground under a screen point, and the visible
// ground's corners with a far limit.
#pragma once

#include <array>

struct WorldTurnView;

struct GroundPoint {
  float x = 0.0f;  // relative to the view origin
  float y = 0.0f;
};

// False when the point lies on or above the horizon.
bool unproject_to_ground(const WorldTurnView& view, float screen_x, float screen_y,
                         GroundPoint& out);

// The ground under the corners (x0, y0), (x1, y0), (x1, y1), (x0, y1); a ray
// that misses the ground or lands farther than max_distance from the focus is
// held at max_distance from it.
std::array<GroundPoint, 4> project_view3d(const WorldTurnView& view, float x0, float y0, float x1,
                                          float y1, float max_distance);

// (cos 60°, sin 60°): the moon beams' direction before the view turns it.
GroundPoint default_beam_direction();
