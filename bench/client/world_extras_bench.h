// The world's extras' figures, printed by the HUD markers program after its
// own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

// The monsters' smoke per particle at its caps beside a few particles.
void print_mob_smoke_summary(const SideBySideReporter& reporter);
// The gravestone's face and, first, the smoke above.
void print_world_extras_summary(const SideBySideReporter& reporter);

}  // namespace qm::bench
