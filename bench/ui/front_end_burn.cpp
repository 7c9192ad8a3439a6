#include "bench/ui/front_end.h"

namespace qm::bench {

void print_burn_map_summary(const SideBySideReporter&) {}

}  // namespace qm::bench
