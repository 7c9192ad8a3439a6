// The chunk view walk's figures over a large and a small map, printed by the
// ground program after its own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_chunk_view_summary(const SideBySideReporter& times);

}  // namespace qm::bench
