// The launcher's clock and pauses, behind hooks so tests run on a fake clock
// and never wait for real.
#pragma once

#include <cstdint>
#include <functional>

namespace qm::launcher {

// Milliseconds of a monotonic clock.
uint64_t tick_count_ms();
void sleep_ms(uint32_t ms);

// Empty functions restore the real clock and the real pause.
void set_tick_source(std::function<uint64_t()> source);
void set_sleep_hook(std::function<void(uint32_t)> hook);

}  // namespace qm::launcher
