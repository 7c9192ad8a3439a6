// The talent tree's rules and texts: what bars the next step, where values
// and costs come from before and after the configuration, and the texts.
#include <gtest/gtest.h>

#include <string>

#include "client/core/settings/config_manager.h"
#include "client/windows/talents/talent_defs.h"
#include "client/windows/talents/talent_state.h"
#include "client/windows/talents/talent_texts.h"

namespace {

// Checks the talent rules, texts and tables as plain data, with no window or renderer. Most tests
// take an empty or a rich TalentState, change a field or two and compare the answers. Until
// config_received is set the answers come from built-in tables; afterwards they come from the
// state's own arrays, even where those hold zero. Talent ids and levels count from 1 in calls, and
// levels is indexed by the id itself, but the configuration arrays count both from 0. Texts follow
// the shared language setting at the moment of the call, so tests switch it before each
// comparison.
constexpr int kFire = 9;
constexpr int kTank = 5;
constexpr int kZiruzi = 7;

class TalentStateTest : public ::testing::Test {
 protected:
  // The setting outlives the fixture, and tests such as NumbersAndNumerals end in Spanish.
  ~TalentStateTest() override { spanish(false); }
  static void spanish(bool on) { ConfigManager::get().display.language = on ? 1 : 0; }
  // A chosen talent at `level` with every amount well above any cost.
  static TalentState rich(int talent, int level) {
    TalentState s;
    s.received = 1;
    // The bit number is the talent id itself, so bit 0 stays unused.
    s.chosen_mask = 1u << talent;
    s.levels[static_cast<std::size_t>(talent)] = static_cast<std::uint8_t>(level);
    s.character_level = 999;
    s.gold = 100000000;
    s.majestic = 1000;
    s.enemy_kills = 10000;
    s.contribution = 100000;
    return s;
  }
  // A configuration where every level of every talent exists.
  static void configure(TalentState& s, std::uint8_t mask = 0x1F) {
    s.config_received = 1;
    // One bit per level, with bit 0 for level I: 0x1F holds all five and 0x07 ends after III.
    // Values and costs are left at zero, so once this has run levels cost nothing until a test
    // fills the arrays.
    s.level_masks.fill(mask);
  }
};

TEST_F(TalentStateTest, RequirementStatusNamesWhatBarsTheNextLevel) {
  struct Case {
    const char* what;
    TalentState state;
    int talent;
    const char* english;
    const char* spanish;
  };
  TalentState complete = rich(kFire, 5);
  TalentState soon = rich(kFire, 3);
  // The state has level 3, so the next one is IV, bit 3, which 0x07 lacks.
  configure(soon, 0x07);
  TalentState low = rich(kFire, 1);
  // One below the 220 that level II asks for. The amounts below likewise sit one short of the
  // first level's cost, for example 499999 gold against 500000, so they pin the exact limits.
  low.character_level = 219;
  TalentState poor = rich(kFire, 0);
  poor.gold = 499999;
  TalentState no_majestic = rich(kFire, 0);
  no_majestic.majestic = 9;
  TalentState no_kills = rich(kTank, 0);
  no_kills.enemy_kills = 99;
  TalentState no_contribution = rich(kTank, 0);
  no_contribution.contribution = 999;
  // Copies a state that lacks gold and takes its Majestic too. One free level must lift both
  // amounts, whereas free_low shows that it does not lift the character level.
  TalentState free_poor = poor;
  free_poor.free_levels = 1;
  free_poor.majestic = 0;
  TalentState free_low = low;
  free_low.free_levels = 3;
  TalentState unchosen = rich(kFire, 0);
  unchosen.chosen_mask = 0;
  TalentState full = rich(kFire, 0);
  full.chosen_mask = 1u << 1 | 1u << 2;
  // The cases hold copies, so every change to a state has to come before this array.
  const Case cases[] = {
      {"bad id", rich(kFire, 0), 0, "-", "-"},
      {"bad id above", rich(kFire, 0), 19, "-", "-"},
      {"level V", complete, kFire, "Branch complete", "Rama completa"},
      {"masked level IV", soon, kFire, "Coming soon", "Próximamente"},
      {"level II needs 220", low, kFire, "Requires level 220", "Pide nivel 220"},
      {"gold", poor, kFire, "Not enough Gold", "Falta Oro"},
      {"majestic", no_majestic, kFire, "Not enough Majestic", "Falta Majestic"},
      {"kills", no_kills, kTank, "Not enough EK", "Falta EK"},
      {"contribution", no_contribution, kTank, "Not enough Contribution", "Falta Contribution"},
      {"free levels skip the amounts", free_poor, kFire, "", ""},
      {"free levels keep the level", free_low, kFire, "Requires level 220", "Pide nivel 220"},
      {"learnable", rich(kFire, 2), kFire, "", ""},
      {"not chosen", unchosen, kFire, "Choose this talent first", "Elige este talento primero"},
      {"two chosen", full, kFire, "You already chose 2 talents", "Ya elegiste tus 2 talentos"},
  };
  for (const Case& c : cases) {
    spanish(false);
    EXPECT_EQ(c.state.requirement_status(c.talent), c.english) << c.what;
    spanish(true);
    EXPECT_EQ(c.state.requirement_status(c.talent), c.spanish) << c.what;
  }
}

TEST_F(TalentStateTest, ChoosingCountsOnlyTheTalentBits) {
  TalentState s;
  EXPECT_TRUE(s.can_choose(3));
  // Bits 1 to 18 belong to talents. Of the four set here only bit 4 counts, which leaves one
  // choice open under the default limit of 2.
  s.chosen_mask = 1u << 0 | 1u << 4 | 1u << 19 | 1u << 23;
  EXPECT_EQ(s.chosen_count(), 1) << "bits 0 and 19.. are no talents";
  EXPECT_TRUE(s.is_chosen(4));
  EXPECT_FALSE(s.is_chosen(0));
  EXPECT_FALSE(s.is_chosen(19));
  EXPECT_FALSE(s.can_choose(4)) << "already chosen";
  EXPECT_TRUE(s.can_choose(5));
  s.chosen_mask |= 1u << 6;
  EXPECT_EQ(s.chosen_count(), 2);
  EXPECT_FALSE(s.can_choose(5));
  EXPECT_FALSE(s.can_choose(0)) << "a bad id still meets the limit";
  // The limit is read from the state, so raising it reopens the choice with two talents already
  // taken.
  s.max_chosen = 3;
  EXPECT_TRUE(s.can_choose(5));
}

TEST_F(TalentStateTest, BuiltInValuesAndCostsUntilTheConfigurationArrives) {
  TalentState s;
  for (int t = 1; t <= kTreeTalentCount; ++t) {
    for (int level = 1; level <= 5; ++level) EXPECT_TRUE(s.is_level_available(t, level)) << t << level;
  }
  const TalentCost fire = s.level_cost(kFire, 1);
  // The first three amounts are character level, gold and Majestic.
  EXPECT_EQ(fire.amounts, (std::array<std::int32_t, 5>{180, 500000, 10, 0, 0}));
  EXPECT_EQ(s.level_cost(kTank, 5).amounts, (std::array<std::int32_t, 5>{400, 15000000, 120, 600, 10000}));
  EXPECT_FLOAT_EQ(s.level_value(kFire, 2, 0), 6.0f);
  EXPECT_FLOAT_EQ(s.level_value(18, 5, 1), 70.0f);

  configure(s, 0);
  s.level_masks[kFire - 1] = 0x05;
  // Indexed by talent - 1, level - 1 and value number. Values are stored in hundredths, so 1234
  // reads back as 12.34.
  s.level_values[kFire - 1][1][0] = 1234;
  s.level_costs[1][0][2] = 77;
  EXPECT_TRUE(s.is_level_available(kFire, 1));
  EXPECT_FALSE(s.is_level_available(kFire, 2));
  EXPECT_TRUE(s.is_level_available(kFire, 3));
  EXPECT_FALSE(s.is_level_available(kTank, 1));
  EXPECT_FLOAT_EQ(s.level_value(kFire, 2, 0), 12.34f);
  EXPECT_FLOAT_EQ(s.level_value(18, 5, 1), 0.0f) << "the configuration holds zero there";
  EXPECT_EQ(s.level_cost(kFire, 1).amounts, (std::array<std::int32_t, 5>{0, 0, 77, 0, 0}));
}

TEST_F(TalentStateTest, BadArgumentsGiveNeutralResults) {
  TalentState s;
  struct Case {
    int talent, level, index;
  };
  // Each case steps just outside one range: talents 1 to 18, levels 1 to 5, value numbers 0 to 2.
  const Case cases[] = {{0, 1, 0}, {19, 1, 0}, {1, 0, 0}, {1, 6, 0}, {1, 1, -1}, {1, 1, 3}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(s.level_value(c.talent, c.level, c.index), 0.0f) << c.talent << c.level << c.index;
    // The functions below take no value number, so for the last two cases their arguments are
    // valid and they would return real data.
    if (c.index == 0) {
      EXPECT_FALSE(s.is_level_available(c.talent, c.level));
      EXPECT_EQ(s.level_cost(c.talent, c.level).amounts, (std::array<std::int32_t, 5>{}));
      EXPECT_EQ(talent_level_name(c.talent, c.level), "");
      EXPECT_EQ(talent_level_description(s, c.talent, c.level), "");
    }
  }
  s.gold = 5;
  EXPECT_EQ(s.requirement_value(1), 5);
  EXPECT_EQ(s.requirement_value(5), 0);
  EXPECT_EQ(s.requirement_value(-1), 0);
}

TEST_F(TalentStateTest, DescriptionsFillTheirValues) {
  TalentState s;
  struct Case {
    int talent, level;
    bool spanish;
    const char* text;
  };
  const Case cases[] = {
      {1, 1, false, "+5 % damage with Long Sword."},
      {1, 1, true, "+5 % de daño con Long Sword."},
      {18, 4, false, "+1 tile of Battle Staff reach (4 today)."},
      {17, 3, false, "Attackers need 100 more damage to push you."},
      {12, 4, false, "Your heals also remove poison and burn."},
      {3, 4, false, "10 % chance for the hit to drain 20 % of the target's SP (against monsters it stuns them for 1 s; bosses are immune)."},
  };
  for (const Case& c : cases) {
    spanish(c.spanish);
    EXPECT_EQ(talent_level_description(s, c.talent, c.level), c.text) << c.talent << c.level;
  }
  configure(s);
  s.level_values[0][0][0] = 1250;
  spanish(false);
  EXPECT_EQ(talent_level_description(s, 1, 1), "+12.5 % damage with Long Sword.");
  spanish(true);
  EXPECT_EQ(talent_level_description(s, 1, 1), "+12,5 % de daño con Long Sword.");
  EXPECT_EQ(talent_level_name(1, 1), "Filo templado");
  spanish(false);
  EXPECT_EQ(talent_level_name(9, 5), "Melt");
}

TEST_F(TalentStateTest, EveryLevelDescriptionUsesTheSamePlaceholdersInBothLanguages) {
  for (int t = 1; t <= kTreeTalentCount; ++t) {
    for (const TalentLevelDef& level : talent_defs[static_cast<std::size_t>(t)].levels) {
      for (const char* mark : {"{0}", "{1}", "{2}"}) {
        // Compares only whether a mark occurs, not where or how often. A value filled in for one
        // language and forgotten in the other fails here.
        EXPECT_EQ(std::string(level.description_en).find(mark) == std::string::npos,
                  std::string(level.description_es).find(mark) == std::string::npos)
            << level.name_en << " " << mark;
      }
    }
  }
}

TEST_F(TalentStateTest, NumbersAndNumerals) {
  struct Case {
    std::int64_t value;
    const char* english;
    const char* spanish;
  };
  // The minus sign must not count as a digit: -500 gets no separator, and -1234 gets one after the
  // 1.
  const Case cases[] = {{1234567, "1,234,567", "1.234.567"}, {-500, "-500", "-500"},
                        {0, "0", "0"}, {-1234, "-1,234", "-1.234"}, {999, "999", "999"}};
  for (const Case& c : cases) {
    spanish(false);
    EXPECT_EQ(format_grouped_number(c.value), c.english);
    spanish(true);
    EXPECT_EQ(format_grouped_number(c.value), c.spanish);
  }
  const char* numerals[] = {"", "I", "II", "III", "IV", "V", ""};
  for (int level = 0; level <= 6; ++level) EXPECT_EQ(talent_level_numeral(level), numerals[level]);
  spanish(false);
  EXPECT_EQ(talent_requirement_name(0), "Character level");
  EXPECT_EQ(talent_requirement_name(5), "");
  EXPECT_EQ(pick_language_text("a", "b"), "a");
  spanish(true);
  EXPECT_EQ(talent_requirement_name(0), "Nivel de personaje");
  EXPECT_EQ(talent_requirement_name(1), "Oro");
  EXPECT_EQ(pick_language_text("a", "b"), "b");
}

TEST_F(TalentStateTest, MaxHpBonusFromTankAndZiruzi) {
  TalentState s;
  s.levels[kTank] = 1;
  EXPECT_FLOAT_EQ(s.max_hp_percent_bonus(), 0.0f) << "nothing before the state";
  s.received = 1;
  EXPECT_FLOAT_EQ(s.max_hp_percent_bonus(), 5.0f);
  for (int level = 1; level <= 5; ++level) {
    s.levels[kZiruzi] = static_cast<std::uint8_t>(level);
    EXPECT_FLOAT_EQ(s.max_hp_percent_bonus(), 5.0f - 4.0f * level);
  }
  configure(s, 0);
  // Only Ziruzi's levels exist now, so Tank's stored level no longer counts. Ziruzi is still at 5
  // from the loop, and a price of 250 hundredths makes 5 * 2.5 = 12.5.
  s.level_masks[kZiruzi - 1] = 0x1F;
  s.ziruzi_hp_price = 250;
  EXPECT_FLOAT_EQ(s.max_hp_percent_bonus(), -12.5f) << "Tank I missing, price 2.5 per level";
}

TEST(TalentTables, BranchesHoldEveryTalentOnce) {
  // One slot more than there are talents, so that ids index it directly. Requiring exactly 1
  // catches a talent listed twice as well as one left out.
  int seen[kTreeTalentCount + 1] = {};
  for (const TalentBranch& branch : talent_branches) {
    for (int i = 0; i < branch.member_count; ++i) ++seen[branch.members[i]];
  }
  for (int t = 1; t <= kTreeTalentCount; ++t) EXPECT_EQ(seen[t], 1) << t;
  EXPECT_EQ(tree_talent_def(0), nullptr);
  EXPECT_EQ(tree_talent_def(19), nullptr);
  EXPECT_STREQ(tree_talent_def(14)->key, "battlestaff");
}

}  // namespace
