// The glowing lava surface: its per-row vertex tables and the coloured
// vertices made from them, flickering with a per-column noise.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/world_fx/world_fx_state.h"

namespace qm::shared::effects {

struct LavaVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float u = 0.0f, v = 0.0f;  // x / 40, y / 40: the texture repeats every 40 units
  Color4 color;
};

// Three floats (x, y, z) per entry, one table per row; main thread only.
std::vector<std::vector<float>>& lava_row_vertices();

// Entry (column * stride + base) of row `row`; an entry outside the tables
// gives position (0, 0, 0).
LavaVertex make_ember_vertex(std::int32_t stride, std::int32_t base, float intensity,
                             std::uint32_t time_ms, std::int32_t column, std::int32_t row);

}  // namespace qm::shared::effects
