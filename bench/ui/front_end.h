// The front end's figures, each printed by the front-end program after the
// runs: the price lines with currency icons and the login burn's map.
#pragma once

#include "bench/side_by_side.h"

namespace qm::bench {

void print_currency_text_summary(const SideBySideReporter& times);
void print_burn_map_summary(const SideBySideReporter& times);

}  // namespace qm::bench
