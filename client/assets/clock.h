// The client's common millisecond clock: start times, countdowns, rate limits.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::shared {

// Milliseconds since the first call (steady clock); wraps after ~49 days.
std::uint32_t get_time_ms();

// Replaces the clock (tests); an empty function restores the steady clock.
void set_time_ms_source(std::function<std::uint32_t()> source);

}  // namespace qm::shared
