// The summary lines of the route search and the see-through highlight, printed after the benchmarks of the
// program it joins.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {
void walk_path_summary(const SideBySideReporter& reporter);
// The see-through highlight's staggered tests against testing every frame.
void spell_hd_summary(const SideBySideReporter& reporter);
}
