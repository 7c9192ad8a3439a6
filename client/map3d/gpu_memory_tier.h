// How much graphics memory the machine reports, as a coarse tier, and whether
// the current map is shown by the 3D renderer.
#pragma once

#include <optional>

namespace map3d {

// 0, 1 or 2 from the GL memory query; 0 when the driver tells nothing.
int gpu_memory_tier();

// Replaces the answer of gpu_memory_tier (tests); an empty value restores the query.
void set_gpu_memory_tier_override(std::optional<int> tier);

}  // namespace map3d

// Set while the current map is shown by the 3D map renderer.
bool& map3d_active();
