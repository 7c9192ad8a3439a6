/*
 * Works out the whole seconds left on event timers from a start time and the clock.
 */
#include "client/world/hud/event_hud_state.h"

#include <algorithm>

#include "client/assets/clock.h"

std::int32_t timer_seconds_left(std::int32_t seconds, std::uint64_t start_ms,
                                std::uint64_t now_ms) {
  // Started at 1000 with 90 seconds, a timer read at 3500 has 2 whole seconds elapsed and 88 left.
  const std::uint64_t elapsed = (now_ms - start_ms) / 1000;
  if (seconds <= 0 || elapsed >= static_cast<std::uint64_t>(seconds)) return 0;
  return seconds - static_cast<std::int32_t>(elapsed);
}

std::int32_t EventHudState::survival_seconds_left() const {
  if (survival_state == 0) return 0;
  return timer_seconds_left(survival_seconds, survival_start_ms,
                            static_cast<std::uint64_t>(qm::shared::get_time_ms()));
}
