// The 3D map's grass figures, printed by the shader program after its own
// summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_map3d_grass_summary(const SideBySideReporter& times);

}  // namespace qm::bench
