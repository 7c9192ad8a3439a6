// The upgrade's rules as tables: tabs by item, hero to godly, costs, the
// success rate and the rows an item shows at a level.
#include <gtest/gtest.h>

#include "client/windows/items/item.h"
#include "client/windows/upgrade/upgrade_rules.h"

namespace {

// Fills just the fields that the tab and row rules look at; everything else keeps CItem's
// defaults. The arguments are narrowed to the fields' small types.
CItem definition(int id, int position, int kind = 0) {
  CItem d;
  d.id = static_cast<std::int16_t>(id);
  d.equip_position = static_cast<std::uint8_t>(position);
  d.item_kind = static_cast<std::uint8_t>(kind);
  return d;
}

TEST(UpgradeRules, ItemsChooseTheirTab) {
  struct Case {
    int id;
    int position;
    std::optional<upgrade::Tab> tab;
  } cases[] = {
      {120, 8, upgrade::kItemTab},    {121, 7, upgrade::kItemTab},   {130, 1, upgrade::kItemTab},
      {423, 2, upgrade::kHeroTab},    {6030, 2, upgrade::kHeroTab},  {714, 2, upgrade::kDkSetTab},
      {2013, 2, upgrade::kDkSetTab},  {1108, 11, upgrade::kPendantTab}, {4998, 11, upgrade::kPendantTab},
      {620, 8, std::nullopt},         {621, 1, std::nullopt},        {621, 8, upgrade::kItemTab},
      {731, 13, std::nullopt},        {140, 6, std::nullopt},        {141, 12, std::nullopt},
      // Hero-listed ids without a godly item are refused, not stuck.
      {700, 1, std::nullopt},         {402, 2, upgrade::kItemTab},
  };
  for (const Case& c : cases) {
    const CItem d = definition(c.id, c.position);
    EXPECT_EQ(upgrade::tab_for(c.id, &d), c.tab) << c.id << " at " << c.position;
  }
  // Id 120 has a tab when its definition is given, so the refusal comes from the null pointer
  // alone.
  EXPECT_EQ(upgrade::tab_for(120, nullptr), std::nullopt) << "no definition";
}

TEST(UpgradeRules, HeroItemsBecomeGodly) {
  EXPECT_EQ(upgrade::hero_to_godly(423)->godly_id, 976);
  EXPECT_EQ(upgrade::hero_to_godly(425)->godly_id, 976);
  EXPECT_EQ(upgrade::hero_to_godly(424)->godly_id, 978);
  EXPECT_EQ(upgrade::hero_to_godly(426)->godly_id, 978);
  EXPECT_FALSE(upgrade::hero_to_godly(402));
  EXPECT_FALSE(upgrade::hero_to_godly(0));
  const auto first = upgrade::hero_to_godly(427);
  // The fields below are read through the optional, so an empty one has to stop the test here.
  ASSERT_TRUE(first);
  EXPECT_EQ(first->enemy_kills, 1000);
  EXPECT_EQ(first->gold, 50000);
  EXPECT_EQ(first->majestic, 300);
  EXPECT_EQ(first->contribution, 100);
}

TEST(UpgradeRules, CostsByLevel) {
  // Indexed by the level the item has now: the last entry, 37, pays for going from 14 to 15.
  const int dk[] = {2, 2, 4, 5, 7, 8, 11, 13, 16, 18, 22, 25, 29, 32, 37};
  for (int l = 0; l < 15; ++l) EXPECT_EQ(upgrade::dk_cost(l), dk[l]) << l;
  const int pendant[] = {10, 11, 13, 16, 20, 25, 31, 38, 46, 55};
  for (int l = 0; l < 10; ++l) EXPECT_EQ(upgrade::pendant_cost(l), pendant[l]) << l;
  // Pendants have ten priced levels, 0 to 9. Outside them the cost is 0, which callers must read
  // as "no such upgrade", not as free.
  EXPECT_EQ(upgrade::pendant_cost(10), 0);
  EXPECT_EQ(upgrade::pendant_cost(-1), 0);
}

TEST(UpgradeRules, SuccessRate) {
  struct Case {
    const char* name;
    int level;
    bool progress;
    int completion;
    int position;
    int stones;
    int rate;
  } cases[] = {
      {"level-8 sword", 8, false, 0, 8, 0, 25},
      {"level-8 helm doubles", 8, false, 0, 1, 0, 50},
      {"level-8 helm with three stones", 8, false, 0, 1, 3, 65},
      {"level-4 shield", 4, false, 0, 7, 0, 100},
      {"+15 with three stones", 15, false, 0, 8, 3, 16},
      {"completion over 100 on a high tier", 7, true, 150, 8, 0, 65},
      {"completion on a middle tier", 9, true, 200, 8, 0, 20},
      {"completion on a low tier", 12, true, 200, 8, 0, 10},
      {"completion of 100 adds nothing", 9, true, 100, 8, 0, 10},
      {"completion without its flag adds nothing", 9, false, 200, 8, 0, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(upgrade::success_rate(c.level, c.progress, c.completion, c.position, c.stones), c.rate) << c.name;
  }
}

TEST(UpgradeRules, RowsOfAWeaponAWandAndAShield) {
  CItem sword = definition(120, 8);
  // Read as dice: 2 throws of 6 sides plus 3 give 2 + 3 = 5 up to 12 + 3 = 15. The level passed in
  // is shown as the bonus and is not added to the range.
  sword.effect_value = {2, 6, 3, 0, 0, 0};
  sword.max_durability = 1200;
  CItem item;
  item.id = 120;
  auto rows = upgrade::build_stat_rows(item, sword, 2, upgrade::kItemTab);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].label, "Physical Damage");
  EXPECT_EQ(rows[0].current, "5-15 (+2)");
  EXPECT_EQ(rows[1].current, "(+2)");
  EXPECT_EQ(rows[2].current, "1,200");
  // In this mode the first two values are the bounds themselves: 2 + 3 = 5 to 6 + 3 = 9.
  sword.damage_mode = 1;
  EXPECT_EQ(upgrade::build_stat_rows(item, sword, 0, upgrade::kItemTab)[0].current, "5-9 (+0)");
  // A weapon keeps its endurance at the next level.
  EXPECT_EQ(upgrade::build_stat_rows(item, sword, 1, upgrade::kItemTab)[2].current, "1,200");

  // Kind 7 turns the damage row into magic damage, which shows the third value alone. `item` is
  // still the sword, so the label comes from the definition.
  CItem wand = definition(125, 8, 7);
  wand.effect_value = {2, 6, 3, 0, 0, 0};
  rows = upgrade::build_stat_rows(item, wand, 1, upgrade::kItemTab);
  EXPECT_EQ(rows[0].label, "Magic Damage");
  EXPECT_EQ(rows[0].current, "3 (+1)");

  CItem shield = definition(121, 7);
  shield.effect_value = {8, 4, 0, 0, 0, 0};
  shield.max_durability = 1000;
  CItem placed;
  placed.id = 121;
  placed.upgrade_level() = 4;
  EXPECT_EQ(upgrade::build_stat_rows(placed, shield, 4, upgrade::kItemTab)[2].current, "1,000");
  // Asking for a level above the placed one previews the upgrade: endurance grows by 15 percent,
  // 1000 to 1150. At the item's own level it stays as it is.
  EXPECT_EQ(upgrade::build_stat_rows(placed, shield, 5, upgrade::kItemTab)[2].current, "1,150");
  EXPECT_EQ(upgrade::build_stat_rows(placed, shield, 5, upgrade::kDkSetTab)[2].current, "1,000") << "only on ITEM";
  EXPECT_EQ(upgrade::build_stat_rows(placed, shield, 4, upgrade::kItemTab)[0].current, "+8% (+4)");

  // A value past the 16-bit range keeps the old maximum.
  shield.max_durability = 30000;
  EXPECT_EQ(upgrade::build_stat_rows(placed, shield, 5, upgrade::kItemTab)[2].current, "30,000");
}

TEST(UpgradeRules, PendantRows) {
  // One definition serves all the cases, so the label and the sign must come from the item's id.
  // At level 3 the amount is 40, ten for each level counted from one, with Max HP at ten times
  // that and reputation negative.
  const CItem d = definition(1108, 11);
  struct Case {
    int id;
    const char* label;
    const char* value;
  } cases[] = {{1108, "Strength", "+40"}, {1109, "Dexterity", "+40"}, {4995, "Max HP", "+400"},
               {4997, "Reputation", "-40"}, {4998, "Agility", "+40"}};
  for (const Case& c : cases) {
    CItem item;
    item.id = static_cast<std::int16_t>(c.id);
    const auto rows = upgrade::build_stat_rows(item, d, 3, upgrade::kPendantTab);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].label, c.label);
    EXPECT_EQ(rows[0].current, c.value);
  }
}

TEST(UpgradeRules, ServerValuesOutOfRangeStayInTheTables) {
  for (const int level : {-1, 15, 16, 250, 32767}) {
    // The lower bound is checked on a weapon and the upper one on a helm, whose rate is doubled
    // and so most likely to pass 100.
    EXPECT_GE(upgrade::success_rate(level, true, 32767, 8, 3), 1) << level;
    EXPECT_LE(upgrade::success_rate(level, true, 32767, 1, 3), 100) << level;
    EXPECT_EQ(upgrade::pendant_cost(level), 0) << level;
    // Unlike pendant_cost, dk_cost stays positive past its last level. Negative levels are
    // replaced by 0 here, so the check covers levels from 0 up.
    EXPECT_GT(upgrade::dk_cost(level < 0 ? 0 : level), 0) << level;
  }
  for (const int id : {-5, 0, 7000, 32767}) {
    EXPECT_FALSE(upgrade::hero_to_godly(id)) << id;
    EXPECT_EQ(upgrade::tab_for(id, nullptr), std::nullopt) << id;
  }
  CItem sword = definition(120, 8);
  CItem item;
  item.id = 120;
  // The rows must still come out complete when both the item's level and the one asked for lie far
  // beyond any table.
  item.upgrade_level() = 250;
  EXPECT_EQ(upgrade::build_stat_rows(item, sword, 251, upgrade::kItemTab).size(), 3u);
}

}  // namespace
