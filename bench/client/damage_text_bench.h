// The styled damage numbers' figures, printed by the HUD markers program
// after its own summary.
#pragma once

#include <map>
#include <string>

namespace qm::bench {

// `times`: each run's real time in ms, by benchmark name (with "/real_time"
// or "/real_time_median").
void print_damage_text_summary(const std::map<std::string, double>& times);

}  // namespace qm::bench
