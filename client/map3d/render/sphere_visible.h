// The culling test every 3D pass puts a bounding sphere through before any
// state change, against the published camera, and its conservative form
// for a sphere holding many.
#pragma once

namespace map3d {

// Whether a sphere (centre and radius in map pixels, z up) can show on a
// view of view_w x view_h pixels. Writes its depth along the view direction
// to `depth_out` when given, visible or not.
bool sphere_visible(float x, float y, float z, float radius, float view_w, float view_h,
                    float* depth_out = nullptr);

// Whether a sphere holding other spheres may hold one that `sphere_visible`
// keeps; false only when none of them can show. For the coarse grids that
// test a cell's or a block's containing sphere before its members.
bool sphere_may_hold_visible(float x, float y, float z, float radius, float view_w, float view_h);

}  // namespace map3d
