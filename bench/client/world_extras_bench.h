// The world's extras' figures, printed by the HUD markers program after its
// own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_world_extras_summary(const SideBySideReporter& reporter);

}  // namespace qm::bench
