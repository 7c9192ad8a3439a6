// Heights straight from a map's relief samples, without the mesh: what the
// ground queries, grass placement and the occlusion march ask for a point.
#pragma once

#include "client/map3d/scene/scene.h"

namespace map3d {

// A relief height in metres as the abyss setting lowers it: everything sinks
// by the level, and only what stays above 0 is stretched by the factor.
inline float abyss_adjusted(const ground_t& ground, float metres) {
  if (!ground.abyss_on) return metres;
  const float h = metres - ground.abyss_level;
  return h > 0.0f ? h * ground.abyss_scale : h;
}

// The relief ground's height at (x, y) metres, in metres.
float heightfield_height(const scene_t& scene, float x, float y);

}  // namespace map3d
