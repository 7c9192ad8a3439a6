// The character window's statistics as the player reads them: the rows built
// from the player's numbers, and the tooltips of statistics and attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/character/stat_rows.h"
#include "client/windows/items/item_tooltip.h"
#include "client/windows/talents/class_talent_text.h"
#include "client/windows/titles/title_state.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/character/character_window_fixture.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_text.h"

namespace {

// Checks the statistic rows and their tooltips, first by calling the builders on a game state set
// by hand, then by reading what the open character window drew. The builders run anew at each
// lookup, so a changed number shows without a refresh. In the drawn tests a recording text object
// stands for the screen: a frame is drawn, and rows and tooltip lines are found again by their
// text and position. Talent and title state is put back after use, so that one test does not
// colour the next.
class StatRows : public qm::test::ItemNoticeFixture {
 protected:
  std::string value_of(const std::string& label) {
    for (const CharacterStatRow& row : build_character_stat_rows(game)) {
      if (row.label == label) return row.value;
    }
    return "<none>";
  }
  // A key the builder refuses gives an empty list, which is how the tests see that there is no
  // tooltip.
  std::vector<std::string> tooltip(const std::string& key) {
    ItemTooltip tip;
    std::vector<std::string> out;
    if (!build_stat_tooltip(game, key, tip)) return out;
    for (const TooltipLine& line : tip.lines) out.push_back(line.text());
    return out;
  }
  // Compares whole lines, leading spaces included, so a part of a line does not count as a match.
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
  // Each case sets the three numbers afresh, so the cases do not depend on their order. Reputation
  // -7 is checked twice: it reads 0 on its own row and 7 under Corruption.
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
  // With strength 20 and level 10 this gives 20 * 5 + 10 * 2 = 120, the figure after the slash.
  ASSERT_TRUE(game.formulas.compile_formula("max_load", "str * 5 + level * 2", ""));
  player().strength = 20;
  player().level = 10;
  define_item(50, "Rock").weight = 2500;
  give_item(3, 50);
  // The rock's 2500 is shown as 2: the row counts in thousands and drops the rest.
  EXPECT_EQ(value_of("Weight"), "2/120");
  EXPECT_TRUE(tooltip_has("Weight", "Max load = str * 5 + level * 2"));
  // The test compiles max_load alone, so this tooltip falls back to its placeholder instead of
  // showing a formula.
  EXPECT_TRUE(tooltip_has("Next Exp", "Next lvl cost = (formula not loaded)"));
}

TEST_F(StatRows, AttributeTooltipsWorkOutTheirNumbers) {
  player().strength = 19;
  EXPECT_TRUE(tooltip_has("Str", "Archery: +1 bow damage per 20 Str  (currently +1)"));
  player().strength = 60;
  EXPECT_TRUE(tooltip_has("Str", "Archery: +1 bow damage per 20 Str  (currently +2)"));
  // 60 * 0.2% = 12%, printed with two decimals.
  EXPECT_TRUE(tooltip_has("Str", "Weapons: +0.2% damage per 1 Str  (currently +12.00%)"));
  player().agility = 299;
  // A formula row shows its bracket dimmed, two spaces after the rest.
  EXPECT_TRUE(tooltip_has("Agi", "  Not an Archer yet  (your Agi: 299)"));
  // One point more than the 299 before: the archer line changes exactly at 300.
  player().agility = 300;
  EXPECT_TRUE(tooltip_has("Agi", "  Eff Str for bow = 720  (+16 bow dmg from Agi)"));
  player().magic = 10;
  player().vitality = 20;
  player().level = 5;
  // Agility comes down from 300 because it is part of the HP sum checked below.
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
  // A copy, written back at the end of the test. The checks between are EXPECT, which go on after
  // a failure; an ASSERT would return early and leave the changed state behind.
  const TalentState saved = talents;
  talents = TalentState{};
  talents.max_chosen = 3;
  EXPECT_EQ(value_of("Talents"), "-");
  EXPECT_TRUE(tooltip_has("Talents", "Choose 3 talents in the Talent Tree (F5 > TALENT TREE)."));
  EXPECT_TRUE(tooltip_has("Talents", "A Reset Talent Ticket lets you change them."));
  // The bit number is also the index into levels, so bit 4 goes with levels[4]. One of three
  // talents is then chosen, which leaves the 2 the tooltip offers. The row shows the bare name,
  // and the level appears in the tooltip.
  talents.chosen_mask = 1u << 4;
  talents.levels[4] = 2;
  talents.free_levels = 2;
  EXPECT_EQ(value_of("Talents"), "Archery");
  EXPECT_TRUE(tooltip_has("Talents", "Archery II - Bows · ranged"));
  EXPECT_TRUE(tooltip_has("Talents", "You can still choose 2 more in the Talent Tree."));
  EXPECT_TRUE(tooltip_has("Talents", "Free levels to spend: 2"));
  EXPECT_TRUE(tooltip("Talent").empty()) << "no class talent, no tooltip";

  game.talent_id = 7;
  // The talent's id picks its entry in class_talent.levels. A stored 0 still reads as I, so the
  // row does not show a name without a numeral.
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
  // Outside 1 to 5 the numeral is an empty string; 0 and 6 are the nearest values on either side.
  EXPECT_EQ(roman_numeral(0), "");
  EXPECT_EQ(roman_numeral(1), "I");
  EXPECT_EQ(roman_numeral(4), "IV");
  EXPECT_EQ(roman_numeral(5), "V");
  EXPECT_EQ(roman_numeral(6), "");
}

// The class talent's tooltip as the open character window draws it when the
// player points at the "Talent" row.
class ClassTalentTooltip : public qm::test::CharacterWindow {
 protected:
  ClassTalentTooltip() {
    game.talent_id = 1;
    game.class_talent.levels[1] = 2;
    dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr);
  }
  ~ClassTalentTooltip() override {
    game.talent_id = 0;
    game.class_talent = ClassTalentState{};
  }
  // One frame of the game screen's windows with the mouse at (mx, my).
  void frame_at(int mx, int my) {
    // Forgets the frame before, so that the lookups afterwards see this frame's texts and no older
    // ones.
    text.clear();
    input()->begin_frame();
    input()->feed_mouse_position(mx, my);
    RenderPassCalls(*on_game).call(RenderCall::kWindowsDraw);
  }
  // The texts drawn below the row's own label: the tooltip's, in order.
  std::vector<std::string> tooltip_texts(const qm::test::RecordedText& row) {
    std::vector<std::string> out;
    bool in_tooltip = false;
    for (const auto& d : text.texts()) {
      // The tooltip repeats "Talent" as its heading, and a different y tells that from the row's
      // label. Once the heading is met the flag stays set and each later text is taken, so this
      // relies on the tooltip being drawn after the rest.
      in_tooltip = in_tooltip || (d.text == "Talent" && d.y != row.y);
      if (in_tooltip) out.push_back(d.text);
    }
    return out;
  }
  qm::test::RecordingText text;
};

// The statistics list as the open character window draws it: every value
// keeps to the room its label leaves in the 140-pixel row.
class StatRowsDrawn : public qm::test::CharacterWindow {
 protected:
  StatRowsDrawn() { dialogs().enable_dialog(DialogBox_Character::kId, 0, 0, 0, nullptr); }
  ~StatRowsDrawn() override {
    game.titles = TitleState{};
    game.talent_tree = TalentState{};
  }
  qm::test::RecordingText text;
};

TEST_F(StatRowsDrawn, LongValuesNeverCoverTheirLabels) {
  // 6 pixels a byte: "Skeleton Slayer Lv.3" is 120 wide beside "Title" (30),
  // three talents far wider still; short values stay whole.
  game.titles.active_kind = 1;
  // High enough to give the title row its long text. 20 characters at 6 px are 120, and with the
  // 30 px label that is 150, more than the row's 140.
  game.titles.counters[1] = 1000000;
  game.talent_tree.max_chosen = 3;
  game.talent_tree.chosen_mask = (1u << 4) | (1u << 5) | (1u << 6);
  const int left = sheet().x + 210;
  const int width = text.truetype_char_width;
  std::vector<std::string> seen;
  // The list at its top and scrolled to its end, where the title row is.
  for (int scroll : {0, 100000}) {
    // 100000 is far beyond the list's length, so the second pass shows its last rows.
    sheet().stats_scroll = scroll;
    text.clear();
    frame();
    for (const CharacterStatRow& row : build_character_stat_rows(game)) {
      const qm::test::RecordedText* label = nullptr;
      const qm::test::RecordedText* value = nullptr;
      for (const auto& d : text.texts()) {
        // The same word may be drawn elsewhere in the window, so the label must also start at the
        // list's left edge. Its value is then the first 140 px wide text on the same line.
        if (label == nullptr && d.text == row.label && d.x == left) label = &d;
        if (label != nullptr && value == nullptr && d.w == 140 && d.y == label->y) value = &d;
      }
      // Rows scrolled out of view are not drawn and are passed over. The checks on seen after the
      // loops keep the test from passing with nothing measured.
      if (label == nullptr || value == nullptr) continue;
      seen.push_back(row.label);
      const int label_right = left + width * static_cast<int>(row.label.size());
      // The value is aligned to the right of its box, so its first glyph starts at the box's right
      // edge less the text's width.
      const int value_left = value->x + value->w - width * static_cast<int>(value->text.size());
      EXPECT_GE(value_left, label_right + 6) << row.label << ": " << value->text;
      // For "Title" this is 140 - 6 - 30 = 104 px, room for 17 characters of 6 px. Longer values
      // have to be shortened, while those that fit must be unchanged.
      const int room = 140 - 6 - width * static_cast<int>(row.label.size());
      if (width * static_cast<int>(row.value.size()) <= room) {
        EXPECT_EQ(value->text, row.value) << "a value that fits is drawn whole";
      }
    }
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Title"), seen.end()) << "the title row is drawn";
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Talents"), seen.end());
  EXPECT_GE(seen.size(), 10u);
}

TEST_F(ClassTalentTooltip, ShowsBothAbilitiesWithTheirDescriptionsSentenceBySentence) {
  frame_at(0, 0);
  const qm::test::RecordedText* found = text.last("Talent");
  ASSERT_NE(found, nullptr) << "the row of the class talent";
  // A copy, because found points into the recorder's list, which the next frame_at clears.
  const qm::test::RecordedText row = *found;
  EXPECT_TRUE(tooltip_texts(row).empty()) << "nothing pointed at";
  const qm::shared::render::RgbaColor grey{180, 180, 180, 255};
  const qm::shared::render::RgbaColor gold{220, 200, 110, 255};
  const qm::shared::render::RgbaColor green{130, 200, 130, 255};
  const struct {
    const char* text;
    qm::shared::render::RgbaColor colour;
  } wanted[] = {
      {"Talent", {0, 255, 50, 255}},
      {"Berserker II - Melee damage.", grey},
      {"Active: Blood Frenzy [Ctrl+B]", gold},
      {"  For 13 s you gain +25% attack and can't be knocked back.", grey},
      {"  Drains 1% of your max HP per second (never kills you).", grey},
      {"Passive: Bloodlust", green},
      {"  Each monster you kill grants 1 stack (max 10; lost after 10 s without a kill).", green},
      {"  Each stack gives +1.25% attack.", green},
  };
  frame_at(row.x + 4, row.y + 4);
  const std::vector<std::string> drawn = tooltip_texts(row);
  // A stop here on a different count keeps the loop below from reading past the end of either
  // list.
  ASSERT_EQ(drawn.size(), std::size(wanted));
  // The colours are the lines' own; the tooltip's look tints them when drawn.
  ItemTooltip tip;
  // Built a second time for its colours, since the drawn text was tinted. Words are compared in
  // both, colours in this one.
  ASSERT_TRUE(build_stat_tooltip(game, "Talent", tip));
  ASSERT_EQ(tip.lines.size(), std::size(wanted));
  for (std::size_t i = 0; i < std::size(wanted); ++i) {
    EXPECT_EQ(drawn[i], wanted[i].text) << i;
    EXPECT_EQ(tip.lines[i].text(), wanted[i].text) << i;
    const auto& c = tip.lines[i].left_colour;
    const auto& w = wanted[i].colour;
    EXPECT_TRUE(c.r == w.r && c.g == w.g && c.b == w.b && c.a == w.a) << wanted[i].text;
  }

  game.class_talent.dormant = 1;
  frame_at(row.x + 4, row.y + 4);
  const std::vector<std::string> dormant = tooltip_texts(row);
  // The dormant notice is one line added at the end; the eight lines before it still count.
  ASSERT_EQ(dormant.size(), std::size(wanted) + 1);
  EXPECT_EQ(dormant.back(), "Dormant: it does not match your current class.");
}

}  // namespace
