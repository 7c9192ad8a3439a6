/*
 * Writes a character sheet into the fixed-size stats message and spends level-up points on that
 * sheet. Both functions use the sheet's attribute order, while the request has an order of its own
 * that is mapped on reading. A spent request changes only the sheet, so the new numbers reach a
 * client with the next stats message built from it.
 */
#include "tools/dev_world/player_stats.h"

#include "tests/support/message_builder.h"
#include "tools/dev_world/warehouse_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

constexpr std::uint32_t kPlayerStatsId = 0x0FA40000;
constexpr std::size_t kPlayerStatsSize = 100;
constexpr std::size_t kLevelUpRequestSize = 18;
// The server's limits, as a small private server sets them.
constexpr std::uint16_t kStatMax = 200;
// Enough enemy kills for the city hall's hero page and its two cheapest pieces.
constexpr std::int32_t kEnemyKills = 250;
constexpr std::size_t kPrizeGoldAt = 73;
constexpr std::size_t kTownAt = 77;
constexpr std::size_t kTownField = 11;

}  // namespace

Bytes player_stats_bytes(const PlayerSheet& sheet) {
  qm::test::MessageBuilder stats(kPlayerStatsId, 0);
  stats.i32(6, kPlayerHitPoints).i32(10, kDemoMaxMp).i32(14, kDemoMaxSp).i32(26, sheet.level);
  // Strength, intelligence, vitality, dexterity, magic, agility.
  for (std::size_t i = 0; i < sheet.stats.size(); ++i) stats.i32(30 + 4 * i, sheet.stats[i]);
  stats.u16(54, sheet.level_up_points);
  // Level 5 gives 2620 and level 6 gives 3120, 500 more for each level.
  const auto experience = static_cast<std::uint32_t>(
      static_cast<std::int64_t>(kDemoExperience) + static_cast<std::int64_t>(sheet.level - kDemoLevel) * kDemoExperiencePerLevel);
  stats.u32(61, experience).i32(65, kEnemyKills).u16(89, kStatMax).i32(91, kDemoMaxLevel).i16(95, kDemoWarehouseCapacity);
  stats.i32(kPrizeGoldAt, sheet.prize_gold).text(kTownAt, sheet.town, kTownField - 1);
  return stats.length(kPlayerStatsSize).bytes();
}

std::string demo_town_of(std::string_view character) { return character == "Alba" ? "vuzariv" : ""; }

bool spend_level_up(PlayerSheet& sheet, const Bytes& request) {
  if (request.size() != kLevelUpRequestSize) return false;
  // Request order -> the sheet's (message) order.
  constexpr std::array<std::size_t, 6> kInto{0, 2, 3, 1, 4, 5};
  std::array<std::int32_t, 6> add{};
  std::int32_t total = 0;
  for (std::size_t k = 0; k < add.size(); ++k) {
    // Low byte first, and the cast keeps the sign. Bytes 8 and 9 (k = 1, vitality) land in
    // stats[2].
    add[kInto[k]] = static_cast<std::int16_t>(request[6 + 2 * k] | request[7 + 2 * k] << 8);
    // A negative increment would otherwise lower the total and pay for a larger one elsewhere.
    if (add[kInto[k]] < 0) return false;
    total += add[kInto[k]];
  }
  // The sheet is first touched after this check, so a refused request leaves it unchanged.
  if (total > sheet.level_up_points) return false;
  for (std::size_t i = 0; i < add.size(); ++i) sheet.stats[i] += add[i];
  sheet.level_up_points = static_cast<std::uint16_t>(sheet.level_up_points - total);
  return true;
}

}  // namespace qm::dev_world
