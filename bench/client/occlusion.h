// The line-of-sight query's figures over the occluder grid, printed by the
// ground program after its own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_occlusion_summary(const SideBySideReporter& times);

}  // namespace qm::bench
