// The turning 3D minimap's figures, run inside the guide map's bench program.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {
void print_minimap3d_summary(const SideBySideReporter& times);
}  // namespace qm::bench
