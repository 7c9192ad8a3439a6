// The slow-frame watchdog: measures whole minutes of uninterrupted, focused
// frames and offers the graphics hint once when a minute averages under 40
// frames per second.
#pragma once

#include <cstdint>
#include <functional>

// Once per rendered game frame.
void gfx_watchdog_tick();
// The rate of the last measured minute.
int gfx_last_fps();
// The preset the hint offers, -1 when there is nothing lower to offer.
int gfx_offered_preset();

// Test seams: a steady clock in milliseconds and the window's focus. Empty
// functions bring back the steady clock and the game window's own focus.
void set_gfx_watchdog_sources(std::function<std::uint64_t()> steady_ms, std::function<bool()> focused);
// Back to the state before the first frame, the clock's origin included.
void reset_gfx_watchdog();
