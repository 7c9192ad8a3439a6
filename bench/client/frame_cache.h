// The still camera's cached pictures, printed by the shader program after
// its own summary.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_frame_cache_summary(const SideBySideReporter& times);

}  // namespace qm::bench
