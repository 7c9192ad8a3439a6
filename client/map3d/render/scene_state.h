// The GL state the scene's passes draw from.
#pragma once

namespace map3d {

// Depth test less-or-equal, no blending, vertex, normal and texture
// coordinate arrays on, colour array off, colour white.
void begin_scene_state();

}  // namespace map3d
