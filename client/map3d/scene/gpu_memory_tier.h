// How much graphics memory the machine reports, as a coarse tier, and whether
// the current map is shown by the 3D renderer.
#pragma once

namespace map3d {

// 0, 1 or 2 from the kept visited maps (0, 1 or 3); 0 when the driver tells
// nothing or no renderer has started yet.
int gpu_memory_tier();

}  // namespace map3d
