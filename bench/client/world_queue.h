// The world queue's figures, printed by the shader program after its own
// summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_world_queue_summary(const SideBySideReporter& times);

}  // namespace qm::bench
