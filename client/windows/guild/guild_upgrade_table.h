// The five guild upgrades as the client knows them: their cards, highest
// levels, the cost of each level, what a level gives, and the texts the
// upgrades page builds from them. Levels themselves come from the server.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct GuildState;

namespace guild_upgrade {

// The kind is the index into the guild state's upgrade levels and the value
// a purchase sends.
enum Kind : int { kWarehouse = 0, kCaptains = 1, kRaidmasters = 2, kHuntmasters = 3, kSummons = 4 };
inline constexpr int kKinds = 5;
inline constexpr int kMostLevels = 5;
inline constexpr int kSlotsPerLevel = 25;

}  // namespace guild_upgrade

struct GuildUpgrade {
  int kind = 0;
  const char* name = nullptr;
  const char* image = nullptr;
  const char* hover_image = nullptr;
  int highest_level = 0;
};

// In grid order: the fifth card sits alone in the first column.
extern const std::array<GuildUpgrade, guild_upgrade::kKinds> kGuildUpgrades;

// What reaching a level costs. `reserved` is a fourth value of every row that
// is always 0 and read by nothing.
struct GuildUpgradeCost {
  std::int32_t gold = 0;
  std::int32_t majestics = 0;
  std::int32_t reserved = 0;
  std::int32_t eks = 0;
};

// What a level gives, for the texts.
struct GuildUpgradeEffect {
  int storage_slots = 0;
  int roles = 0;
  int damage_percent = 0;
  int drop_percent = 0;
  int damage_taken_percent = 0;
  int summon_tier = 0;
};

namespace guild_upgrade {

// The row of `kind`, or null for a kind the client has no row for.
const GuildUpgrade* find(int kind);
// 0 (no limit) for a kind without a row.
int highest_level(int kind);
// The stored level, capped at the highest so a level the server reports
// above it reads as the highest; 0 for a kind without a row.
int shown_level(const GuildState& state, int kind);
bool at_highest(int kind, int level);
// The cost of reaching `level`; all zero for level 0 or any level without a
// row.
GuildUpgradeCost cost(int kind, int level);
// The cost of the level after `level`.
GuildUpgradeCost next_cost(int kind, int level);
// The currencies whose cost is above 0.
int requirement_lines(const GuildUpgradeCost& cost);
GuildUpgradeEffect effect(int kind, int level);
// "-" for any level outside 1..5.
const char* summon_tier_name(int level);
// The roles of the kind the guild has handed out; -1 for a kind without
// roles (the warehouse, summons).
int roles_in_use(const GuildState& state, int kind);

// The tooltip of a card at `level` (up to three lines).
std::vector<std::string> tooltip_lines(int kind, int level);
// The detail view's bonus of the next level; empty for a kind without a row.
std::string bonus_text(int kind, int level);
// The detail view's description; empty for a kind without a row.
std::vector<const char*> description_lines(int kind);
// "Gold: 500000 (have 12)" and the like, one per currency the cost needs, in
// the order Gold, Majestics, Enemy Kills.
struct Requirement {
  std::string text;
  bool met = false;
};
std::vector<Requirement> requirements(const GuildUpgradeCost& cost, const GuildState& pool);

// One of the page's printf texts filled in (the page's lines are short: cut
// at 127 bytes).
std::string filled(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace guild_upgrade
