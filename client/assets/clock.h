// The client's common millisecond clock: animation, timers, fades, start
// times, countdowns and rate limits all read it.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::shared {

// Whole milliseconds since the first call, on the steady clock: 0 on the
// first call, never backwards, unaffected by wall-clock changes, 64 bits wide.
std::int64_t get_time_ms();

// Replaces the clock (tests); an empty function restores the steady clock.
// Not for use while other threads read the clock.
void set_time_ms_source(std::function<std::int64_t()> source);

}  // namespace qm::shared
