// The GL state the scene's passes start from: depth-tested solid geometry
// from the three fixed-function arrays, no blending, no per-vertex colour.
#pragma once

namespace map3d {

// Depth test on (less-or-equal), blending off, vertex, normal and
// texture-coordinate arrays on, colour array off, current colour white.
void begin_scene_state();

}  // namespace map3d
