// The clock the drifting light effects (weather, glow motes) animate by: its
// origin is the first moment any of them asked, so they stay in step.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace qm::shared::effects {

using EffectClockNow = std::function<std::chrono::steady_clock::time_point()>;

// Set at the first call, never reset.
std::chrono::steady_clock::time_point effect_clock_origin();

// Whole milliseconds since the origin, wrapping at 32 bits.
std::uint32_t effect_clock_elapsed_ms();

// Tests: replaces the time source (empty restores the steady clock) and
// forgets the origin.
void set_effect_clock_source(EffectClockNow now);

}  // namespace qm::shared::effects
