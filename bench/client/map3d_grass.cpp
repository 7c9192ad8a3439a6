#include "bench/client/map3d_grass.h"

namespace qm::bench {

void print_map3d_grass_summary(const SideBySideReporter&) {}

}  // namespace qm::bench
