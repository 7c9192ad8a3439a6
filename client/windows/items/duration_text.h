// Durations as the item windows show them: days, hours and minutes.
#pragma once

#include <cstdint>
#include <string>

// "{d}d {h}h {m}m" with all three parts; compact: only the parts that are not
// 0, "0m" when all are. Negative durations count as 0.
std::string format_duration_dhm(std::int64_t seconds, bool compact);
