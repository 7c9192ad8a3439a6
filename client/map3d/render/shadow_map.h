// The shadow map's render entry point, shared by the map's card start and
// the base pass that keeps the map fresh as the camera turns.
#pragma once

#include <cstdint>

namespace map3d {

struct scene_t;

// Renders the sun's depth map of the scene for the current camera yaw. The
// map itself comes with the shadow pass; until then only the request is
// recorded.
void render_shadow_map(scene_t& scene);
// How many renders were asked for since the process statics were cleared.
std::uint32_t shadow_map_render_count();

}  // namespace map3d
