// The recorder's benchmark joins the sound bank program, which prints its
// summary after its own runs.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void video_recorder_summary(const SideBySideReporter& times);

}  // namespace qm::bench
