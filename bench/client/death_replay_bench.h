// The death replay's capture figures, printed by the HUD markers program
// after its own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

// The game thread's share of one captured frame beside reading it back and
// compressing it on that thread.
void print_death_replay_summary(const SideBySideReporter& reporter);

}  // namespace qm::bench
