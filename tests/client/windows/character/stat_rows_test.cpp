// The character window's statistics as the player reads them: the rows built
// from the player's numbers, and the tooltips of statistics and attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/character/stat_rows.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/world/player/player_record.h"
#include "tests/client/world/notify/item_notice_fixture.h"

namespace {

class StatRows : public qm::test::ItemNoticeFixture {
 protected:
  std::string value_of(const std::string& label) {
    for (const CharacterStatRow& row : build_character_stat_rows(game)) {
      if (row.label == label) return row.value;
    }
    return "<none>";
  }
  std::vector<std::string> tooltip(const std::string& key) {
    ItemTooltip tip;
    std::vector<std::string> out;
    if (!build_stat_tooltip(game, key, tip)) return out;
    for (const TooltipLine& line : tip.lines) out.push_back(line.text());
    return out;
  }
  bool tooltip_has(const std::string& key, const std::string& text) {
    const auto lines = tooltip(key);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
};

TEST_F(StatRows, RowsFromThePlayersNumbers) {
  struct Case {
    const char* name;
    int reputation;
    int coins;
    int hunger;
    const char* label;
    const char* value;
  } cases[] = {
      {"corruption is negative reputation", -7, 0, 50, "Reputation", "0"},
      {"and shows on its own row", -7, 0, 50, "Corruption", "7"},
      {"reputation", 1234, 0, 50, "Reputation", "1,234"},
      {"no coins", 0, -1, 50, "Oathmere Coins", "-"},
      {"coins", 0, 5000, 50, "Oathmere Coins", "5,000"},
      {"hunger above 100", 0, 0, 130, "Hunger", "100%"},
      {"hunger below 0", 0, 0, -5, "Hunger", "0%"},
  };
  for (const Case& c : cases) {
    player().reputation = c.reputation;
    game.coin_balance = c.coins;
    player().hunger = c.hunger;
    EXPECT_EQ(value_of(c.label), c.value) << c.name;
  }
  EXPECT_EQ(value_of("Talent"), "<none>") << "no class talent, no row";
  EXPECT_EQ(value_of("Bonus"), "<none>");
  on_game->crusade_active = 1;
  EXPECT_EQ(value_of("Bonus"), "Crusade Active");
  EXPECT_TRUE(tooltip_has("Bonus", "Drop chance x2 (up to 50% per roll)."));
}

TEST_F(StatRows, WeightIsCarriedOverTheMaximumLoad) {
  ASSERT_TRUE(game.formulas.compile_formula("max_load", "str * 5 + level * 2", ""));
  player().strength = 20;
  player().level = 10;
  define_item(50, "Rock").weight = 2500;
  give_item(3, 50);
  EXPECT_EQ(value_of("Weight"), "2/120");
  EXPECT_TRUE(tooltip_has("Weight", "Max load = str * 5 + level * 2"));
  EXPECT_TRUE(tooltip_has("Next Exp", "Next lvl cost = (formula not loaded)"));
}

TEST_F(StatRows, AttributeTooltipsWorkOutTheirNumbers) {
  player().strength = 19;
  EXPECT_TRUE(tooltip_has("Str", "Archery: +1 bow damage per 20 Str  (currently +1)"));
  player().strength = 60;
  EXPECT_TRUE(tooltip_has("Str", "Archery: +1 bow damage per 20 Str  (currently +2)"));
  EXPECT_TRUE(tooltip_has("Str", "Weapons: +0.2% damage per 1 Str  (currently +12.00%)"));
  player().agility = 299;
  // A formula row shows its bracket dimmed, two spaces after the rest.
  EXPECT_TRUE(tooltip_has("Agi", "  Not an Archer yet  (your Agi: 299)"));
  player().agility = 300;
  EXPECT_TRUE(tooltip_has("Agi", "  Eff Str for bow = 720  (+16 bow dmg from Agi)"));
  player().magic = 10;
  player().vitality = 20;
  player().level = 5;
  player().agility = 7;
  player().strength = 8;
  // The HP line names Agility, as its numbers add it.
  EXPECT_TRUE(tooltip_has("HP", "Max HP = 10 + 80 + 20 + 30 = 140"));
  EXPECT_TRUE(tooltip("Nothing").empty());
}

}  // namespace

namespace {

TEST_F(StatRows, TalentRowsAndTheirTooltips) {
  TalentState& talents = game.talent_tree;
  const TalentState saved = talents;
  talents = TalentState{};
  talents.max_chosen = 3;
  EXPECT_EQ(value_of("Talents"), "-");
  EXPECT_TRUE(tooltip_has("Talents", "Choose 3 talents in the Talent Tree (F5 > TALENT TREE)."));
  EXPECT_TRUE(tooltip_has("Talents", "A Reset Talent Ticket lets you change them."));
  talents.chosen_mask = 1u << 4;
  talents.levels[4] = 2;
  talents.free_levels = 2;
  EXPECT_EQ(value_of("Talents"), "Archery");
  EXPECT_TRUE(tooltip_has("Talents", "Archery II - Bows · ranged"));
  EXPECT_TRUE(tooltip_has("Talents", "You can still choose 2 more in the Talent Tree."));
  EXPECT_TRUE(tooltip_has("Talents", "Free levels to spend: 2"));
  EXPECT_TRUE(tooltip("Talent").empty()) << "no class talent, no tooltip";

  game.talent_id = 7;
  game.class_talent.levels[7] = 0;
  EXPECT_EQ(value_of("Talent"), "Archmage I") << "level 0 reads as the first";
  game.class_talent.levels[7] = 4;
  EXPECT_EQ(value_of("Talent"), "Archmage IV");
  EXPECT_TRUE(tooltip_has("Talent", "Archmage IV - Area damage."));
  EXPECT_TRUE(tooltip_has("Talent", "Active: Meteor Storm [Ctrl+B]"));
  EXPECT_TRUE(tooltip_has("Talent", "Passive: Elemental Mastery"));
  game.talent_id = 13;
  EXPECT_EQ(value_of("Talent"), "<none>") << "ids stop at 12";
  game.talent_id = 0;
  game.class_talent.levels[7] = 0;
  talents = saved;
}

TEST(RomanNumerals, OneToFive) {
  EXPECT_EQ(roman_numeral(0), "");
  EXPECT_EQ(roman_numeral(1), "I");
  EXPECT_EQ(roman_numeral(4), "IV");
  EXPECT_EQ(roman_numeral(5), "V");
  EXPECT_EQ(roman_numeral(6), "");
}

}  // namespace
