// The development world's lifetime statistics: the answer (3240) to the
// statistics window's request 2958.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdStatistics = 2958;
inline constexpr std::uint16_t kStatisticsNotice = 3240;
inline constexpr std::size_t kStatisticsBytes = 632;

struct DemoBossKill {
  std::int16_t npc_type;
  // 2 boss, 1 mini boss.
  std::uint8_t group;
  std::int32_t kills;
};

// The fifty figures in value-number order; the level is the character's own.
std::array<std::int64_t, 50> demo_statistics(std::int32_t level);
// Boss cards of both groups, their types all in the NPC table.
std::array<DemoBossKill, 9> demo_boss_kills();

Bytes statistics_bytes(std::int32_t level);

}  // namespace qm::dev_world
