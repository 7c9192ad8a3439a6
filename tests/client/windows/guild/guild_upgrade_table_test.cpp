// The guild upgrade table: the grid's rows, the costs with their two odd
// entries, the shown level's cap, and the texts built from a level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/guild/guild_state.h"
#include "client/windows/guild/guild_upgrade_table.h"

namespace {

namespace up = guild_upgrade;

// Checks the upgrade table's data and the functions that turn a kind and a level into costs, caps
// and display texts. A current level goes in for the next cost, the bonus and the tooltip: the
// first two look one level ahead, the tooltip describes the level as it stands. Kinds and levels
// outside the table give empty results such as a null entry, a zero cost or no lines, so callers
// can pass stored values without checking them first. Grid order is not kind order, which is why
// rows carry their kind.
TEST(GuildUpgradeTable, GridRowsInOrderWithTheirPicturesAndHighestLevels) {
  struct Row {
    int kind;
    std::string name;
    std::string stem;
    int highest;
  };
  const Row rows[] = {{up::kWarehouse, "Warehouse", "warehouse", 4},
                      {up::kCaptains, "Captains", "captains", 5},
                      {up::kSummons, "Summons", "summons", 5},
                      {up::kRaidmasters, "Raidmasters", "raidmasters", 5},
                      {up::kHuntmasters, "Huntmasters", "huntmasters", 5}};
  // Asserted before the loop, which uses the same index for both tables.
  ASSERT_EQ(kGuildUpgrades.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const GuildUpgrade& u = kGuildUpgrades[i];
    EXPECT_EQ(u.kind, rows[i].kind) << i;
    EXPECT_EQ(u.name, rows[i].name) << i;
    EXPECT_EQ(std::string(u.image), "sprites/interface/guild_upg_" + rows[i].stem + ".png");
    EXPECT_EQ(std::string(u.hover_image), "sprites/interface/guild_upg_" + rows[i].stem + "_hov.png");
    EXPECT_EQ(up::highest_level(u.kind), rows[i].highest) << i;
  }
  // Valid kinds run from 0 to 4. A highest level of 0 means that no cap is known, so at_highest()
  // must not take level 1000 as being at the top.
  for (const int kind : {-1, 5, 99}) {
    EXPECT_EQ(up::find(kind), nullptr) << kind;
    EXPECT_EQ(up::highest_level(kind), 0) << kind << ": no limit";
    EXPECT_FALSE(up::at_highest(kind, 1000)) << kind;
  }
}

TEST(GuildUpgradeTable, CostsKeepTheirIrregularEntriesAndOnlyLevelsOneToFive) {
  struct Case {
    int kind;
    int level;
    std::int32_t gold, majestics, eks;
  };
  // The costs do not follow a formula: Captains' gold falls from 250000 at level 3 to 100000 at
  // level 4 and then rises to 600000, and Huntmasters ask for enemy kills at level 5 but not at
  // level 4. Warehouse ends at level 4, so its level 5 costs nothing, as do levels 0, 6 and -1 and
  // the unknown kind 7.
  const Case cases[] = {
      {up::kWarehouse, 1, 50000, 50, 500},        {up::kWarehouse, 4, 400000, 400, 2000},
      {up::kWarehouse, 5, 0, 0, 0},               {up::kCaptains, 3, 250000, 290, 9000},
      {up::kCaptains, 4, 100000, 340, 11000},     {up::kCaptains, 5, 600000, 500, 13000},
      {up::kRaidmasters, 2, 4000000, 800, 7000},  {up::kRaidmasters, 5, 20000000, 2000, 13000},
      {up::kHuntmasters, 4, 15000000, 2000, 0},   {up::kHuntmasters, 5, 25000000, 2500, 500},
      {up::kSummons, 1, 500000, 100, 0},          {up::kSummons, 5, 8000000, 500, 0},
      {up::kSummons, 0, 0, 0, 0},                 {up::kSummons, 6, 0, 0, 0},
      {up::kCaptains, -1, 0, 0, 0},               {7, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const GuildUpgradeCost cost = up::cost(c.kind, c.level);
    EXPECT_EQ(cost.gold, c.gold) << c.kind << "@" << c.level;
    EXPECT_EQ(cost.majestics, c.majestics) << c.kind << "@" << c.level;
    EXPECT_EQ(cost.eks, c.eks) << c.kind << "@" << c.level;
  }
  // Both ends of the level range are included, so the empty level 0 entry is covered as well as
  // the last one.
  for (int kind = 0; kind < up::kKinds; ++kind) {
    for (int level = 0; level <= up::kMostLevels; ++level) EXPECT_EQ(up::cost(kind, level).reserved, 0);
  }
}

TEST(GuildUpgradeTable, ShownLevelIsCappedAtTheHighest) {
  struct Case {
    int kind;
    std::uint16_t stored;
    int shown;
  };
  // Stored levels are 16-bit values that may exceed the cap: Warehouse 7 shows as 4 and Captains
  // 65535 as 5. A level at or below the cap is shown as stored.
  const Case cases[] = {{up::kWarehouse, 3, 3},     {up::kWarehouse, 4, 4}, {up::kWarehouse, 7, 4},
                        {up::kCaptains, 65535, 5},  {up::kSummons, 0, 0},   {up::kHuntmasters, 5, 5}};
  for (const Case& c : cases) {
    GuildState state;
    state.upgrade_levels[static_cast<std::size_t>(c.kind)] = c.stored;
    EXPECT_EQ(up::shown_level(state, c.kind), c.shown) << c.kind << " stored " << c.stored;
  }
  GuildState state;
  // With every stored level at 3, a result of 0 below cannot be one that was read from a
  // neighbouring entry.
  state.upgrade_levels.fill(3);
  EXPECT_EQ(up::shown_level(state, 5), 0) << "past the stored levels";
  EXPECT_EQ(up::shown_level(state, -1), 0);
}

TEST(GuildUpgradeTable, NextCostAndItsRequirementLines) {
  struct Case {
    int kind;
    int level;
    std::int32_t gold, majestics, eks;
    int lines;
  };
  // next_cost() gives the cost of level + 1, so Huntmasters at 4 get the level 5 price. An amount
  // of 0 takes no requirement line: Summons at level 0 ask for gold and majestics and get 2 lines,
  // while Warehouse at its highest level has nothing to pay and gets 0.
  const Case cases[] = {{up::kSummons, 0, 500000, 100, 0, 2},
                        {up::kHuntmasters, 4, 25000000, 2500, 500, 3},
                        {up::kHuntmasters, 3, 15000000, 2000, 0, 2},
                        {up::kWarehouse, 0, 50000, 50, 500, 3},
                        {up::kWarehouse, 4, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    const GuildUpgradeCost next = up::next_cost(c.kind, c.level);
    EXPECT_EQ(next.gold, c.gold) << c.kind << "@" << c.level;
    EXPECT_EQ(next.majestics, c.majestics) << c.kind << "@" << c.level;
    EXPECT_EQ(next.eks, c.eks) << c.kind << "@" << c.level;
    EXPECT_EQ(up::requirement_lines(next), c.lines) << c.kind << "@" << c.level;
  }
}

TEST(GuildUpgradeTable, RequirementsCompareTheCostWithThePool) {
  GuildState pool;
  // The pool sits on and around the level 5 price of 25000000, 2500 and 500: gold is equal,
  // majestics are one short and kills are one over. A comparison that demanded more than the cost
  // would fail on the gold.
  pool.gold = 25000000;
  pool.majestics = 2499;
  pool.eks = 501;
  const auto needs = up::requirements(up::next_cost(up::kHuntmasters, 4), pool);
  ASSERT_EQ(needs.size(), 3u);
  EXPECT_EQ(needs[0].text, "Gold: 25000000 (have 25000000)");
  EXPECT_TRUE(needs[0].met) << "exactly enough";
  EXPECT_EQ(needs[1].text, "Majestics: 2500 (have 2499)");
  EXPECT_FALSE(needs[1].met);
  EXPECT_EQ(needs[2].text, "Enemy Kills: 500 (have 501)");
  EXPECT_TRUE(needs[2].met);
}

TEST(GuildUpgradeTable, BonusOfTheNextLevel) {
  struct Case {
    int kind;
    int level;
    std::string text;
  };
  // The numbers belong to the level being bought. Warehouse gains 25 slots per level, so level 2
  // reads 50 -> 75; Raidmasters at 1 read +10% for level 2, at 5% per level; Huntmasters at 4 read
  // +15% for level 5, at 3% per level. An unknown kind gives an empty text.
  const Case cases[] = {{up::kWarehouse, 2, "Bonus:  50 -> 75 slots"},
                        {up::kCaptains, 3, "Bonus:  3 -> 4 Captains"},
                        {up::kRaidmasters, 1, "Bonus:  +10% dmg,  2 Raid Masters"},
                        {up::kHuntmasters, 4, "Bonus:  +15% drop/reduc,  5 Hunt Masters"},
                        {up::kSummons, 0, "Bonus:  reach summon tier 1"},
                        {9, 0, ""}};
  for (const Case& c : cases) EXPECT_EQ(up::bonus_text(c.kind, c.level), c.text) << c.kind;
}

TEST(GuildUpgradeTable, TooltipLinesByKind) {
  struct Case {
    int kind;
    int level;
    std::vector<std::string> lines;
  };
  // These lines use the current level, unlike the bonus text: Warehouse at 3 already has 3 * 25 =
  // 75 slots. The number of lines differs by kind, and the page sizes its tooltip box by it.
  // Summons at level 0 show a dash because no tier is unlocked yet.
  const Case cases[] = {
      {up::kWarehouse, 3, {"Warehouse storage: 75 slots.", "Any rank deposits; leadership withdraws."}},
      {up::kCaptains, 2, {"Allows 2 Captains.", "Captains can invite, kick and manage."}},
      {up::kRaidmasters,
       2,
       {"Raid Master aura: +10% PvP damage", "to self + partied guildmates nearby.", "Up to 2 Raid Masters."}},
      {up::kHuntmasters,
       3,
       {"Hunt Master aura: +9% drop &", "-9% mob damage to nearby party.", "Up to 3 Hunt Masters."}},
      {up::kSummons,
       0,
       {"Level 0 unlocks: -.", "Summon a partied guildmate into that map.", "The accepting member pays 1000 gold."}},
      {up::kSummons,
       4,
       {"Level 4 unlocks: Viderid's Lair.", "Summon a partied guildmate into that map.",
        "The accepting member pays 1000 gold."}},
      {-3, 1, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(up::tooltip_lines(c.kind, c.level), c.lines) << c.kind << "@" << c.level;
}

TEST(GuildUpgradeTable, SummonTierNamesFallBackToADash) {
  // Tiers run from 1 to 5. A stored level passed in without being capped, such as 65535, gets the
  // dash and not the top tier's name.
  const std::pair<int, std::string> cases[] = {{-1, "-"}, {0, "-"},          {1, "Rorarizizid"}, {3, "Death Zone"},
                                               {5, "Viderid"}, {6, "-"}, {65535, "-"}};
  for (const auto& [level, name] : cases) EXPECT_EQ(up::summon_tier_name(level), name) << level;
}

}  // namespace
