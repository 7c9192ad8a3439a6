// The enchanting rules as the server applies them: levels, ranges and caps
// of each material kind, what an item's stats need and yield, the levels a
// mastery allows with its hint, and upgrade costs.
#include "client/windows/enchant/enchant_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"

namespace {

namespace en = enchant;
constexpr int kShard = en::kShardFamily;
constexpr int kFragment = en::kFragmentFamily;
constexpr int kSlaying = en::kSlayingFamily;

// Kinds by their names, so the cases read like the tables.
constexpr int kEndurance = 2;
constexpr int kVampiric = 8;
constexpr int kFireDamage = 11;
// These two index the fragment table and the three above index the shard table. A kind number
// means something only together with its family: 11 is Fire Dmg. among shards but Crush Damage
// among fragments.
constexpr int kHitRatio = 1;
constexpr int kGold = 10;

// An item instance with these attributes, as the item list would fill it.
CItem item_with(int id, int primary_type, int primary_value, int secondary_type = 0, int secondary_value = 0,
                int slaying_family = 0, int slaying_bonus = 0) {
  CItem item;
  item.id = static_cast<std::int16_t>(id);
  // Types and values are narrowed to a byte, so cases must keep them within 0 to 255; 300 would be
  // stored as 44. The slaying bonus runs to 1000 and therefore goes into a word.
  item.attribute_bytes[1] = static_cast<std::uint8_t>(primary_type);
  item.attribute_bytes[2] = static_cast<std::uint8_t>(primary_value);
  item.attribute_bytes[3] = static_cast<std::uint8_t>(secondary_type);
  item.attribute_bytes[4] = static_cast<std::uint8_t>(secondary_value);
  // The family on an item counts from 1 while slaying kinds count from 0, so family 3 is kind 2.
  // The default 0 stands for no slaying family.
  item.attribute_words[4] = slaying_family;  // attribute word 5
  item.attribute_words[6] = slaying_bonus;   // attribute word 7
  return item;
}

// Levels count from 0 here, one below the "Lv." shown to players. The cases fit value / width - 1,
// held between 0 and the top level (16 for shards and fragments, 19 for slaying): Endurance has
// width 6, so 36 gives 6 - 1 = 5. A value below the width still gets level 0, although that
// level's range starts above it.
TEST(EnchantRules, ValuesFallIntoLevelsOfTheirKindsWidth) {
  struct Case {
    int family;
    int kind;
    int value;
    int level;
    int low;
    int high;
  } const cases[] = {
      {kShard, kEndurance, 36, 5, 36, 41},  // Lv.6
      {kShard, kEndurance, 35, 4, 30, 35},
      {kShard, kEndurance, 0, 0, 6, 11},
      {kShard, kVampiric, 0, 0, 1, 1},
      {kShard, kFireDamage, 4, 1, 4, 5},
      {kShard, kFireDamage, 24, 11, 24, 25},
      {kShard, kFireDamage, 255, 16, 34, 35},
      {kFragment, kGold, 200, 16, 153, 161},  // 153 and above sit at the top level
      {kFragment, kGold, 152, 15, 144, 152},
      {kSlaying, 0, 50, 0, 50, 50},
      {kSlaying, 3, 99, 0, 50, 50},
      {kSlaying, 3, 100, 1, 100, 100},
      {kSlaying, 8, 1000, 19, 1000, 1000},
      {kSlaying, 8, 30000, 19, 1000, 1000},
      {kSlaying, 0, 10, 0, 50, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.kind) + " value " + std::to_string(c.value));
    EXPECT_EQ(en::enchant_level_of(c.family, c.kind, c.value), c.level);
    // The range is asked for the expected level, not the computed one, so a wrong level does not
    // also fail the range checks.
    const en::LevelRange range = en::enchant_level_range(c.family, c.kind, c.level);
    EXPECT_EQ(range.low, c.low);
    EXPECT_EQ(range.high, c.high);
  }
  // A kind outside the table counts one point per level.
  EXPECT_EQ(en::enchant_level_of(kShard, 40, 5), 4);
}

// A type is looked up as a shard when it is an item's primary attribute and as a fragment when it
// is the secondary one, so one number can map in one table and not in the other: 12 is Gold as a
// fragment and nothing as a shard. No mapping is -1, because 0 is a real kind.
TEST(EnchantRules, AttributeTypesMapToTheirKinds) {
  const struct {
    int type;
    int shard;
    int fragment;
  } cases[] = {
      {0, -1, -1},  {1, 6, 0},    {2, 0, 1},    {4, -1, 3},   {8, 2, 7},     {10, 3, 1},
      {12, -1, 10}, {16, 11, 15}, {19, 14, -1}, {20, 8, -1},  {21, -1, -1},  {24, -1, -1},
      {25, -1, 11}, {26, -1, -1}, {-1, -1, -1}, {255, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(en::shard_kind_of(c.type), c.shard);
    EXPECT_EQ(en::fragment_kind_of(c.type), c.fragment);
  }
}

// The top of the levels is the high end of level 16, which is 18 * width - 1: 35 for Fire Dmg.
// (width 2), 107 for Endurance (width 6). The cap is the smaller of that and the largest type cap.
// Kind 99 has no type to limit it and width 1, which leaves 17.
TEST(EnchantRules, AKindsCapIsItsLargestTypeCapBelowTheTopOfItsLevels) {
  const struct {
    int family;
    int kind;
    int cap;
  } cases[] = {
      {kShard, kFireDamage, 24},  // types 14-19 cap at 24, below 35
      {kShard, kEndurance, 91},   // type 8 at 91, below 107
      {kShard, kVampiric, 10},
      {kShard, 6, 18},            // Critical: types 1 (18) and 7 (1)
      {kShard, 0, 65},            // Poisoning: 65 of 71
      {kFragment, kGold, 150},
      {kFragment, kHitRatio, 91},  // types 2 (91) and 10 (14)
      {kFragment, 9, 20},          // Experience
      {kFragment, 11, 41},         // Crush Damage: 41 of 179
      {kSlaying, 0, 1000},
      {kShard, 99, 17},            // outside the table: divisor 1, no type
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + "/" + std::to_string(c.kind));
    EXPECT_EQ(en::enchant_stat_cap(c.family, c.kind), c.cap);
  }
}

// The allowance counts from 1, unlike enchant_level_of: 3 permits levels 0 to 2. It changes only
// at multiples of 20, so 99 allows no more than 80, and a mastery below 0 or above 100 gets the
// first or last step.
TEST(EnchantRules, MasteryAllowsLevelsInStepsOfTwenty) {
  const struct {
    int mastery;
    int shard;
    int slaying;
  } cases[] = {
      {0, 3, 3},     {19, 3, 3},    {20, 6, 7},   {39, 6, 7},  {40, 9, 10},   {60, 12, 14},
      {80, 15, 17},  {99, 15, 17},  {100, 17, 20}, {255, 17, 20}, {-5, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mastery);
    EXPECT_EQ(en::allowed_enchant_level(kShard, c.mastery), c.shard);
    EXPECT_EQ(en::allowed_enchant_level(kFragment, c.mastery), c.shard);
    EXPECT_EQ(en::allowed_enchant_level(kSlaying, c.mastery), c.slaying);
  }
  CPlayer player;
  // 39 is the last value before the step at 40, where shards are still held to Lv.6 while slaying
  // already reaches Lv.7.
  player.skill_levels[en::kEnchantingSkill] = 39;
  EXPECT_LT(en::max_enchant_level(player, kShard), 7) << "a Lv.7 shard is refused at 39";
  EXPECT_EQ(en::mastery_hint(kShard, 7), 40);
  EXPECT_GE(en::max_enchant_level(player, kSlaying), 7) << "a Lv.7 slaying material is not";
  // The hint is the lowest step whose allowance covers the level: shard Lv.16 exceeds the 15
  // allowed at 80, so it gives 100. A level above every allowance, such as slaying 21, also gives
  // 100.
  const struct {
    int family;
    int needed;
    int hint;
  } hints[] = {{kShard, 1, 0}, {kShard, 3, 0}, {kShard, 4, 20}, {kShard, 16, 100}, {kShard, 17, 100},
               {kSlaying, 7, 20}, {kSlaying, 18, 100}, {kSlaying, 21, 100}};
  for (const auto& h : hints) {
    SCOPED_TRACE(std::to_string(h.family) + " Lv." + std::to_string(h.needed));
    EXPECT_EQ(en::mastery_hint(h.family, h.needed), h.hint);
  }
}

// The cost is for leaving the given level, so the top level has none: 16 for shards and fragments,
// 19 for slaying. Levels outside the table and unknown families give 0 as well.
TEST(EnchantRules, UpgradesCostFourThenThreeThenTwoAndStopAtTheTop) {
  const struct {
    int family;
    int level;
    int cost;
  } cases[] = {
      {kShard, 0, 4},    {kShard, 1, 4},     {kShard, 2, 4},     {kShard, 3, 3},     {kShard, 4, 2},
      {kShard, 15, 2},   {kShard, 16, 0},    {kFragment, 16, 0}, {kSlaying, 16, 2},  {kSlaying, 18, 2},
      {kSlaying, 19, 0}, {kShard, -1, 0},    {kShard, 17, 0},    {5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.family) + " level " + std::to_string(c.level));
    EXPECT_EQ(en::upgrade_cost(c.family, c.level), c.cost);
  }
  EXPECT_FALSE(en::can_upgrade(kShard, 3, 2));
  EXPECT_TRUE(en::can_upgrade(kShard, 3, 3));
  // A cost of 0 means no upgrade exists, not a free one. Comparing the owned count with the cost
  // alone would accept 999 here.
  EXPECT_FALSE(en::can_upgrade(kShard, 16, 999));
}

TEST(EnchantRules, StatsTakePartWhenTheirTypeMapsOrTheSlayingBonusReachesFifty) {
  const CItem vampiric = item_with(600, 20, 0);
  const auto needs = en::enchant_needs(ItemAttributes::of(vampiric));
  // This has to be an ASSERT, since the lines below read needs[0] and would index an empty vector
  // if the test went on.
  ASSERT_EQ(needs.size(), 1u);
  EXPECT_EQ(needs[0].family, kShard);
  EXPECT_EQ(needs[0].kind, kVampiric);
  EXPECT_EQ(needs[0].level, 0) << "a value of 0 needs a Lv.1 shard";
  EXPECT_TRUE(en::material_yields(vampiric).empty()) << "but yields nothing";

  const struct {
    const char* what;
    CItem item;
    std::vector<int> stats;
  } cases[] = {
      {"primary type 4 maps to no shard", item_with(600, 4, 9), {}},
      {"secondary type 19 maps to no fragment", item_with(600, 0, 0, 19, 9), {}},
      {"a slaying bonus of 49 is no stat", item_with(600, 0, 0, 0, 0, 3, 49), {}},
      {"slaying 50 is one", item_with(600, 0, 0, 0, 0, 3, 50), {en::kSlayingStat}},
      {"family 10 is none", item_with(600, 0, 0, 0, 0, 10, 500), {}},
      {"all three in order", item_with(600, 8, 36, 2, 12, 1, 200),
       {en::kPrimaryStat, en::kSecondaryStat, en::kSlayingStat}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> stats;
    // Only the stat numbers are gathered, in the order returned; comparing vectors makes that
    // order part of the check.
    for (const en::StatNeed& n : en::enchant_needs(ItemAttributes::of(c.item))) stats.push_back(n.stat);
    EXPECT_EQ(stats, c.stats);
  }
}

// The preview is the value plus its kind's step, plus 1 more on a bonus item, then held to the cap
// of the item's own type: 36 + 2 + 1 = 39. The type's cap can be lower than the kind's, as with
// Critical type 7 (1 against 18), and a value already above it comes out lower, as Gold 200 does.
TEST(EnchantRules, ThePreviewAddsTheStepUpToTheTypesCap) {
  const auto preview = [](const CItem& item, int stat) {
    const auto need = en::enchant_need(ItemAttributes::of(item), stat);
    // No case expects -1, so a stat that unexpectedly has no need fails instead of passing
    // unnoticed.
    return need ? en::enchant_preview(*need, en::is_enchant_bonus_item(item.id)) : -1;
  };
  const struct {
    const char* what;
    CItem item;
    int stat;
    int value;
  } cases[] = {
      {"Gold 200 stops at its own cap 150", item_with(600, 0, 0, 12, 200), en::kSecondaryStat, 150},
      {"Endurance adds 2", item_with(600, 8, 36), en::kPrimaryStat, 38},
      {"one more on a bonus item", item_with(1, 8, 36), en::kPrimaryStat, 39},
      {"Fire Dmg. at its cap", item_with(600, 16, 24), en::kPrimaryStat, 24},
      {"Critical of type 7 caps at 1", item_with(600, 7, 0), en::kPrimaryStat, 1},
      {"Hit Ratio adds 2", item_with(600, 0, 0, 2, 10), en::kSecondaryStat, 12},
      {"Phys. Abs. adds 1", item_with(600, 0, 0, 8, 10), en::kSecondaryStat, 11},
      {"slaying adds 50", item_with(600, 0, 0, 0, 0, 2, 300), en::kSlayingStat, 350},
      {"and stops at 1000", item_with(1, 0, 0, 0, 0, 2, 990), en::kSlayingStat, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(preview(c.item, c.stat), c.value);
  }
}

TEST(EnchantRules, DisenchantYieldsAreScaledDownOnBonusItems) {
  const struct {
    const char* what;
    CItem item;
    std::vector<std::string> yields;
  } cases[] = {
      {"Endurance 36", item_with(600, 8, 36), {"Shard Lv.6 (End)"}},
      {"the same on a bonus item yields from 24", item_with(1, 8, 36), {"Shard Lv.4 (End)"}},
      {"a bonus item keeps at least 1", item_with(5061, 20, 1), {"Shard Lv.1 (Vmp)"}},
      {"all three, slaying unscaled", item_with(2, 16, 20, 12, 90, 3, 1000),
       {"Shard Lv.5 (FiD)", "Fragment Lv.6 (Gold)", "Slaying Lv.20 (Drg)"}},
      {"an unmapped type yields nothing", item_with(600, 12, 50, 22, 50), {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(en::material_yields(c.item), c.yields);
  }
}

TEST(EnchantRules, TablesAnswerSafelyOutsideTheirRanges) {
  CPlayer player;
  // These are the last cells material_count answers for: 15 shard kinds and 18 fragment kinds of
  // 17 levels, and 9 slaying kinds of 20. Different counts show that each family reads its own
  // table.
  player.shard_counts[14][16] = 7;
  player.fragment_counts[17][16] = 8;
  player.slaying_counts[8][19] = 9;
  EXPECT_EQ(en::material_count(player, kShard, 14, 16), 7);
  EXPECT_EQ(en::material_count(player, kFragment, 17, 16), 8);
  EXPECT_EQ(en::material_count(player, kSlaying, 8, 19), 9);
  for (const auto& [family, kind, level] : std::vector<std::array<int, 3>>{
           {kShard, 15, 0}, {kShard, 0, 17}, {kFragment, 18, 0}, {kSlaying, 9, 0}, {kSlaying, 0, 20},
           {kShard, -1, 0}, {3, 0, 0}, {-1, 0, 0}}) {
    EXPECT_EQ(en::material_count(player, family, kind, level), 0) << family << "/" << kind << "/" << level;
  }
  // Out of range, the names are placeholder strings rather than null, so callers can draw them
  // unchecked. STREQ compares the text; EXPECT_EQ would compare pointers.
  EXPECT_STREQ(en::kind_name(kShard, 15), "???");
  EXPECT_STREQ(en::kind_short_name(kFragment, -1), "??");
  EXPECT_STREQ(en::kind_name(kSlaying, 8), "Mystic");
  EXPECT_STREQ(en::kind_short_name(kFragment, 10), "Gold");
  EXPECT_STREQ(en::family_word(kFragment), "Fragment");
  EXPECT_EQ(en::highlight_level(kSlaying, 2), en::highlight_level(kFragment, 2)) << "slaying rows borrow them";
  // Kind 9 is past the slaying kinds, although fragments do have a kind 9.
  EXPECT_EQ(en::highlight_level(kSlaying, 9), 0);
}

TEST(EnchantRules, BonusItemsAreTheListedIds) {
  // A sample, not the whole list: the yields test also relies on id 2 being a bonus item.
  for (int id : {1, 5, 10, 12, 19, 21, 22, 27, 31, 36, 38, 53, 59, 73, 258, 453, 459, 460, 470, 471, 473, 474, 479,
                 481, 484, 497, 498, 598, 599, 760, 766, 5061}) {
    EXPECT_TRUE(en::is_enchant_bonus_item(id)) << id;
  }
  // Many of these sit right beside a listed id, such as 5060 and 5062 around 5061. 600 must stay
  // off the list because the tests above use it as their plain item.
  for (int id : {0, 6, 9, 11, 20, 23, 24, 28, 30, 37, 54, 58, 74, 257, 454, 461, 472, 478, 482, 485, 600, 5060, 5062}) {
    EXPECT_FALSE(en::is_enchant_bonus_item(id)) << id;
  }
}

}  // namespace
