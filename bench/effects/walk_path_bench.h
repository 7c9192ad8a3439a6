// The route search's summary line, printed after the benchmarks of the
// program it joins.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {
void walk_path_summary(const SideBySideReporter& reporter);
}
