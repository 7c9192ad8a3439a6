// The clock the swaying trees and the water share: its origin is the first
// draw of either, so a tree and the pond beside it move in one time.
#pragma once

#include <cstdint>

#include "client/effects/world_fx/effect_clock.h"

namespace qm::client::shader_clock {

// Whole milliseconds since the first call (which answers 0), wrapping at 32 bits.
std::uint32_t since_start_ms();

// Tests: replaces the time source (empty restores the steady clock) and
// forgets the origin.
void set_source_for_test(qm::shared::effects::EffectClockNow now);

}  // namespace qm::client::shader_clock
