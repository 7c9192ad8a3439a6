// The character's lifetime figures as the last notification 3240 carried
// them, kept for the whole run so a reopened window shows them at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class CGame;

// One boss card as the server sends it.
struct BossKillRecord {
  std::int16_t npc_type = 0;
  // 2 boss, 1 mini boss; the window shows no other group.
  std::uint8_t group = 0;
  std::int32_t kills = 0;
};

struct StatisticsStore {
  static constexpr std::size_t kValues = 50;
  static constexpr std::size_t kMaxBossKills = 32;
  static constexpr std::int32_t kGeneral = 0;
  static constexpr std::int32_t kBosses = 1;
  static constexpr std::int32_t kEvents = 2;

  std::array<std::int64_t, kValues> values{};
  std::vector<BossKillRecord> boss_kills;
  std::uint8_t loaded = 0;
  // Lives here rather than in the window so it outlasts the window's closing.
  std::int32_t page = kGeneral;
};

// The one store of the process.
StatisticsStore& statistics_store();

// Notification 3240: the fifty values and the boss cards. Shorter messages
// are ignored whole.
void on_statistics_notify(CGame& game, const std::uint8_t* message, std::size_t length);

inline constexpr std::size_t kStatisticsNoticeBytes = 632;
