#include "bench/client/map3d_snow.h"

namespace qm::bench {

void print_map3d_snow_summary(const SideBySideReporter&) {}

}  // namespace qm::bench
