#include "tools/dev_world/player_stats.h"

#include "tests/support/message_builder.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

constexpr std::uint32_t kPlayerStatsId = 0x0FA40000;
constexpr std::size_t kPlayerStatsSize = 100;
constexpr std::int32_t kEachStat = 10;
// The server's limits, as a small private server sets them.
constexpr std::uint16_t kStatMax = 200;
constexpr std::int32_t kMaxLevel = 180;
constexpr std::int16_t kWarehouseCapacity = 50;
// Enough enemy kills for the city hall's hero page and its two cheapest pieces.
constexpr std::int32_t kEnemyKills = 250;

}  // namespace

Bytes player_stats_bytes() {
  qm::test::MessageBuilder stats(kPlayerStatsId, 0);
  stats.i32(6, kPlayerHitPoints).i32(10, kDemoMaxMp).i32(14, kDemoMaxSp).i32(26, kDemoLevel);
  // Strength, intelligence, vitality, dexterity, magic, agility.
  for (std::size_t at = 30; at < 54; at += 4) stats.i32(at, kEachStat);
  stats.u32(61, kDemoExperience).i32(65, kEnemyKills).u16(89, kStatMax).i32(91, kMaxLevel).i16(95, kWarehouseCapacity);
  return stats.length(kPlayerStatsSize).bytes();
}

}  // namespace qm::dev_world
