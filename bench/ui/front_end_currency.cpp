#include "bench/ui/front_end.h"

namespace qm::bench {

void print_currency_text_summary(const SideBySideReporter&) {}

}  // namespace qm::bench
