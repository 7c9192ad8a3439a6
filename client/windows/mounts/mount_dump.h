// The short window in which the mount sprites log what they draw (lines
// beginning with "[mountdump]"), armed by a game master.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kMountDumpSpanMs = 2000;

// The diagnostic lines are on until kMountDumpSpanMs after `now_ms`.
void arm_mount_dump(std::uint32_t now_ms);
bool mount_dump_armed(std::uint32_t now_ms);
