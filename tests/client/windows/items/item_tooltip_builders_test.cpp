// The tooltip's add operations and requirement builders: what each adds, its
// colours and groups, the strength needed by weight and the weapon speed text.
#include "client/windows/items/item_tooltip.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <type_traits>

#include "client/windows/items/item.h"
#include "client/world/player/player_record.h"

namespace {

// The top byte is alpha, then blue, green and red, so this one is red 220, green 80, blue 80. Read
// in the more usual red-first order it would come out blue.
constexpr TooltipColour kRed = rgba(0xFF5050DCu);
constexpr TooltipColour kWhite = rgba(0xFFFFFFFFu);
constexpr TooltipColour kSpeedGreen = rgba(0xFF00FF00u);

// Alpha takes part too, so two colours that differ only in opacity don't count as the same.
bool same(TooltipColour a, TooltipColour b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

TEST(TooltipColours, NumbersReadAsAlphaBlueGreenRed) {
  // The four bytes all differ, so any two channels swapped by the conversion would show: C8 is
  // 200, A8 is 168, 37 is 55 and FF is 255.
  const TooltipColour c = rgba(0xFF37A8C8u);
  EXPECT_EQ(c.r, 200);
  EXPECT_EQ(c.g, 168);
  EXPECT_EQ(c.b, 55);
  EXPECT_EQ(c.a, 255);
}

// The names another part of the client gives the line and gem entry records
// are the tooltip's own.
TEST(TooltipRecord, AFreshTooltipIsEmptyWithThreeGreyEntries) {
  // Checked while compiling: a second struct with identical fields would still be a different
  // type, and the build would stop here.
  static_assert(std::is_same_v<ItemTooltipLine, TooltipLine>);
  static_assert(std::is_same_v<ItemTooltipExtra, TooltipSocketEntry>);
  const ItemTooltip tip;
  EXPECT_TRUE(tip.lines.empty());
  EXPECT_TRUE(tip.subtitle.empty());
  EXPECT_FALSE(tip.untitled);
  EXPECT_EQ(tip.style, 0);
  EXPECT_EQ(tip.group, 0);
  EXPECT_FALSE(tip.has_sockets);
  // The entries are there from the start, unlike the lines, so an unused one is told by its zero
  // id and empty texts and not by its absence.
  for (const ItemTooltipExtra& e : tip.sockets) {
    EXPECT_EQ(e.item_id, 0);
    EXPECT_EQ(e.level, 0);
    EXPECT_TRUE(e.name.empty());
    EXPECT_TRUE(e.text.empty());
    EXPECT_EQ(e.icon, nullptr);
    EXPECT_EQ(e.frame, 0);
    EXPECT_TRUE(same(e.colour, {180, 180, 180, 255}));
  }
  const ItemTooltipLine line;
  EXPECT_TRUE(same(line.left_colour, {0, 0, 0, 255})) << "opaque black";
  EXPECT_EQ(line.pip_count, 0);
  EXPECT_FALSE(line.separator);
}

// Uses one tooltip throughout, so later checks look at the newest line through back(), and the
// counts depend on the empty adds at the top having left nothing behind.
TEST(TooltipBuilders, PairValueFirstPriceWrappedNoteAndSeparator) {
  ItemTooltip tip;
  tip.add_pair_line("", kWhite, "", kWhite);
  tip.add_line("", kWhite);
  tip.add_value_first_line("", "");
  tip.add_wrapped_line("");
  tip.add_note_line("");
  tip.add_segments_line({});
  EXPECT_TRUE(tip.lines.empty()) << "empty texts add nothing";

  // One non-empty side is enough for a pair line. Only a pair with both sides empty is dropped.
  tip.add_pair_line("", kWhite, "5", kRed);
  ASSERT_EQ(tip.lines.size(), 1u);
  EXPECT_TRUE(tip.lines[0].has_right);
  EXPECT_EQ(tip.lines[0].right, "5");

  // The add operations copy the tooltip's current group into the line they make, so the group has
  // to be set before the add and changing it later leaves earlier lines as they were.
  tip.group = 1;
  tip.add_value_first_line("Crit", "+3");
  // This refers into the vector of lines, so it's good only until the next add, which may move
  // them. The later checks call back() afresh for that reason.
  const TooltipLine& vf = tip.lines.back();
  EXPECT_TRUE(vf.value_first);
  EXPECT_TRUE(same(vf.left_colour, rgba(0xFFB4B4B4u)));
  EXPECT_TRUE(same(vf.right_colour, rgba(0xFF82C882u)));
  EXPECT_EQ(vf.line_group, 1);

  tip.add_price_line("Sell: ", "100");
  EXPECT_TRUE(tip.lines.back().price);
  tip.add_wrapped_line("Long words");
  EXPECT_TRUE(tip.lines.back().wrapped);

  tip.group = 0;
  tip.add_note_line("Adds 7");
  EXPECT_TRUE(tip.lines.back().note_style);
  EXPECT_EQ(tip.lines.back().line_group, 2) << "notes are detailed-only whatever the group";
  EXPECT_TRUE(same(tip.lines.back().left_colour, rgba(0xFF8F8F8Fu)));

  // A separator goes the other way from a note: it's stored with group 0 even while the current
  // group is 2.
  tip.group = 2;
  tip.add_separator();
  EXPECT_TRUE(tip.lines.back().separator);
  EXPECT_EQ(tip.lines.back().line_group, 0);

  // The note and the labelled mark go to whichever line is last, whatever its kind. Here that's
  // the separator just added, so an add placed in between would change the target.
  tip.set_last_line_note("", false);
  EXPECT_TRUE(tip.lines.back().note.empty());
  tip.set_last_line_note("+2", false);
  EXPECT_EQ(tip.lines.back().note, "+2");
  EXPECT_FALSE(tip.lines.back().note_better);
  tip.mark_last_line_labelled();
  EXPECT_TRUE(tip.lines.back().labelled);

  // With no last line to change, both calls leave the tooltip empty; they neither create a line
  // nor read past the start of the vector.
  ItemTooltip none;
  none.mark_last_line_labelled();
  none.set_last_line_note("x", true);
  EXPECT_TRUE(none.lines.empty());
  // The switch picks style 1 for compact or 2 for detailed. Turning compact off therefore doesn't
  // bring back the 0 that a fresh tooltip starts with, which is the classic look.
  none.set_compact(true);
  EXPECT_EQ(none.style, 1);
  none.set_compact(false);
  EXPECT_EQ(none.style, 2);
}

// The current value is held between 0 and the maximum before it's used for both pips and text, so
// 5 of 3 reads (3/3) and -1 of 3 reads (0/3). A maximum of zero or less adds no line.
TEST(TooltipBuilders, RatioLinesClampPipsAndTheirText) {
  const struct {
    int current;
    int maximum;
    bool added;
    int filled;
    int pips;
    const char* right;
  } cases[] = {
      {5, 3, true, 3, 3, " (3/3)"},
      {2, 0, false, 0, 0, ""},
      {2, -4, false, 0, 0, ""},
      {-1, 3, true, 0, 3, " (0/3)"},
      // The text of a large maximum is never cut; the pips stop at a byte.
      {INT_MAX, INT_MAX, true, 255, 255, " (2147483647/2147483647)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.maximum));
    ItemTooltip tip;
    tip.add_ratio_line("Sockets", c.current, c.maximum);
    // A failed ASSERT leaves the whole test, which keeps the index below from reading a line that
    // isn't there.
    ASSERT_EQ(tip.lines.size(), c.added ? 1u : 0u);
    if (!c.added) continue;
    const TooltipLine& line = tip.lines[0];
    EXPECT_EQ(line.pips_filled, c.filled);
    EXPECT_EQ(line.pip_count, c.pips);
    EXPECT_EQ(line.right, c.right);
    EXPECT_TRUE(same(line.left_colour, rgba(0xFF37A8C8u)));
    EXPECT_TRUE(same(line.right_colour, rgba(0xFF37A8C8u)));
    EXPECT_TRUE(same(line.pip_on_colour, rgba(0xFF72C279u)));
    EXPECT_TRUE(same(line.pip_off_colour, rgba(0xFF6A7A80u)));
  }
}

// A requirement of zero or less adds no line. The number turns red only when the player's value is
// known and below it: 29 against 30 is red, an equal 30 is met, and -1 means there's no player to
// compare with, so it stays white.
TEST(TooltipBuilders, RequirementColourAgainstThePlayer) {
  const struct {
    int required;
    int player;
    bool added;
    bool red;
  } cases[] = {
      {0, 10, false, false}, {-3, 10, false, false}, {30, 29, true, true},
      {30, 30, true, false}, {30, -1, true, false},
  };
  for (const auto& c : cases) {
    ItemTooltip tip;
    tip.add_requirement_line("Dex", c.required, c.player);
    ASSERT_EQ(tip.lines.size(), c.added ? 1u : 0u) << c.required;
    if (!c.added) continue;
    EXPECT_EQ(tip.lines[0].left, "Required Dex: ");
    EXPECT_EQ(tip.lines[0].right, std::to_string(c.required));
    EXPECT_TRUE(same(tip.lines[0].right_colour, c.red ? kRed : kWhite)) << c.player;
  }
}

// The required stats are stored as Str, Dex, Int, Mag, Agi, so index 1 is Dex and index 3 is Mag,
// and the lines follow that order. Stats that need nothing leave no gap.
TEST(TooltipBuilders, StatRequirementsInOrderAndWithoutAPlayerWhite) {
  CItem def;
  def.required_stats[1] = 30;
  def.required_stats[3] = 12;
  CPlayer player;
  player.dexterity = 29;
  player.magic = 40;
  ItemTooltip tip;
  tip.add_stat_requirements(&def, 0, &player, {});
  ASSERT_EQ(tip.lines.size(), 2u);
  EXPECT_EQ(tip.lines[0].left, "Required Dex: ");
  EXPECT_TRUE(same(tip.lines[0].right_colour, kRed));
  EXPECT_EQ(tip.lines[1].left, "Required Mag: ");
  EXPECT_TRUE(same(tip.lines[1].right_colour, kWhite));

  // Without a player the same two lines appear, but the Dex that was red above is white because
  // nothing is compared.
  ItemTooltip alone;
  alone.add_stat_requirements(&def, 0, nullptr, {});
  ASSERT_EQ(alone.lines.size(), 2u);
  EXPECT_TRUE(same(alone.lines[0].right_colour, kWhite));

  ItemTooltip nothing;
  nothing.add_stat_requirements(nullptr, 0, &player, {});
  EXPECT_TRUE(nothing.lines.empty());
}

// A requirement is met by the player's own value plus the bonus of the worn
// accessory that raises that stat, and by no other accessory's.
TEST(TooltipBuilders, RequirementsHoldTheOwnValuePlusTheAccessoryBonus) {
  // The order has to match the definition's required stats, since an enumerator is used directly
  // as their index further down.
  enum Stat { kStr, kDex, kInt, kMag, kAgi };
  const struct {
    const char* what;
    Stat stat;
    int own;
    // Place in the accessory bonuses, which has an order of its own: 0 raises strength, 1
    // dexterity, 2 intelligence and 3 magic. Places 4 and 5 raise none of the five required stats,
    // so a bonus of 10 there still leaves 20 or 29 short of 30.
    std::size_t bonus_at;
    int bonus;
    bool red;
  } cases[] = {
      {"dex reached by its pendant", kDex, 29, 1, 1, false},
      {"dex not reached by the strength pendant", kDex, 29, 0, 5, true},
      {"int reached by its pendant", kInt, 20, 2, 10, false},
      {"mag short even with its pendant", kMag, 25, 3, 4, true},
      {"no accessory raises agility", kAgi, 29, 5, 10, true},
      {"strength reached by its pendant", kStr, 20, 0, 10, false},
      {"strength not reached by the vitality one", kStr, 20, 4, 10, true},
      {"the largest value with a bonus", kStr, INT_MAX, 0, 10, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CItem def;
    def.required_stats[static_cast<std::size_t>(c.stat)] = 30;
    // Where each stat sits among the record's six: str, vit, dex, int, mag, agi.
    constexpr std::size_t kOwnAt[] = {0, 2, 3, 4, 5};
    CPlayer player;
    // The player's array has vitality at index 1, which no requirement uses, so everything after
    // strength sits one place further on: Dex is 1 among the requirements but 2 here. Indexing
    // with the enumerator itself would set vitality.
    player.base_stats[kOwnAt[c.stat]] = c.own;
    AccessoryBonuses bonuses{};
    bonuses[c.bonus_at] = c.bonus;
    ItemTooltip tip;
    // Both builders run for each case because they share the work: this one leaves strength out
    // and the next one adds only strength. With a single stat required, the two together must give
    // exactly one line. In the last case the largest int plus 10 must still count as enough and
    // not wrap round to a negative value.
    tip.add_stat_requirements(&def, 0, &player, bonuses);
    tip.add_strength_and_speed(&def, 0, 0, true, &player, bonuses, 0, 0);
    ASSERT_EQ(tip.lines.size(), 1u);
    const TooltipLine& line = tip.lines[0];
    // The strength line is made of segments with the number second, while the other stats are
    // plain pairs with the number on the right, so the colour has to be fetched from a different
    // place.
    const TooltipColour shown = line.segments.empty() ? line.right_colour : line.segments[1].colour;
    EXPECT_TRUE(same(shown, c.red ? kRed : kWhite));
  }
}

// The reduction is a percentage off strength: 50 less 40% is 30, more than 100% stops at 0, and a
// negative one is ignored. The raising effect works only for equip positions 1, 2, 3 and 5, where
// 10 means Str, 11 Dex, 13 Int, 14 Mag and 15 Agi. It lifts the stat to a minimum and doesn't add
// to it, so 20 becomes 35 but 40 stays.
TEST(TooltipBuilders, RequiredStatsLightReductionAndRaisingEffect) {
  const struct {
    int strength;
    int reduction;
    int position;
    int raise_stat;
    int raise_to;
    int str, dex, int_, mag, agi;
  } cases[] = {
      {50, 40, 0, 0, 0, 30, 0, 0, 0, 0},
      {50, 150, 0, 0, 0, 0, 0, 0, 0, 0},
      {50, 0, 0, 0, 0, 50, 0, 0, 0, 0},
      {50, -20, 0, 0, 0, 50, 0, 0, 0, 0},
      {20, 0, 1, 10, 35, 35, 0, 0, 0, 0},
      {20, 0, 5, 11, 35, 20, 35, 0, 0, 0},
      {20, 0, 3, 13, 35, 20, 0, 35, 0, 0},
      {20, 0, 2, 14, 35, 20, 0, 0, 35, 0},
      {20, 0, 2, 15, 35, 20, 0, 0, 0, 35},
      {20, 0, 2, 12, 35, 20, 0, 0, 0, 0},  // not a raised stat
      {20, 0, 4, 10, 35, 20, 0, 0, 0, 0},  // not a raising position
      {40, 0, 1, 10, 35, 40, 0, 0, 0, 0},  // raised to at least
  };
  for (const auto& c : cases) {
    CItem def;
    def.required_stats[0] = c.strength;
    def.equip_position = static_cast<std::uint8_t>(c.position);
    def.effect_value[3] = static_cast<std::int16_t>(c.raise_stat);  // effect value 4
    def.effect_value[4] = static_cast<std::int16_t>(c.raise_to);    // effect value 5
    const RequiredStats r = required_stats(def, c.reduction);
    EXPECT_EQ(r.str, c.str) << c.strength << " " << c.reduction;
    EXPECT_EQ(r.dex, c.dex);
    EXPECT_EQ(r.int_, c.int_);
    EXPECT_EQ(r.mag, c.mag);
    EXPECT_EQ(r.agi, c.agi);
  }
}

// Weight asks for strength from 11000 up, at one point per 1000 rounded up: 11000 needs 11 and
// 11001 needs 12. At 10999 there's no line, though rounding up would also give 11. With a speed of
// 10 the full speed comes at 130 strength, and a primary effect of type 5 takes its value off
// that, 130 - 20 = 110. Once the required strength reaches that point, the text says just full
// speed.
TEST(TooltipBuilders, StrengthByWeightAndTheWeaponSpeed) {
  const struct {
    int required;
    int weight;
    int position;
    int speed;
    int primary_type;
    int primary_value;
    const char* need;  // null: no line
    const char* speed_text;
  } cases[] = {
      {0, 10999, 1, 0, 0, 0, nullptr, nullptr},
      {0, 11000, 1, 0, 0, 0, "11", nullptr},
      {0, 11001, 1, 0, 0, 0, "12", nullptr},
      {130, 0, 8, 10, 0, 0, "130", " (full speed)"},
      {100, 0, 8, 10, 0, 0, "100", " (130 full speed)"},
      {80, 0, 9, 10, 0, 0, "80", " (130 full speed)"},
      {100, 0, 8, 10, 5, 20, "100", " (110 full speed)"},
      {110, 0, 8, 10, 5, 20, "110", " (full speed)"},
      {80, 0, 8, 10, 4, 20, "80", " (130 full speed)"},  // not Agile
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.required) + " " + std::to_string(c.weight));
    CItem def;
    def.required_stats[0] = c.required;
    def.equip_position = static_cast<std::uint8_t>(c.position);
    def.extra_byte_a = static_cast<std::int8_t>(c.speed);
    ItemTooltip tip;
    // No player is passed, so these cases test the texts alone and leave the red or white of the
    // number to the end of the test.
    tip.add_strength_and_speed(&def, 0, c.weight, true, nullptr, {}, c.primary_type,
                               c.primary_value);
    if (c.need == nullptr) {
      EXPECT_TRUE(tip.lines.empty());
      continue;
    }
    ASSERT_EQ(tip.lines.size(), 1u);
    const auto& segments = tip.lines[0].segments;
    // The speed text is a third segment of the same line, present only when there's something to
    // say, so its index can't be read without this check.
    ASSERT_EQ(segments.size(), c.speed_text != nullptr ? 3u : 2u);
    EXPECT_EQ(segments[0].text, "Required Str: ");
    EXPECT_EQ(segments[1].text, c.need);
    if (c.speed_text != nullptr) {
      EXPECT_EQ(segments[2].text, c.speed_text);
      EXPECT_TRUE(same(segments[2].colour, kSpeedGreen));
    }
  }

  // The equip position is left at 0, so this definition gets no speed text and its line has two
  // segments.
  CItem heavy;
  heavy.required_stats[0] = 30;
  CPlayer weak;
  weak.strength = 29;
  ItemTooltip tip;
  // The flag in fourth place suppresses the line even though 30 strength is needed and the player
  // has 29.
  tip.add_strength_and_speed(&heavy, 0, 0, false, &weak, {}, 0, 0);
  EXPECT_TRUE(tip.lines.empty()) << "not shown";
  // The weight alone would ask for 20 strength, yet without a definition nothing is added.
  tip.add_strength_and_speed(nullptr, 0, 20000, true, &weak, {}, 0, 0);
  EXPECT_TRUE(tip.lines.empty()) << "no definition";
  tip.add_strength_and_speed(&heavy, 0, 0, true, &weak, {}, 0, 0);
  ASSERT_EQ(tip.lines.size(), 1u);
  EXPECT_TRUE(same(tip.lines[0].segments[1].colour, kRed));
  // The same tooltip goes on growing, so the red line stays at index 0 and this second one is read
  // at index 1. Exactly 30 is enough.
  weak.strength = 30;
  tip.add_strength_and_speed(&heavy, 0, 0, true, &weak, {}, 0, 0);
  EXPECT_TRUE(same(tip.lines[1].segments[1].colour, kWhite));
}

}  // namespace
