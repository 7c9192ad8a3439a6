// The ground query's figures over floor polygons, printed by the ground
// program after its own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_ground_query_summary(const SideBySideReporter& times);

}  // namespace qm::bench
