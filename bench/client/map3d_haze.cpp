#include "bench/client/map3d_haze.h"

namespace qm::bench {

void print_map3d_haze_summary(const SideBySideReporter&) {}

}  // namespace qm::bench
