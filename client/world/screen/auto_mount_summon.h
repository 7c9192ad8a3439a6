// The mount summon armed when a character enters the world: the game screen
// asks for it at most once a second until the deadline or until mounted.
#pragma once

#include <cstdint>

struct AutoMountSummon {
  std::int32_t mount_id = 0;  // 0: not armed
  std::uint32_t deadline_ms = 0;
  std::uint32_t last_attempt_ms = 0;
};

inline constexpr std::uint32_t kAutoMountWindowMs = 8000;

AutoMountSummon& auto_mount_summon();
