// The relief terrain of the scene pass: its visible, uncovered chunks in
// one multi-draw, nearest first; lowered in the depth pass so that sprites
// standing on it are not hidden by it.
#pragma once

namespace map3d {

struct scene_t;
struct object_uniforms;

// Depth only when `depth_only` (the depth program bound, `uniforms` its
// record); else in colour through the terrain program.
void draw_relief(scene_t& scene, float view_w, float view_h, bool depth_only, object_uniforms& uniforms);

}  // namespace map3d
