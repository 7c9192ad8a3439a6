// Countdown texts of the event strip and the event HUDs.
#pragma once

#include <cstdint>
#include <string>

// "mm:ss" of whole seconds; minutes are not capped, negatives count as 0.
std::string format_mmss(std::int64_t seconds);
// The strip's suffix for an end time on the common clock: empty for 0,
// " 00:00" once reached, else " mm:ss" of what is left.
std::string format_event_countdown(std::uint64_t end_ms);
