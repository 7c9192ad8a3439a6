// The seated rider's figures, printed by the uniforms program after its own
// summary.
#pragma once

namespace qm::bench {

class SideBySideReporter;

// One composition beside one plain layered drawing of the same rider (goal:
// at most 40 x), and a warm leg measurement beside a cold one.
void print_rider_compose_summary(const SideBySideReporter& times);

}  // namespace qm::bench
