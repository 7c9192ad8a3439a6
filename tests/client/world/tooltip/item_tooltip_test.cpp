// Item tooltips as line lists: what each block appends for given items.
#include <gtest/gtest.h>

#include "client/base/static_reset.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/windows/items/gem_table.h"
#include "client/world/tooltip/item_tooltip_values.h"
#include "tests/client/world/tooltip/item_tooltip_fixture.h"

namespace {

using qm::test::has_text;
using qm::test::line_labelled;
using qm::test::second_colour;
using qm::test::second_text;
using qm::test::texts;
using qm::test::TooltipWorld;

// Checks the item tooltip block by block, along with the value functions behind it. Many tests set
// up a TooltipWorld, build a tooltip and look lines up by label, comparing text, colour, group and
// comparison note; others call the price, timing, parsing and formatting functions directly with
// rows of inputs. Comparison notes need the details flag and an equipped counterpart, so those
// tests equip an item before they build. The sell price rates and the input object are shared by
// the process, and the tests that change them reset them before they end.
constexpr TooltipColour kGreen{0, 255, 50, 255};
constexpr TooltipColour kWarning{255, 90, 78, 255};

bool same(TooltipColour a, TooltipColour b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The six effect values form two triples. As dice, {2, 5, 1} gives 2 + 1 to 2 * 5 + 1, so 3-11;
// with damage_mode 1 the first two numbers are plain bounds, so the same triple gives 3-6. Two
// single numbers are joined by " - ", a pair with a range in it by " / ". A zero or equal second
// triple leaves one value and no size line, and class 7 shows its third value, 12, alone.
TEST(ItemTooltipWeapon, DamageRangesAndTheSizeLine) {
  const struct {
    const char* name;
    std::array<std::int16_t, 6> e;
    std::uint8_t fixed;
    std::uint8_t weapon_class;
    const char* label;
    const char* text;
    bool size_line;
  } cases[] = {
      {"dice only", {2, 5, 1, 0, 0, 0}, 0, 1, "Damage: ", "3-11", false},
      {"two single numbers", {5, 5, 0, 7, 7, 0}, 1, 1, "Damage: ", "5 - 7", true},
      {"two ranges", {2, 5, 1, 3, 5, 1}, 0, 1, "Damage: ", "3-11 / 4-16", true},
      {"fixed single and range", {5, 5, 0, 2, 5, 1}, 1, 1, "Damage: ", "5 / 3-6", true},
      {"dice single and range", {1, 1, 4, 2, 5, 1}, 0, 1, "Damage: ", "5 / 3-11", true},
      {"large equals small", {2, 5, 1, 2, 5, 1}, 0, 1, "Damage: ", "3-11", false},
      {"magic weapon", {2, 5, 12, 9, 9, 9}, 0, 7, "Magic Damage: ", "12", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TooltipWorld w;
    CItem& d = w.define(100, 8);
    d.effect_value = c.e;
    d.damage_mode = c.fixed;
    d.item_kind = c.weapon_class;
    const ItemTooltip tip = w.build(w.carry(0, 100));
    const TooltipLine* damage = line_labelled(tip, c.label);
    ASSERT_NE(damage, nullptr);
    EXPECT_EQ(second_text(damage), c.text);
    EXPECT_TRUE(damage->labelled);
    EXPECT_EQ(damage->line_group, 0);
    EXPECT_EQ(has_text(tip, "Small/Medium - Large"), c.size_line);
  }
}

// The id can override the class: class 7 gives 1 tile with a critical range of 2 for id 100, but 4
// tiles and no critical part for id 945. Class 8 depends on long_range instead, with 8 tiles when
// it is set and 6 when it is not.
TEST(ItemTooltipWeapon, RangeBySpeedClassAndId) {
  const struct {
    int id;
    std::uint8_t weapon_class;
    std::uint8_t long_reach;
    const char* text;
  } cases[] = {
      {100, 1, 0, "1 tile"},        {100, 4, 0, "1 tile (4 critical)"},
      {845, 3, 0, "4 tiles (5 critical)"}, {945, 7, 0, "4 tiles"},
      {100, 7, 0, "1 tile (2 critical)"},  {100, 8, 1, "8 tiles"},
      {100, 8, 0, "6 tiles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TooltipWorld w;
    CItem& d = w.define(c.id, 9);
    d.item_kind = c.weapon_class;
    d.long_range = c.long_reach;
    const ItemTooltip tip = w.build(w.carry(0, c.id));
    const TooltipLine* range = line_labelled(tip, "Range: ");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(second_text(range), c.text);
    EXPECT_EQ(range->line_group, 2);
  }
}

// The time is 624 ms plus 96 ms for each speed step left. Strength takes off one step per 13
// points, so a speed of 10 with 26 strength leaves 8 steps, which is 1.392 s.
TEST(ItemTooltipWeapon, AttackTimeFollowsSpeedStrengthAndAgileAttribute) {
  TooltipWorld w;
  CItem& d = w.define(100, 8);
  d.extra_byte_a = 10;
  w.player->strength = 26;  // two steps faster
  CItem& item = w.carry(0, 100);
  EXPECT_DOUBLE_EQ(weapon_attack_time(w.game, d, &item), (8 * 96 + 624) / 1000.0);
  // Attribute 5 with the value 13 takes off one more step, from 8 to 7, giving 1.296 s.
  item.attribute_bytes[1] = 5;
  item.attribute_bytes[2] = 13;
  EXPECT_DOUBLE_EQ(weapon_attack_time(w.game, d, &item), (7 * 96 + 624) / 1000.0);
  // The bonus joins the player's own strength before the division: 26 + 13 = 39 gives three steps,
  // and 10 - 3 - 1 leaves 6.
  w.game.accessory_bonuses[0] = 13;  // the worn strength accessory's bonus
  EXPECT_DOUBLE_EQ(weapon_attack_time(w.game, d, &item), (6 * 96 + 624) / 1000.0);
  w.player->strength = 500;  // never below the base time
  EXPECT_DOUBLE_EQ(weapon_attack_time(w.game, d, &item), 0.624);
  EXPECT_EQ(second_text(line_labelled(w.build(item), "Attack speed: ")), "0.62 s");
}

// Differences in seconds are rounded to hundredths, so 0.004 vanishes and 0.005 becomes 0.01, and
// a smaller time is the better one. Numeric values favour the larger side and keep one decimal,
// which is why 10 against 10.04 gives no note. The percent flag only changes the unit.
TEST(ItemTooltipComparison, RoundingSignsAndUnits) {
  const struct {
    double value;
    double other;
    bool percent;
    bool numeric;
    const char* text;  // "" for no comparison
    bool better;
  } cases[] = {
      {0.004, 0.0, false, false, "", false},
      {0.005, 0.0, false, false, "+0.01 s", false},
      {0.624, 0.629, false, false, "-0.01 s", true},
      {12, 10, false, true, "+2", true},
      {12.5, 10, false, true, "+2.5", true},
      {10, 12, true, true, "-2%", false},
      {10, 10.04, false, true, "", false},
      {7, 7, true, true, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " vs " + std::to_string(c.other));
    ItemTooltip tip;
    // The comparison is written to the tooltip's last line, so a line has to be there before the
    // call.
    tip.add_line("x", kGreen);
    append_comparison(tip, c.value, c.other, c.percent, c.numeric);
    EXPECT_EQ(tip.lines.back().note, c.text);
    // Without a note there is no direction to judge, so note_better is compared only where a note
    // is expected.
    if (*c.text != '\0') {
      EXPECT_EQ(tip.lines.back().note_better, c.better);
    }
  }
}

// Positions 2 and 13 answer for each other, and so do 8 and 9 when the weapon classes agree. The
// lookup returns the worn instance and hands its definition back through the last argument, which
// the misses checked here set to null instead of leaving the previous answer in it.
TEST(ItemTooltipCounterpart, SlotPairsSelfAndWeaponClass) {
  TooltipWorld w;
  w.define(200, 2);
  w.define(201, 13);
  CItem& body = w.carry(0, 200);
  CItem& full = w.carry(1, 201);
  const CItem* other_def = nullptr;

  w.equip(13, 1);  // slot 2 empty: the full-body item answers
  EXPECT_EQ(w.game.find_equipped_counterpart(body, *w.game.get_item_config(200), other_def), &full);
  EXPECT_EQ(other_def, w.game.get_item_config(201));

  // Position 13 is emptied first because full is the hovered item in the next lookup and must not
  // count as worn at the same time.
  w.equip(13, -1);
  w.equip(2, 0);  // the reverse: the body item answers a full-body item
  EXPECT_EQ(w.game.find_equipped_counterpart(full, *w.game.get_item_config(201), other_def), &body);

  // Hovering the equipped item itself compares with nothing.
  EXPECT_EQ(w.game.find_equipped_counterpart(body, *w.game.get_item_config(200), other_def),
            nullptr);
  EXPECT_EQ(other_def, nullptr);

  // Weapons of another class are not compared.
  CItem& sword = w.define(300, 8);
  sword.item_kind = 1;
  CItem& bow = w.define(301, 9);
  bow.item_kind = 8;
  CItem& held = w.carry(5, 301);
  CItem& hovered = w.carry(6, 300);
  w.equip(9, 5);
  EXPECT_EQ(w.game.find_equipped_counterpart(hovered, sword, other_def), nullptr);
  EXPECT_EQ(other_def, nullptr);
  // sword and bow are references into the item table, so a changed class is seen by the next
  // lookup without equipping anything again.
  bow.item_kind = 1;
  EXPECT_EQ(w.game.find_equipped_counterpart(hovered, sword, other_def), &held);

  // An equipped index outside the inventory is no counterpart.
  w.equip(8, 50);
  // 32767 is the largest index a 16-bit entry can hold, so it passes through equip's cast
  // unchanged and the lookup itself has to refuse it.
  w.equip(9, 32767);
  EXPECT_EQ(w.game.find_equipped_counterpart(hovered, sword, other_def), nullptr);
}

// Damage is compared by the middle of the range: 3-11 gives 7 and 3-7 gives 5, hence +2. The worn
// item stays the same in all three builds. The note disappears without details, and also when the
// hovered item is the worn one, because it has no counterpart then.
TEST(ItemTooltipCounterpart, ComparisonsOnlyWithDetailsAndAnotherItem) {
  TooltipWorld w;
  CItem& d = w.define(100, 8);
  d.effect_value = {2, 5, 1, 0, 0, 0};  // average 7
  CItem& e = w.define(101, 8);
  e.effect_value = {2, 3, 1, 0, 0, 0};  // average 5
  w.carry(0, 101);
  w.equip(8, 0);
  CItem& hovered = w.carry(1, 100);
  // The tooltip is a temporary that lives to the end of this expression, long enough for the note
  // to be compared. A line pointer kept for a later statement would dangle.
  EXPECT_EQ(line_labelled(w.build(hovered, true), "Damage: ")->note, "+2");
  EXPECT_EQ(line_labelled(w.build(hovered, false), "Damage: ")->note, "");
  EXPECT_EQ(line_labelled(w.build(*w.player->inventory[0], true), "Damage: ")->note, "");
}

// The first two effect values carry the ratio and the absorption. The hovered record has 12 and 4
// against the worn 10 and 6, so the notes read +2% and -2%.
TEST(ItemTooltipDefense, RatioAbsorptionAndTheirComparisons) {
  TooltipWorld w;
  CItem& d = w.define(200, 2);
  d.effect_value[0] = 12;
  d.effect_value[1] = 4;
  CItem& worn = w.define(201, 2);
  worn.effect_value[0] = 10;
  worn.effect_value[1] = 6;
  w.carry(0, 201);
  w.equip(2, 0);
  const ItemTooltip tip = w.build(w.carry(1, 200), true);
  const TooltipLine* ratio = line_labelled(tip, "Defense Ratio: ");
  ASSERT_NE(ratio, nullptr);
  EXPECT_EQ(second_text(ratio), "+12%");
  EXPECT_EQ(ratio->note, "+2%");
  // The absorption amount is part of the matched text, so the lookup includes the 4 and no second
  // part is read.
  const TooltipLine* absorb = line_labelled(tip, "Physical Absorption 4");
  ASSERT_NE(absorb, nullptr);
  EXPECT_EQ(absorb->line_group, 2);
  EXPECT_EQ(absorb->note, "-2%");
}

// A price starts as base price times ratio, so 1000 gives 100. It is reduced to the share of
// durability left, halved where there is no town, multiplied by the count and held between 1 and
// 1,000,000. Status 1 marks items refused by id or by the special word 3 or 4, status 2 marks
// worn-out ones, and both go with a price of 0.
TEST(ItemTooltipSellPrice, RulesByIdKindDurabilityTownAndCap) {
  const struct {
    const char* name;
    int id;
    std::int16_t special;
    const char* item_name;
    std::int64_t price;
    int max_durability;
    int durability;
    bool no_town;
    std::int64_t count;
    std::uint8_t status;
    std::int64_t expect;
  } cases[] = {
      {"unsellable 90", 90, 0, "", 1000, 0, 0, false, 1, 1, 0},
      {"unsellable 970", 970, 0, "", 1000, 0, 0, false, 1, 1, 0},
      {"unsellable 1110", 1110, 0, "", 1000, 0, 0, false, 1, 1, 0},
      {"unsellable 4998", 4998, 0, "", 1000, 0, 0, false, 1, 1, 0},
      {"fragile", 100, 3, "", 1000, 0, 0, false, 1, 1, 0},
      {"shielded", 100, 4, "", 1000, 0, 0, false, 1, 1, 0},
      {"worn out", 100, 0, "", 1000, 100, 0, false, 1, 2, 0},
      {"no durability", 100, 0, "", 1000, 0, 0, false, 1, 0, 100},
      {"no town halves", 100, 0, "", 1000, 0, 0, true, 1, 0, 50},
      {"no town odd rounds down", 100, 0, "", 1010, 0, 0, true, 1, 0, 50},
      {"never below one", 100, 0, "", 1, 0, 0, true, 1, 0, 1},
      {"price 0 counts as 1", 100, 0, "", 0, 0, 0, false, 1, 0, 1},
      {"capped", 100, 0, "", 20000000, 0, 0, false, 1, 0, 1000000},
      {"count", 100, 0, "", 1000, 0, 0, false, 7, 0, 700},
      {"durability share", 100, 0, "", 1000, 100, 50, false, 1, 0, 50},
      {"gold pocket", 100, 0, "SmallGoldPocket", 1000, 0, 0, true, 3, 0, 3000},
      {"price-1 id", 706, 0, "", 50000, 0, 0, false, 1, 0, 1},
      {"price-1 id 914", 914, 0, "", 50000, 100, 100, false, 1, 0, 1},
  };
  // A maximum durability of 0 means the item does not wear, so the "no durability" row sells at
  // the full 100 and is not taken for worn out. With 50 of 100 left the price is 50.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CItem item;
    item.id = static_cast<std::int16_t>(c.id);
    item.attribute_words[0] = c.special;
    item.name = c.item_name;
    // Ratio and cap are passed in directly, so these rows do not depend on the shared rates. The
    // gold pocket is recognised by its name and skips both the ratio and the halving, 3 * 1000 =
    // 3000, while ids 706 and 914 bring 1 despite a base price of 50000.
    const SellPrice s = compute_sell_price(item, c.price, c.max_durability, c.durability,
                                           c.no_town, c.count, 0.1f, 10.0f);
    EXPECT_EQ(s.status, c.status);
    EXPECT_EQ(s.price, c.expect);
  }
}

TEST(ItemTooltipSellPrice, AttributeBonusesAndTheirCap) {
  const struct {
    std::int64_t value;
    int multiplier;
    int level;
    std::int64_t expect;
  } bonus[] = {{50, 4, 7, 400}, {50, 4, 14, 200}, {10, 6, 1, 66}, {10, 2, 0, 20}, {0, 20, 13, 0}};
  // The bonus is value times multiplier, raised by a percentage for the level: 50 * 4 = 200
  // doubles to 400 at level 7, and 10 * 6 = 60 gains 10 % at level 1. Level 14 adds no percentage,
  // so 200 stays 200.
  for (const auto& b : bonus) {
    EXPECT_EQ(attribute_price_bonus(b.value, b.multiplier, b.level), b.expect);
  }
  // A third of each bonus, rounded down, is taken off again when it joins the price: 400 / 3 = 133
  // for the first and 300 / 3 = 100 for the second. The cap is a multiple of the price before
  // bonuses, here 10 * 50 = 500.
  CItem item;
  item.id = 100;
  item.attribute_bytes[1] = 1;  // multiplier 4
  item.attribute_bytes[2] = 7;      // +100 %
  // v = 50, o = 400, t = 50 + 400 - 133 = 317, under the cap of 500.
  EXPECT_EQ(compute_sell_price(item, 1000, 100, 50, false, 1, 0.1f, 10.0f).price, 317);
  // A cap of 2 allows at most 100.
  EXPECT_EQ(compute_sell_price(item, 1000, 100, 50, false, 1, 0.1f, 2.0f).price, 100);
  item.attribute_bytes[3] = 9;  // multiplier 6
  item.attribute_bytes[4] = 0;      // r = 300: t = 317 + 300 - 100
  // A cap of 0 means no limit: 517 is more than the 500 a cap of 10 would allow.
  EXPECT_EQ(compute_sell_price(item, 1000, 100, 50, false, 1, 0.1f, 0.0f).price, 517);
}

// The count used for the weight is held between 1 and 1,000,000. For 5,000,000 items that gives
// 1,000,000 * 500 / 1000 = 500000.0, while the price meets its own limit of 1,000,000. At
// "NONE_TOWN" one item brings 50 instead of 100, so three bring 150.
TEST(ItemTooltipSellPrice, LinesForCountsTownAndStatus) {
  const struct {
    const char* name;
    std::uint64_t count;
    const char* location;
    std::uint16_t max_durability;
    std::uint16_t durability;
    const char* price;
    const char* weight;
  } cases[] = {
      {"count 0 counts as one", 0, "town", 0, 0, "100", "0.5"},
      {"count over a million", 5000000, "town", 0, 0, "1,000,000", "500000.0"},
      {"no town", 3, "NONE_TOWN", 0, 0, "150", "1.5"},
      {"worn out", 1, "town", 100, 0, "Cannot be sold", "0.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TooltipWorld w;
    CItem& d = w.define(100);
    d.stackable = 1;
    d.price = 1000;
    d.weight = 500;
    d.max_durability = c.max_durability;
    CItem& item = w.carry(0, 100);
    item.count = c.count;
    item.durability = c.durability;
    w.game.location_key = c.location;
    const ItemTooltip tip = w.build(item);
    const TooltipLine* price = line_labelled(tip, "Sell price: ");
    ASSERT_NE(price, nullptr);
    EXPECT_EQ(second_text(price), c.price);
    EXPECT_EQ(price->line_group, 2);
    if (std::string(c.price) == "Cannot be sold") {
      EXPECT_TRUE(same(second_colour(price), kWarning));
    }
    EXPECT_EQ(second_text(line_labelled(tip, "Weight: ")), c.weight);
  }
}

// The rates are shared by the whole process and used by built tooltips. The reset shows that the
// defaults return, and it also keeps 0.5 and 3.0 out of tests that expect a price of 100 for a
// base of 1000.
TEST(ItemTooltipSellPrice, ServerRatesReplaceTheDefaultsUntilReset) {
  set_sell_price_rates(0.5f, 3.0f);
  EXPECT_FLOAT_EQ(sell_price_ratio(), 0.5f);
  EXPECT_FLOAT_EQ(sell_price_cap(), 3.0f);
  qm::shared::reset_process_statics();
  EXPECT_FLOAT_EQ(sell_price_ratio(), 0.1f);
  EXPECT_FLOAT_EQ(sell_price_cap(), 10.0f);
}

// An item at position 15 shows its durability as a clock, where 125 seconds read 02:05, and the
// usual durability line is left out.
TEST(ItemTooltipLowerLines, TorchDurabilityUsagesAndTotals) {
  TooltipWorld w;
  w.define(700, 15);
  CItem& torch = w.carry(0, 700);
  torch.durability = 125;
  ItemTooltip tip = w.build(torch);
  EXPECT_EQ(second_text(line_labelled(tip, "Time left: ")), "02:05");
  EXPECT_EQ(line_labelled(tip, "Durability: "), nullptr);

  CItem& helm = w.define(701, 1);
  helm.max_durability = 100;
  CItem& worn = w.carry(1, 701);
  worn.durability = 50;
  w.name_texts[&worn].text = "Helm";
  // The percentage in this name line raises the maximum, 100 plus 20 % is 120, and its text is
  // repeated in brackets behind the numbers.
  w.name_texts[&worn].lines.push_back({"", "+20%", 4, 0, 0});
  tip = w.build(worn);
  const TooltipLine* dur = line_labelled(tip, "Durability: ");
  ASSERT_NE(dur, nullptr);
  EXPECT_EQ(dur->text(), "Durability: 50 / 120 (+20%)");
  EXPECT_EQ(dur->line_group, 2);
  w.name_texts[&worn].lines.back().value = "+x";  // unparsable: 0 %
  // The maximum falls back to 100, yet the text is still printed as it was given.
  EXPECT_EQ(line_labelled(w.build(worn), "Durability: ")->text(), "Durability: 50 / 100 (+x)");
  w.name_texts[&worn].lines.back().value = "+99999999999%";  // does not fit: 0 %
  EXPECT_EQ(line_labelled(w.build(worn), "Durability: ")->text(),
            "Durability: 50 / 100 (+99999999999%)");

  CItem& scroll = w.define(702);
  scroll.effect_type = 26;
  scroll.max_durability = 5;
  scroll.stackable = 1;
  // Two slots now hold this id, one with the count of 1 that carry sets and one with 4, and the
  // two total lines read 2 and 5. Their labels differ only by a space before the colon, so the
  // exact spelling matters in both checks.
  w.carry(2, 702).durability = 3;
  w.carry(3, 702).count = 4;
  tip = w.build(*w.player->inventory[2]);
  EXPECT_EQ(second_text(line_labelled(tip, "Usages: ")), "3 / 5");
  EXPECT_TRUE(has_text(tip, "Total : 2"));
  EXPECT_EQ(second_text(line_labelled(tip, "Total: ")), "5");
}

TEST(ItemTooltipTables, ElementSplitJewelleryAndFoodRows) {
  TooltipWorld w;
  // The record sets no effect, so the split and damage lines below follow from the id.
  w.define(6003, 8);
  ItemTooltip tip = w.build(w.carry(0, 6003));
  ASSERT_NE(line_labelled(tip, "Splits Fire and Earth Damage 25/75"), nullptr);
  EXPECT_TRUE(same(line_labelled(tip, "Splits Fire and Earth Damage 25/75")->left_colour, kGreen));
  EXPECT_TRUE(has_text(tip, "+15% Damage"));

  const struct {
    std::int16_t attribute;
    std::int16_t value;
    const char* label;
    const char* shown;
    const char* note;
  } rows[] = {
      {9, 15, "Fire Absorption", "+15%", "Reduces Fire-element damage by 15%."},
      {3, 7, "Physical Damage", "+7", "Final melee damage = base + 7."},
      {5, 3, "Lucky Survival", "", "Small chance to survive a fatal blow with 1 HP."},
      {13, 5, nullptr, nullptr, nullptr},
  };
  // Effect type 14 takes the attribute from the first value and the amount from the second.
  // Attribute 13 has no row, so no line that puts its value first may appear. Attribute 5 has a
  // label and a note but shows no amount.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.attribute);
    TooltipWorld jw;
    CItem& ring = jw.define(800, 10);
    ring.effect_type = 14;
    ring.effect_value[0] = r.attribute;
    ring.effect_value[1] = r.value;
    const ItemTooltip t = jw.build(jw.carry(0, 800));
    if (r.label == nullptr) {
      for (const auto& line : t.lines) EXPECT_FALSE(line.value_first);
      continue;
    }
    const TooltipLine* stat = line_labelled(t, r.label);
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(second_text(stat), r.shown);
    EXPECT_TRUE(has_text(t, r.note));
  }

  // Compared with the ring on the other hand when its attribute matches.
  CItem& mine = w.define(800, 10);
  mine.effect_type = 14;
  mine.effect_value = {9, 15, 0, 0, 0, 0};
  CItem& worn = w.define(801, 11);
  worn.effect_type = 14;
  worn.effect_value = {9, 10, 0, 0, 0, 0};
  w.carry(10, 801);
  w.equip(11, 10);
  // Both rings raise attribute 9, so the amounts are subtracted: 15 - 10 = 5.
  EXPECT_EQ(line_labelled(w.build(w.carry(11, 800), true), "Fire Absorption")->note, "+5%");
  worn.effect_value[0] = 8;  // another attribute compares with 0
  EXPECT_EQ(line_labelled(w.build(*w.player->inventory[11], true), "Fire Absorption")->note,
            "+15%");

  const struct {
    std::int16_t e1;
    const char* first;
    const char* second;
  } foods[] = {
      {1, "HP Regeneration: +10% HP every 5 sec", "Lasts 10 min. Double-click to eat."},
      {9, "Abyssal Blessing: +20% HP / +20% MP every 5 sec, immune to freeze and poison",
       "Lasts 15 min. Double-click to eat."},
      {10, "Golden Fortune: Experience +10%", "Lasts 30 min. Double-click to eat."},
      {0, nullptr, nullptr},
      {11, nullptr, nullptr},
      {-32768, nullptr, nullptr},
  };
  // The first effect value picks the row. 0, 11 and the smallest 16-bit number lie outside the
  // table and must add nothing. Searching for "Lasts" finds a stray food row because the second
  // line of each food listed here starts with that word.
  for (const auto& f : foods) {
    SCOPED_TRACE(f.e1);
    TooltipWorld fw;
    CItem& food = fw.define(900);
    food.effect_type = 55;
    food.effect_value[0] = f.e1;
    const ItemTooltip t = fw.build(fw.carry(0, 900));
    if (f.first == nullptr) {
      for (const auto& s : texts(t)) EXPECT_EQ(s.find("Lasts"), std::string::npos);
      continue;
    }
    EXPECT_TRUE(same(line_labelled(t, f.first)->left_colour, kGreen));
    EXPECT_TRUE(has_text(t, f.second));
  }
}

// Some lines come from the effect type and others from the item id, in which case the effect is 0
// here. Effect 4 reads its values as dice, so {2, 6, 3} restores 2 + 3 to 12 + 3. For effect 37 an
// absorption without a name, 99, still gets its line, with "Unknown" in place of the element.
TEST(ItemTooltipTables, EffectLinesDescriptionsAndGems) {
  const struct {
    int id;
    std::int16_t effect;
    std::array<std::int16_t, 6> e;
    std::vector<std::string> lines;
  } cases[] = {
      {900, 4, {2, 6, 3, 0, 0, 0}, {"Restores HP: 5-15"}},
      {900, 37, {15, 0, 0, 0, 0, 0},
       {"Applies Fire Absorption to equipment.", "+3% per use, max 30%."}},
      {900, 37, {99, 0, 0, 0, 0, 0}, {"Applies Unknown Absorption to equipment."}},
      {900, 33, {5, 0, 0, 0, 0, 0}, {"+5 Super Attack charges", "Single use."}},
      {5953, 0, {}, {"Renames your guild.", "3-20 letters, numbers or spaces."}},
      {1311, 0, {}, {"Fury of the eightfold swing.", "Bonus while equipped:"}},
      {2202, 0, {}, {"Insert into a weapon socket",
                     "+7 Hitting Probability per level (max +49)",
                     "Use on a level 30+ weapon or armor."}},
      {2000, 0, {}, {"Insert into an armor socket",
                     "+3% Physical Absorption per level (max +15%)"}},
      {2016, 0, {}, {"Increases the level of an inserted gem."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    TooltipWorld w;
    CItem& d = w.define(c.id);
    d.effect_type = c.effect;
    d.effect_value = c.e;
    const ItemTooltip tip = w.build(w.carry(0, c.id));
    // This asks for the listed lines to be present, so a tooltip with further lines passes as
    // well.
    for (const auto& line : c.lines) EXPECT_TRUE(has_text(tip, line)) << line;
  }
  TooltipWorld w;
  w.define(1311);
  const ItemTooltip tip = w.build(w.carry(0, 1311));
  EXPECT_TRUE(same(line_labelled(tip, "Bonus while equipped:")->left_colour,
                   TooltipColour{130, 200, 130, 255}));
  // The empty entry adds no line.
  const auto all = texts(tip);
  // texts() has already left the separators out, so an empty string found here would be a text
  // line with nothing in it.
  EXPECT_EQ(std::count(all.begin(), all.end(), std::string()), 0);
}

// Both items share definition 100, so the segment notes can differ only through name_texts, which
// is keyed by instance and not by id.
TEST(ItemTooltipSegments, StatLinesNotesAndSegmentComparisons) {
  TooltipWorld w;
  CItem& d = w.define(100, 8);
  d.item_kind = 1;
  w.carry(0, 100);
  w.equip(8, 0);
  CItem& hovered = w.carry(1, 100);
  auto& mine = w.name_texts[&hovered];
  mine.text = "Blade";
  // "2.5%" has no partner on the worn item and is compared with 0, giving +2.5%, while its
  // explanation rounds to 3%. "Charges" has 9 against a limit of 4 and shows 4/4. "n/a" contains
  // no number, so that line stays without a note.
  mine.lines = {{"Critical Hit Damage: ", "+7", 0, 0, 0},
                   {"Fire Damage", "2.5%", 0, 0, 0},
                   {"Sharp", "", 0, 0, 0},
                   {"Charges", "", 5, 9, 4},
                   {"Odd", "n/a", 0, 0, 0}};
  auto& theirs = w.name_texts[w.player->inventory[0].get()];
  // The label appears twice on the worn item. The later 5 counts, so 7 gives +2 and not the +4
  // that the first entry would give.
  theirs.lines = {{"Critical Hit Damage: ", "+3", 0, 0, 0},
                     {"Critical Hit Damage: ", "+5", 0, 0, 0}};
  const ItemTooltip tip = w.build(hovered, true);
  const TooltipLine* crit = line_labelled(tip, "Critical Hit Damage: ");
  ASSERT_NE(crit, nullptr);
  EXPECT_TRUE(crit->value_first);
  EXPECT_EQ(crit->note, "+2");  // against the last matching segment
  EXPECT_TRUE(has_text(tip, "Adds 7 damage to your critical hits."));
  EXPECT_EQ(line_labelled(tip, "Fire Damage")->note, "+2.5%");
  EXPECT_TRUE(has_text(tip, "Adds 3% Fire damage to your hits."));
  EXPECT_TRUE(has_text(tip, "Sharp"));
  EXPECT_EQ(line_labelled(tip, "Charges")->text(), "Charges (4/4)");
  EXPECT_EQ(line_labelled(tip, "Odd")->note, "");
  // Explanatory lines belong to group 2, whichever segment they explain.
  for (const auto& line : tip.lines) {
    if (line.note_style) {
      EXPECT_EQ(line.line_group, 2);
    }
  }
}

TEST(ItemTooltipTitle, ColourByMark) {
  const struct {
    bool custom, epic, special;
    TooltipColour colour;
  } cases[] = {
      {true, true, true, {150, 110, 210, 255}},
      {false, true, true, {238, 95, 182, 255}},
      {false, false, true, {255, 185, 59, 255}},
      {false, false, false, {255, 255, 255, 255}},
  };
  // The marks rank custom, epic, highlighted. The upper rows set the lower marks too, so they pass
  // only if the stronger mark wins, and with no mark the title is white.
  for (const auto& c : cases) {
    TooltipWorld w;
    w.define(100);
    CItem& item = w.carry(0, 100);
    auto& name = w.name_texts[&item];
    name.text = "Thing";
    name.custom = c.custom;
    name.epic = c.epic;
    name.highlighted = c.special;
    const ItemTooltip tip = w.build(item);
    EXPECT_EQ(tip.lines.front().text(), "Thing");
    EXPECT_TRUE(same(tip.lines.front().left_colour, c.colour));
  }
}

// The built tooltip holds requirements against the player's own values
// plus what the worn angelic pendants add.
TEST(ItemTooltipRequirements, TheWornPendantsCountTowardTheRequirements) {
  TooltipWorld w;
  CItem& def = w.define(100, 7);
  def.required_stats[0] = 30;  // strength
  def.required_stats[1] = 25;  // dexterity
  const CItem& item = w.carry(0, 100);
  w.player->strength = 20;
  w.player->dexterity = 20;
  const TooltipColour red{220, 80, 80, 255};
  const TooltipColour white{255, 255, 255, 255};
  ItemTooltip tip = w.build(item);
  EXPECT_TRUE(same(second_colour(line_labelled(tip, "Required Str: ")), red));
  EXPECT_TRUE(same(second_colour(line_labelled(tip, "Required Dex: ")), red));

  // The bonuses lift 20 to exactly 30 and exactly 25. Meeting a requirement exactly is enough, so
  // both lines turn from red to white.
  w.game.accessory_bonuses[0] = 10;  // 1108, angelic strength
  w.game.accessory_bonuses[1] = 5;   // 1109, angelic dexterity
  tip = w.build(item);
  EXPECT_TRUE(same(second_colour(line_labelled(tip, "Required Str: ")), white));
  EXPECT_TRUE(same(second_colour(line_labelled(tip, "Required Dex: ")), white));
}

TEST(ItemTooltipBadInput, IdsCountsAndGemIdsStayInsideTables) {
  TooltipWorld w;
  // 7000 is the first index past the fixture's table, and the last two are the ends of the 16-bit
  // range. An id of 0 counts as no item.
  for (const int id : {0, -5, 7000, 32767, -32768}) {
    CItem item;
    item.id = static_cast<std::int16_t>(id);
    EXPECT_TRUE(w.build(item).empty()) << id;
  }
  EXPECT_EQ(find_gem_info(-1), nullptr);
  EXPECT_EQ(gem_level_factor(5000), 0);
  EXPECT_EQ(gem_level_factor(2014), 10);

  CItem& d = w.define(100, 2);
  // Assigning -1 wraps to the largest unsigned price. Together with the largest count below, a
  // plain product could overflow, and the tooltip is expected to stop at 1,000,000.
  d.price = -1;  // the record's price is unsigned
  w.define(2001).display_id = -1;
  CItem& item = w.carry(0, 100);
  // The first id has no gem entry and falls back to "Unknown Gem" with its raw level. The second
  // shows 4 levels * 3 % = 12% even though its record has a display id of -1. The third stays
  // empty because its id is 0, whatever its level says.
  item.gem_id = {65535, 2001, 0};
  item.gem_level = {255, 4, 9};
  item.count = UINT64_MAX;
  const ItemTooltip tip = w.build(item);
  ASSERT_TRUE(tip.has_sockets);
  EXPECT_EQ(tip.sockets[0].name, "Unknown Gem");
  EXPECT_EQ(tip.sockets[0].text, "Level 255");
  EXPECT_EQ(tip.sockets[1].name, "Gem Of Magic A.");
  EXPECT_EQ(tip.sockets[1].text, "Add + 12% Magic Absorption");
  EXPECT_EQ(tip.sockets[2].item_id, 0);
  EXPECT_EQ(second_text(line_labelled(tip, "Sell price: ")), "1,000,000");

  CItem& stack = w.define(101);
  stack.stackable = 1;
  stack.weight = 65535;
  CItem& many = w.carry(1, 101);
  many.count = UINT64_MAX;
  // The count is held at 1,000,000, so the weight is 65535 * 1,000,000 / 1000.
  EXPECT_EQ(second_text(line_labelled(w.build(many), "Weight: ")), "65535000.0");
}

TEST(ItemTooltipText, LeadingNumbersRangesAndClock) {
  // The parser skips leading blanks, takes the number at the front and ignores the rest. An
  // exponent without digits is not consumed, so "3e" is 3 while "1e2x" is 100. Unlike strtod it
  // reads "0x10" as 0, stopping at the x, and it refuses "inf" and "nan".
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"  +12.5%", true, 12.5}, {"-3 HP", true, -3},  {"1e2x", true, 100}, {".5", true, 0.5},
      {"3e", true, 3},          {"abc", false, 0},    {"", false, 0},      {"+", false, 0},
      {"inf", false, 0},        {"nan", false, 0},    {"0x10", true, 0},   {"-", false, 0},
  };
  for (const auto& c : cases) {
    double v = 0;
    EXPECT_EQ(parse_leading_number(c.text, v), c.ok) << c.text;
    // The value means something only after success, so nothing is expected of it when parsing
    // fails.
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  EXPECT_EQ(dice_range(2, 6, 3), (std::pair<std::int64_t, std::int64_t>{5, 15}));
  EXPECT_EQ(format_range(4, 4), "4");
  EXPECT_EQ(format_range(4, 9), "4-9");
  EXPECT_EQ(format_mm_ss(-5), "00:00");
  // Minutes do not roll over into hours: 3725 seconds are 62 * 60 + 5.
  EXPECT_EQ(format_mm_ss(3725), "62:05");
  EXPECT_EQ(translate_or_keep("Cannot be sold"), "Cannot be sold");
}

TEST(ItemTooltipDetails, ShiftThroughTheInputWithoutWindowsKeys) {
  namespace r = qm::shared::render;
  // The input object is shared by the process, so one left by an earlier test is removed first.
  // With none present the answer has to be no.
  r::destroy_window();
  EXPECT_FALSE(tooltip_details_requested());  // no input
  r::install_input_without_window();
  r::IInput& input = *r::get_input();
  input.set_active(true);
  EXPECT_FALSE(tooltip_details_requested());
  input.feed_key_down(160);
  EXPECT_TRUE(tooltip_details_requested());
  // Key 92 cancels the request although 160 is still held down.
  input.feed_key_down(92);
  EXPECT_FALSE(tooltip_details_requested());
  // Both keys are released so that 161 is tried on its own.
  input.feed_key_up(92);
  input.feed_key_up(160);
  input.feed_key_down(161);
  EXPECT_TRUE(tooltip_details_requested());
  // 161 is still down here, so the answer changes through the inactive input alone.
  input.set_active(false);
  EXPECT_FALSE(tooltip_details_requested());
  r::destroy_window();
}

// Six lines are added. The compact view drops the separator, the note and the third line of group
// 1 and ends with a hint, which leaves Title, a, b and the hint. The full view also leaves the
// separator out, so Title, a, b, c and the note make five.
TEST(ItemTooltipView, SummaryHidesDetailsAndSeparators) {
  ItemTooltip tip;
  tip.set_compact(true);
  tip.add_line("Title", kGreen);
  tip.add_separator();
  tip.group = 1;
  tip.add_line("a", kGreen);
  tip.add_line("b", kGreen);
  tip.add_line("c", kGreen);
  tip.add_note_line("note");
  const auto shown = tip.collect_visible_lines(nullptr);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[2]->text(), "b");
  EXPECT_TRUE(shown[3]->hint);
  tip.set_compact(false);
  EXPECT_EQ(tip.collect_visible_lines(nullptr).size(), 5u);
}

}  // namespace
