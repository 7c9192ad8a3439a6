/*
 * Turns an upgrade kind and level into what the guild windows show: level, price, effect, tooltip
 * and requirement texts. Two constant tables supply names, pictures, top levels and prices, while
 * effects are computed from the level by effect(), which the tooltip and bonus texts build on.
 * Guild data comes in through a const GuildState and nothing is stored here, so the functions can
 * be called in any order. An unknown kind gives a neutral answer such as null, 0, -1 or an empty
 * list rather than an error.
 */
#include "client/windows/guild/guild_upgrade_table.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "client/windows/guild/guild_menu_texts.h"
#include "client/windows/guild/guild_state.h"

namespace text = guild_menu_text;
using namespace guild_upgrade;

// The order here is not the order of the upgrade levels in GuildState, which keep summons last, so
// look entries up with find() and not by position. The closing number is the top level, which must
// agree with the filled prices in kCosts: the warehouse stops at 4 and its level 5 price is empty.
const std::array<GuildUpgrade, kKinds> kGuildUpgrades{{
    {kWarehouse, text::kUpgradeWarehouse, "sprites/interface/guild_upg_warehouse.png",
     "sprites/interface/guild_upg_warehouse_hov.png", 4},
    {kCaptains, text::kUpgradeCaptains, "sprites/interface/guild_upg_captains.png",
     "sprites/interface/guild_upg_captains_hov.png", 5},
    {kSummons, text::kUpgradeSummons, "sprites/interface/guild_upg_summons.png",
     "sprites/interface/guild_upg_summons_hov.png", 5},
    {kRaidmasters, text::kUpgradeRaidmasters, "sprites/interface/guild_upg_raidmasters.png",
     "sprites/interface/guild_upg_raidmasters_hov.png", 5},
    {kHuntmasters, text::kUpgradeHuntmasters, "sprites/interface/guild_upg_huntmasters.png",
     "sprites/interface/guild_upg_huntmasters_hov.png", 5},
}};

namespace {

// By kind, then by the level reached. Captains level 4 is cheaper in gold
// than level 3, and only the last Huntmasters level asks for Enemy Kills:
// the server charges exactly this, so the client shows it as it is.
constexpr GuildUpgradeCost kCosts[kKinds][kMostLevels + 1] = {
    {{}, {50000, 50, 0, 500}, {150000, 100, 0, 1000}, {300000, 250, 0, 1500}, {400000, 400, 0, 2000}, {}},
    {{}, {100000, 100, 0, 5000}, {180000, 200, 0, 7000}, {250000, 290, 0, 9000}, {100000, 340, 0, 11000},
     {600000, 500, 0, 13000}},
    {{}, {1000000, 400, 0, 5000}, {4000000, 800, 0, 7000}, {8000000, 1200, 0, 9000}, {12000000, 1600, 0, 11000},
     {20000000, 2000, 0, 13000}},
    {{}, {1500000, 500, 0, 0}, {5000000, 1000, 0, 0}, {9000000, 1500, 0, 0}, {15000000, 2000, 0, 0},
     {25000000, 2500, 0, 500}},
    {{}, {500000, 100, 0, 0}, {1000000, 200, 0, 0}, {2000000, 300, 0, 0}, {4000000, 400, 0, 0},
     {8000000, 500, 0, 0}},
};

// Guards each use of a kind as an array index.
bool known(int kind) { return kind >= 0 && kind < kKinds; }

}  // namespace

namespace guild_upgrade {

const GuildUpgrade* find(int kind) {
  for (const GuildUpgrade& upgrade : kGuildUpgrades) {
    if (upgrade.kind == kind) return &upgrade;
  }
  return nullptr;
}

// 0 means the kind has no entry; the callers below test for it before comparing levels.
int highest_level(int kind) {
  const GuildUpgrade* upgrade = find(kind);
  return upgrade != nullptr ? upgrade->highest_level : 0;
}

// Caps the level the server sent at the top level in the table: a warehouse level of 6 shows as 4.
// A kind without an entry keeps its level uncapped.
int shown_level(const GuildState& state, int kind) {
  if (!known(kind)) return 0;
  const int level = state.upgrade_levels[static_cast<std::size_t>(kind)];
  const int highest = highest_level(kind);
  return highest != 0 && level > highest ? highest : level;
}

// A level beyond the top also counts as highest, while an unknown kind never does.
bool at_highest(int kind, int level) {
  const int highest = highest_level(kind);
  return highest != 0 && level >= highest;
}

// Level is the one being bought, counted from 1. An empty cost comes back for a level out of range
// as well as for one the kind lacks, so it does not mean the upgrade is free; at_highest() tells
// the two apart.
GuildUpgradeCost cost(int kind, int level) {
  if (!known(kind) || level < 1 || level > kMostLevels) return {};
  return kCosts[kind][level];
}

// Takes the level already reached: a warehouse at level 0 gets the level 1 price, beginning with
// 50000.
GuildUpgradeCost next_cost(int kind, int level) { return cost(kind, level + 1); }

// Must count the same currencies by the same test as requirements(), so that the number matches
// the lines made there.
int requirement_lines(const GuildUpgradeCost& c) { return (c.gold > 0) + (c.majestics > 0) + (c.eks > 0); }

// Plain multiples of the level, with no upper limit applied. Raidmasters at level 3 give 3 roles
// and 15 percent damage; Huntmasters at level 3 give 3 roles and 9 percent for both other values.
GuildUpgradeEffect effect(int kind, int level) {
  GuildUpgradeEffect e;
  switch (kind) {
    case kWarehouse: e.storage_slots = level * kSlotsPerLevel; break;
    case kCaptains: e.roles = level; break;
    case kRaidmasters:
      e.roles = level;
      e.damage_percent = 5 * level;
      break;
    case kHuntmasters:
      e.roles = level;
      e.drop_percent = 3 * level;
      e.damage_taken_percent = 3 * level;
      break;
    case kSummons: e.summon_tier = level; break;
    default: break;
  }
  return e;
}

// Entry 0 of the names doubles as the fallback for levels below 1 or past the end of the table.
const char* summon_tier_name(int level) {
  const auto count = static_cast<int>(std::size(text::kSummonTiers));
  return text::kSummonTiers[level >= 1 && level < count ? level : 0];
}

// -1 marks a kind without roles, which keeps it distinct from 0 roles in use.
int roles_in_use(const GuildState& state, int kind) {
  switch (kind) {
    case kCaptains: return state.captains_in_use;
    case kRaidmasters: return state.raid_masters_in_use;
    case kHuntmasters: return state.hunt_masters_in_use;
    default: return -1;
  }
}

std::vector<std::string> tooltip_lines(int kind, int level) {
  const GuildUpgradeEffect e = effect(kind, level);
  switch (kind) {
    case kWarehouse: return {filled(text::kTipWarehouseSlots, e.storage_slots), text::kTipWarehouseRule};
    case kCaptains: return {filled(text::kTipCaptains, e.roles), text::kTipCaptainsRule};
    case kRaidmasters:
      return {filled(text::kTipRaidAura, e.damage_percent), text::kTipRaidReach, filled(text::kTipRaidCount, e.roles)};
    case kHuntmasters:
      return {filled(text::kTipHuntAura, e.drop_percent), filled(text::kTipHuntReach, e.damage_taken_percent),
              filled(text::kTipHuntCount, e.roles)};
    case kSummons:
      return {filled(text::kTipSummonUnlock, level, summon_tier_name(level)), text::kTipSummonRule,
              text::kTipSummonFee};
    default: return {};
  }
}

// Warehouse and captains compare the current level with the next; the others name only what the
// next level brings. The next level is not capped, so check at_highest() first.
std::string bonus_text(int kind, int level) {
  const GuildUpgradeEffect now = effect(kind, level);
  const GuildUpgradeEffect next = effect(kind, level + 1);
  switch (kind) {
    case kWarehouse: return filled(text::kBonusWarehouse, now.storage_slots, next.storage_slots);
    case kCaptains: return filled(text::kBonusCaptains, now.roles, next.roles);
    case kRaidmasters: return filled(text::kBonusRaidmasters, next.damage_percent, next.roles);
    case kHuntmasters: return filled(text::kBonusHuntmasters, next.drop_percent, next.roles);
    case kSummons: return filled(text::kBonusSummons, next.summon_tier);
    default: return {};
  }
}

std::vector<const char*> description_lines(int kind) {
  // Generic because the text tables may differ in length. It copies the pointers, not the
  // characters.
  const auto lines = [](const auto& table) { return std::vector<const char*>(std::begin(table), std::end(table)); };
  switch (kind) {
    case kWarehouse: return lines(text::kDescWarehouse);
    case kCaptains: return lines(text::kDescCaptains);
    case kRaidmasters: return lines(text::kDescRaidmasters);
    case kHuntmasters: return lines(text::kDescHuntmasters);
    case kSummons: return lines(text::kDescSummons);
    default: return {};
  }
}

// Currencies that cost nothing get no line, so an empty cost yields an empty list. Having exactly
// the needed amount counts as met: 50000 needed with 50000 held passes.
std::vector<Requirement> requirements(const GuildUpgradeCost& c, const GuildState& pool) {
  struct Currency {
    const char* name;
    std::int32_t needed;
    std::int32_t have;
  };
  const Currency currencies[] = {{text::kNeedsGold, c.gold, pool.gold},
                                 {text::kNeedsMajestics, c.majestics, pool.majestics},
                                 {text::kNeedsEnemyKills, c.eks, pool.eks}};
  std::vector<Requirement> out;
  for (const Currency& currency : currencies) {
    if (currency.needed <= 0) continue;
    out.push_back({filled(text::kNeedsLine, currency.name, currency.needed, currency.have),
                   currency.have >= currency.needed});
  }
  return out;
}

// Works like printf: the arguments must match the format in number and type. Results longer than
// 127 characters are cut to fit the buffer, and the return copies the text out of it.
std::string filled(const char* format, ...) {
  char line[128];
  va_list values;
  va_start(values, format);
  std::vsnprintf(line, sizeof line, format, values);
  va_end(values);
  return line;
}

}  // namespace guild_upgrade
