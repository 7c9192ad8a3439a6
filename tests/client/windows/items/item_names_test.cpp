// Item names and attribute lines: unknown ids, fixed texts, prefixes and
// lines by attribute type, slaying, the upgrade level folded into the name,
// the epic, fragile, custom and shielded marks, and the instance name.
#include <limits>

#include "client/windows/items/duration_text.h"
#include "client/windows/items/item_fields.h"
#include "tests/client/windows/items/item_names_fixture.h"

namespace {

using qm::test::ItemNamesTest;
using Lines = std::vector<std::string>;

// Feeds item definitions and attribute values to the text builder and compares the name, its lines
// and its marks with exact strings. Most tests walk a table of cases: define the item, fill an
// ItemAttributes, describe it and flatten the lines to "kind:label|value". Later tests cover the
// steps around this: reading attributes from a ground record or a notice, short numbers,
// durations, and descriptions that follow changed inputs. The builder reads the fixture's table,
// multipliers and clock through pointers, so a change made in a test counts from the next call.
constexpr std::int16_t kSword = 100;
constexpr std::int8_t kRightHand = 8;

// The attributes in rich would give an epic, upgraded and shielded item if the id were known, so
// the empty marks and lines show that an unknown id ends the work before attributes are read into
// the text.
TEST_F(ItemNamesTest, IdsWithoutANamedDefinitionAreUnknownItems) {
  define(5, "");
  ItemAttributes rich;
  rich.epic = 1;
  rich.primary_type = 8;
  rich.upgrade_level = 3;
  rich.state = 4;
  // 0 and 7000 lie outside the table's ids, 5 has an empty name, 6 nothing.
  for (const std::int16_t id : {std::int16_t{0}, std::int16_t{7000}, std::int16_t{5}, std::int16_t{6},
                                std::int16_t{-1}, std::int16_t{32767}}) {
    for (const ItemNameText& name : {builder().item_name_by_id(id), describe(id, rich), describe(id, {})}) {
      EXPECT_EQ(name.text, "Unknown Item") << id;
      EXPECT_TRUE(name.lines.empty()) << id;
      EXPECT_FALSE(name.highlighted || name.epic || name.custom) << id;
      EXPECT_EQ(name.primary_type, 0) << id;
    }
  }
  // No restore is needed here, because SetUp installs a table again for the next test.
  builder().set_item_table(nullptr);
  EXPECT_EQ(describe(kSword, {}).text, "Unknown Item") << "no table";
}

// The mark comes from the id alone: no attributes are passed, yet 616 is highlighted and 100 is
// not.
TEST_F(ItemNamesTest, TheNameByIdIsTheDefinitionsNameMarkedForHighlightedIds) {
  define(kSword, "Long Sword");
  define(616, "Demon Blade");
  EXPECT_EQ(builder().item_name_by_id(kSword).text, "Long Sword");
  EXPECT_FALSE(builder().item_name_by_id(kSword).highlighted);
  EXPECT_TRUE(builder().item_name_by_id(616).highlighted);
  EXPECT_TRUE(builder().item_name_by_id(616).lines.empty()) << "never any lines";
}

// The upgrade level L joins a "+N" the name already carries, else it is
// appended; the line "+L" goes with damage for hand weapons (8, 9) and with
// defence for armour (1..5, 7, 13).
TEST_F(ItemNamesTest, TheUpgradeLevelIsFoldedIntoTheName) {
  struct Case {
    const char* name;
    std::int8_t position;
    std::uint8_t level;
    const char* expected;
    Lines lines;
  };
  // The number after the first '+' is read, the level is added and the rest of the name is
  // dropped: "Axe+2+7" at level 1 gives 2 + 1 = 3 and loses "+7". The sum may be negative, as in
  // -5 + 3 = -2, and may exceed 32 bits, as in 2147483647 + 1. The line carries the item's own
  // level, so "Long Sword+2" at level 3 reads +5 in the name and +3 in the line.
  const Case cases[] = {
      {"Long Sword+2", 8, 3, "Long Sword+5", {"1:+3|"}},
      {"Long Sword", 8, 3, "Long Sword+3", {"1:+3|"}},
      {"Long Sword", 0, 0, "Long Sword", {}},
      {"Great Axe", 9, 1, "Great Axe+1", {"1:+1|"}},
      {"Plate Mail", 2, 4, "Plate Mail+4", {"2:+4|"}},
      {"Helm", 1, 2, "Helm+2", {"2:+2|"}},
      {"Boots", 5, 2, "Boots+2", {"2:+2|"}},
      {"Shield", 7, 2, "Shield+2", {"2:+2|"}},
      {"Robe", 13, 2, "Robe+2", {"2:+2|"}},
      {"Necklace", 6, 2, "Necklace+2", {}},
      {"Ring", 10, 2, "Ring+2", {}},
      {"Cape", 12, 2, "Cape+2", {}},
      // Blanks and a sign may stand before the number; what follows it goes.
      {"Sword+ 4 of Doom", 8, 2, "Sword+6", {"1:+2|"}},
      {"Sword+-1", 8, 3, "Sword+2", {"1:+3|"}},
      {"Sword+-5", 8, 3, "Sword+-2", {"1:+3|"}},
      // Only the first '+' counts.
      {"Axe+2+7", 8, 1, "Axe+3", {"1:+1|"}},
      // Recorded choice: no number after the '+' appends "+L" to the name.
      {"Sword+x", 8, 3, "Sword+x+3", {"1:+3|"}},
      {"Sword+-", 8, 3, "Sword+-+3", {"1:+3|"}},
      {"Sword+", 8, 3, "Sword++3", {"1:+3|"}},
      // A number beyond 32 bits is not taken as one, so nothing overflows.
      {"+99999999999", 8, 1, "+99999999999+1", {"1:+1|"}},
      {"+2147483647", 8, 1, "+2147483648", {"1:+1|"}},
      {"-+2147483648", 8, 1, "-+2147483648+1", {"1:+1|"}},
      {"+-2147483648", 8, 255, "+-2147483393", {"1:+255|"}},
      // Name text is taken as it is, braces and percent signs included.
      {"{} %s %n+1", 8, 1, "{} %s %n+2", {"1:+1|"}},
  };
  for (const Case& c : cases) {
    // The definition is replaced in each pass, so one id serves all names and equip positions.
    define(kSword, c.name, c.position);
    ItemAttributes a;
    a.upgrade_level = c.level;
    const ItemNameText name = describe(kSword, a);
    EXPECT_EQ(name.text, c.expected) << c.name;
    EXPECT_EQ(lines_of(name), c.lines) << c.name;
  }
}

// Each line's number is the raw value times the type's multiplier; built-in
// primary multipliers 1→1, 2→5, 6→4, 7→1, 8→7, 9→1, 10→3, 11→1, 12→1, the
// rest 0 (which counts as 1); secondary 1..7→7, 8→3, 9→3, 10→1, 11→10,
// 12→10, 13..24→3, 25→0 (so 1).
TEST_F(ItemNamesTest, AttributeTypesGivePrefixesAndLines) {
  struct Case {
    std::uint8_t primary, primary_value, secondary, secondary_value;
    const char* expected;
    Lines lines;
  };
  // The prefix depends on the primary type only; a secondary type adds just a line. Light with
  // value 5 gives 5 x 4 = 20%, and Strong with 255 gives 255 x 7 = 1785%, so the product must not
  // be kept in a byte. Crushing has multiplier 0, which counts as 1, so 5 stays 5%. A type may
  // have a prefix and no line (3), or a multiplier and no line (secondary 19 and 24).
  const Case cases[] = {
      {1, 3, 0, 0, "Critical Long Sword", {"0:Critical Hit Damage|+3"}},
      {2, 2, 0, 0, "Poisoning Long Sword", {"0:Poison Damage|+10"}},
      {3, 9, 0, 0, "Righteous Long Sword", {}},
      {4, 9, 0, 0, "Long Sword", {}},
      {5, 3, 0, 0, "Agile Long Sword", {"0:Required Str -3|"}},
      {6, 5, 0, 0, "Light Long Sword", {"0:20% Light|"}},
      {7, 3, 0, 0, "Sharp Long Sword", {"1:+3|"}},
      {8, 2, 0, 0, "Strong Long Sword", {"4:Durability|+14%"}},
      {8, 255, 0, 0, "Strong Long Sword", {"4:Durability|+1785%"}},
      {9, 2, 0, 0, "Ancient Long Sword", {"1:+2|"}},
      {10, 2, 0, 0, "Special Long Sword", {"0:Magic Casting Probability |+6%"}},
      {11, 4, 0, 0, "Mana Converting Long Sword", {"0:Replace 4% damage to mana|"}},
      {12, 2, 0, 0, "Critical Long Sword", {"0:Crit Increase Chance |2%"}},
      {13, 5, 0, 0, "Crushing Long Sword", {"0:Crush Chance|+5%"}},
      {14, 3, 0, 0, "Earth Long Sword", {"0:Earth Damage|+3%"}},
      {15, 3, 0, 0, "Air Long Sword", {"0:Air Damage|+3%"}},
      {16, 3, 0, 0, "Fire Long Sword", {"0:Fire Damage|+3%"}},
      {17, 3, 0, 0, "Water Long Sword", {"0:Water Damage|+3%"}},
      {18, 3, 0, 0, "Holy Long Sword", {"0:Holy Damage|+3%"}},
      {19, 3, 0, 0, "Unholy Long Sword", {"0:Unholy Damage|+3%"}},
      {20, 4, 0, 0, "Vampiric Long Sword", {"0:Life Stealing|+4%"}},
      // Types past the table: neither prefix nor line, nor a read past it.
      {21, 5, 0, 0, "Long Sword", {}},
      {49, 5, 0, 0, "Long Sword", {}},
      {59, 5, 0, 0, "Long Sword", {}},
      {255, 255, 0, 0, "Long Sword", {}},
      {0, 0, 1, 2, "Long Sword", {"0:Poison Resistance|+14%"}},
      {0, 0, 2, 2, "Long Sword", {"0:Hitting Probability|+14"}},
      {0, 0, 3, 1, "Long Sword", {"0:Defense Ratio|+7"}},
      {0, 0, 4, 1, "Long Sword", {"0:HP recovery |7%"}},
      {0, 0, 5, 1, "Long Sword", {"0:SP recovery |7%"}},
      {0, 0, 6, 1, "Long Sword", {"0:MP recovery |7%"}},
      {0, 0, 7, 1, "Long Sword", {"0:Magic Resistance|+7%"}},
      {0, 0, 8, 5, "Long Sword", {"0:Physical Absorption|+15%"}},
      {0, 0, 9, 4, "Long Sword", {"0:Magic Absorption |+12% (Unattuned)"}},
      {0, 0, 10, 6, "Long Sword", {"0:Consecutive Attack Damage|+6"}},
      {0, 0, 11, 2, "Long Sword", {"0:Experience|+20%"}},
      {0, 0, 12, 3, "Long Sword", {"0:Gold|+30%"}},
      {0, 0, 13, 2, "Long Sword", {"0:Air Absorption|+6%"}},
      {0, 0, 14, 2, "Long Sword", {"0:Earth Absorption|+6%"}},
      {0, 0, 15, 2, "Long Sword", {"0:Fire Absorption|+6%"}},
      {0, 0, 16, 2, "Long Sword", {"0:Water Absorption|+6%"}},
      {0, 0, 17, 2, "Long Sword", {"0:Holy Absorption|+6%"}},
      {0, 0, 18, 1, "Long Sword", {"0:Unholy Absorption|+3%"}},
      {0, 0, 19, 1, "Long Sword", {}},
      {0, 0, 24, 1, "Long Sword", {}},
      {0, 0, 25, 4, "Long Sword", {"0:Crush Damage|+4%"}},
      {0, 0, 26, 4, "Long Sword", {}},
      {0, 0, 255, 255, "Long Sword", {}},
      {8, 2, 9, 4, "Strong Long Sword", {"4:Durability|+14%", "0:Magic Absorption |+12% (Unattuned)"}},
  };
  define(kSword, "Long Sword", kRightHand);
  for (const Case& c : cases) {
    ItemAttributes a;
    a.primary_type = c.primary;
    a.primary_value = c.primary_value;
    a.secondary_type = c.secondary;
    a.secondary_value = c.secondary_value;
    const ItemNameText name = describe(kSword, a);
    const std::string what = std::to_string(c.primary) + "/" + std::to_string(c.secondary);
    EXPECT_EQ(name.text, c.expected) << what;
    EXPECT_EQ(lines_of(name), c.lines) << what;
    // Every case has a non-zero type, and that is enough for the mark even where the type has no
    // text, as with 255.
    EXPECT_TRUE(name.highlighted) << what;
    EXPECT_EQ(name.primary_type, c.primary) << what;
    EXPECT_EQ(name.primary_value, c.primary_value) << what;
  }
}

// One item is described under three sets of multipliers: a changed value, a zero and no tables at
// all. The raw value 2 gives 2 x 9 = 18, then 2 x 1 = 2 for the last two.
TEST_F(ItemNamesTest, MultipliersComeFromTheTablesAndCountAsOneWhenMissingOrZero) {
  define(kSword, "Long Sword", kRightHand);
  ItemAttributes a;
  a.primary_type = 8;
  a.primary_value = 2;
  params.primary[8][0] = 9;  // the first byte of a type is its multiplier
  // A value in the second byte must leave the result alone: the line reads 18, not a product with
  // 50.
  params.primary[8][1] = 50;
  EXPECT_EQ(lines_of(describe(kSword, a)), Lines{"4:Durability|+18%"});
  params.primary[8][0] = 0;
  EXPECT_EQ(lines_of(describe(kSword, a)), Lines{"4:Durability|+2%"});
  // With the tables gone the secondary value 4 also stays 4, where the built-in multiplier 3 would
  // make it 12.
  builder().set_multiplier_tables(nullptr, nullptr);
  a.secondary_type = 9;
  a.secondary_value = 4;
  EXPECT_EQ(lines_of(describe(kSword, a)), (Lines{"4:Durability|+2%", "0:Magic Absorption |+4% (Unattuned)"}));
  // Indices outside the types are asked for while no tables are set, and the answer is the neutral
  // 1 rather than 0, which would wipe out the product.
  EXPECT_EQ(builder().primary_multiplier(-1), 1);
  EXPECT_EQ(builder().secondary_multiplier(26), 1);
}

// A slaying item: word 5 holds family + 1 (1..9), else primary types 50..58
// name the family; the suffix follows the primary prefix, and the potion
// level (word 6) and the bonus (word 7) add their lines.
TEST_F(ItemNamesTest, SlayingItemsNameTheirFamily) {
  struct Case {
    std::uint16_t special_a;
    std::uint8_t primary, primary_value;
    std::int16_t special_b, bonus;
    const char* expected;
    Lines lines;
    bool highlighted;
  };
  // Word 5 counts from 1 and the primary types from 50, so word 5 = 3 and type 52 both mean family
  // 2, Dragon. Values outside 1..9, such as 10 and 65535, make no slaying item, and then the
  // potion level 2 and the bonus 7 give no lines either. A potion level of -3 shows no gauge and a
  // bonus of -5 shows no damage line. For 0x0102 the low byte is 2, hence 2/3.
  const Case cases[] = {
      {2, 14, 3, 0, 40, "Earth Long Sword of Demon Slaying", {"0:Earth Damage|+3%", "0:Damage vs Demons|+40"}, true},
      {2, 14, 3, 0, 0, "Earth Long Sword of Demon Slaying", {"0:Earth Damage|+3%"}, true},
      {0, 52, 9, 0, 0, "Long Sword of Dragon Slaying", {}, true},
      {1, 0, 0, 2, 0, "Long Sword of Slime Slaying", {"5:Slaying Potion: | 2/3"}, true},
      // The gauge shows the low byte of the potion level.
      {1, 0, 0, 0x0102, 0, "Long Sword of Slime Slaying", {"5:Slaying Potion: | 2/3"}, true},
      {9, 0, 0, 0, 5, "Long Sword of Mystic Slaying", {"0:Damage vs Mystics|+5"}, true},
      {8, 0, 0, -3, 1, "Long Sword of Undead Slaying", {"0:Damage vs Undead|+1"}, true},
      {4, 0, 0, 0, -5, "Long Sword of Orc Slaying", {}, true},
      // Word 5 wins over a slaying type in byte 2.
      {3, 56, 1, 0, 0, "Long Sword of Dragon Slaying", {}, true},
      {10, 0, 0, 2, 7, "Long Sword", {}, false},
      {65535, 0, 0, 2, 7, "Long Sword", {}, false},
  };
  define(kSword, "Long Sword", kRightHand);
  for (const Case& c : cases) {
    ItemAttributes a;
    a.special_a = c.special_a;
    a.primary_type = c.primary;
    a.primary_value = c.primary_value;
    a.special_b = c.special_b;
    a.damage_vs_bonus = c.bonus;
    const ItemNameText name = describe(kSword, a);
    EXPECT_EQ(name.text, c.expected) << c.special_a << "/" << int(c.primary);
    EXPECT_EQ(lines_of(name), c.lines) << c.special_a << "/" << int(c.primary);
    // The last two cases have neither a slaying family nor an attribute type, so nothing marks
    // them.
    EXPECT_EQ(name.highlighted, c.highlighted) << c.special_a << "/" << int(c.primary);
  }
}

TEST_F(ItemNamesTest, TheDemonBladeSlaysDemonsWithABuiltInBonus) {
  define(616, "Demon Blade", kRightHand);
  struct Case {
    std::uint16_t special_a;
    std::int16_t special_b, bonus;
    const char* expected;
    Lines lines;
  };
  // The built-in 200 is added to the item's own bonus, 200 + 15 = 215, and the name gets no
  // suffix. With word 5 = 4 the item becomes an Orc slayer and its bonus is the bare 3, without
  // the 200. The potion gauge stands before the damage line.
  const Case cases[] = {
      {0, 0, 0, "Demon Blade", {"0:Damage vs Demons|+200"}},
      {0, 0, 15, "Demon Blade", {"0:Damage vs Demons|+215"}},
      {0, 1, 0, "Demon Blade", {"5:Slaying Potion: | 1/3", "0:Damage vs Demons|+200"}},
      // A slaying record of its own replaces the built-in one.
      {4, 0, 3, "Demon Blade of Orc Slaying", {"0:Damage vs Orcs|+3"}},
  };
  for (const Case& c : cases) {
    ItemAttributes a;
    a.special_a = c.special_a;
    a.special_b = c.special_b;
    a.damage_vs_bonus = c.bonus;
    const ItemNameText name = describe(616, a);
    EXPECT_EQ(name.text, c.expected) << c.bonus;
    EXPECT_EQ(lines_of(name), c.lines) << c.bonus;
    // The mark holds for the Orc case too, since 616 is one of the highlighted ids.
    EXPECT_TRUE(name.highlighted);
  }
}

// The flag switches the line on, word 6 gives the percentage, and the definition's type only picks
// the word: 3 reads Purity, 1 reads Completion. A negative percentage is printed as it is.
TEST_F(ItemNamesTest, QualityLinesSayPurityForMaterialsAndCompletionOtherwise) {
  CItem& ore = define(300, "Iron Ore");
  ItemAttributes a;
  a.progress_flag = 1;
  a.special_b = 75;
  struct Case {
    std::uint8_t type;  // the definition's type byte
    std::int16_t percent;
    const char* line;
  };
  for (const Case c : {Case{3, 75, "0:Purity: |75%"}, Case{1, 75, "0:Completion: |75%"},
                       Case{3, -5, "0:Purity: |-5%"}}) {
    // ore refers to the item inside the table, so this change reaches the builder without defining
    // it again.
    ore.type = c.type;
    a.special_b = c.percent;
    const ItemNameText name = describe(300, a);
    EXPECT_EQ(name.text, "Iron Ore");
    EXPECT_EQ(lines_of(name), Lines{c.line});
    EXPECT_TRUE(name.highlighted);
  }
  // special_b still holds -5 from the last case; the flag alone decides that no line appears.
  a.progress_flag = 0;
  EXPECT_TRUE(describe(300, a).lines.empty());
}

// The tablet, the pouches and the two hero cape items keep fixed texts
// whatever else their record holds.
TEST_F(ItemNamesTest, ItemsWithFixedTexts) {
  define(867, "Ancient Tablet");
  define(5950, "Gold Pouch");
  define(5987, "Gem Pouch");
  define(5988, "Herb Pouch");
  define(6517, "Hero Cape Dye");
  define(6518, "Hero Cape Token");
  struct Case {
    std::int16_t id;
    std::uint16_t special_a;
    std::int16_t special_b;
    const char* expected;
    Lines lines;
  };
  // For the tablet word 6 picks the text: 1 to 4 have their own, and anything else, negative
  // included, reads Inert. For the pouches word 5 is the number in brackets; 65535 has all 16 bits
  // set, which is -1 as a signed number. The two cape items use neither word.
  const Case cases[] = {
      {867, 0, 1, "Ancient Tablet (HP)",
       {"0:Max HP x2 and heals you to full.|", "0:HP recovery twice as fast. Lasts 5 minutes.|"}},
      {867, 0, 2, "Ancient Tablet (Berserk)", {"0:Berserk mode for 10 minutes.|"}},
      {867, 0, 3, "Ancient Tablet (Mana)", {"0:Unlimited MP for 10 minutes.|"}},
      {867, 0, 4, "Ancient Tablet (Exp)", {"0:Bonus EXP for 10 minutes.|"}},
      {867, 0, 0, "Ancient Tablet (Inert)", {"0:This tablet has no power. It cannot be used.|"}},
      {867, 0, 5, "Ancient Tablet (Inert)", {"0:This tablet has no power. It cannot be used.|"}},
      {867, 0, -1, "Ancient Tablet (Inert)", {"0:This tablet has no power. It cannot be used.|"}},
      {5950, 12, 0, "Gold Pouch (12)", {}},
      {5987, 0, 0, "Gem Pouch (0)", {}},
      // The contents count is read as a signed 16-bit number.
      {5988, 65535, 0, "Herb Pouch (-1)", {}},
      {6517, 0, 0, "Hero Cape Dye",
       {"0:Turns an Vuzariv or Zazuvi Hero Cape into a Hero Cape Dye.|",
        "0:Use it on a Hero-dyed cape to revert it (unbinds and returns the Dye).|"}},
      {6518, 0, 0, "Hero Cape Token", {"0:Converts a normal cape into a Hero Cape (keeps the stats and binds it).|"}},
  };
  for (const Case& c : cases) {
    ItemAttributes a;
    a.special_a = c.special_a;
    a.special_b = c.special_b;
    // Epic, upgrade level and primary type are set so that they would show up as "Epic", "+2" and
    // "Strong" if a fixed text let them through.
    a.epic = 1;
    a.upgrade_level = 2;
    a.primary_type = 8;
    const ItemNameText name = describe(c.id, a);
    EXPECT_EQ(name.text, c.expected) << c.id << "/" << c.special_b;
    EXPECT_EQ(lines_of(name), c.lines) << c.id << "/" << c.special_b;
    // 867 is marked here although is_highlighted_item says false for it, so the mark does not rest
    // on that list alone.
    EXPECT_TRUE(name.highlighted) << c.id;
    EXPECT_FALSE(name.epic) << "fixed texts take no other mark";
  }
}

// The attributes are empty, so the line follows from the id alone. Two ids share each stat.
TEST_F(ItemNamesTest, StatRingsAddTheirBonusLine) {
  struct Case {
    std::int16_t id;
    const char* line;
  };
  for (const Case c : {Case{1196, "0:STR |+20"}, Case{1201, "0:STR |+20"}, Case{1340, "0:MAG |+20"},
                       Case{1341, "0:MAG |+20"}, Case{5971, "0:AGI |+20"}, Case{5972, "0:AGI |+20"}}) {
    define(c.id, "Ring", 10);
    EXPECT_EQ(lines_of(describe(c.id, {})), Lines{c.line}) << c.id;
  }
}

// The epic prefix goes on first and the fragile one last; the countdown is
// the expiry (word 2 high, word 3 low) less the server clock.
TEST_F(ItemNamesTest, EpicFragileCustomAndShieldedMarks) {
  define(kSword, "Long Sword", kRightHand);
  define(200, "Cape", 12);
  server_seconds() = 1000000;
  // The sum is 1183845, which splits into a high word of 18 and a low word of 4197. Less the clock
  // it leaves 183845 seconds: 2 days, 3 hours, 4 minutes, and 5 seconds that the text drops.
  const std::uint32_t expiry = 1000000 + 2 * 86400 + 3 * 3600 + 4 * 60 + 5;
  ItemAttributes a;
  a.epic = 1;
  // State 3 makes the item fragile, but only together with an expiry, as the zero expiry further
  // down shows.
  a.state = 3;
  a.expiry_high = static_cast<std::uint16_t>(expiry >> 16);
  a.expiry_low = static_cast<std::uint16_t>(expiry & 0xFFFF);
  ItemNameText name = describe(kSword, a);
  EXPECT_EQ(name.text, "Fragile Epic Long Sword");
  EXPECT_EQ(lines_of(name), Lines{"0:Disappears in |2d 3h 4m"});
  EXPECT_TRUE(name.epic);
  EXPECT_TRUE(name.highlighted);

  // The level goes behind the name and both prefixes stay in front. It is set back to 0 so that
  // the next checks see the countdown line alone.
  a.upgrade_level = 1;
  EXPECT_EQ(describe(kSword, a).text, "Fragile Epic Long Sword+1");
  a.upgrade_level = 0;

  // The clock now stands 10 seconds past the expiry, so the difference is -10.
  server_seconds() = expiry + 10;
  EXPECT_EQ(lines_of(describe(kSword, a)), Lines{"0:Disappears in |0m"}) << "never below 0";

  // State is still 3 here; with both words at 0 there is no date to count down to, and prefix and
  // line both disappear.
  a.expiry_high = a.expiry_low = 0;
  EXPECT_EQ(describe(kSword, a).text, "Epic Long Sword") << "no expiry, not fragile";
  EXPECT_TRUE(describe(kSword, a).lines.empty());

  ItemAttributes shielded;
  shielded.state = 4;
  EXPECT_EQ(lines_of(describe(kSword, shielded)),
            Lines{"0:Shielded: never drops on death, cannot be traded or sold|"});
  // Being shielded adds a line but, unlike epic or fragile, does not mark the name.
  EXPECT_FALSE(describe(kSword, shielded).highlighted);

  // A cape whose picture the cape cache holds is a custom one.
  ItemAttributes cape;
  cape.custom_id = 77;
  // This check has to come before the store: SetUp emptied the cache, so key 77 is not yet known
  // and the cape keeps its plain name.
  EXPECT_EQ(describe(200, cape).text, "Cape");
  // No picture data is passed; an entry under the key is enough for the name to change.
  custom_cape_cache::store(77, nullptr, 0, 0, 0, 100, 0);
  EXPECT_EQ(describe(200, cape).text, "Cape (Custom)");
  EXPECT_TRUE(describe(200, cape).custom);
  // The sword carries the same key 77, now cached, but its equip position is 8 and not the cape's
  // 12.
  EXPECT_FALSE(describe(kSword, cape).custom) << "only capes";
}

TEST_F(ItemNamesTest, TheHighlightedIdsAreTheListedHundredAndTwo) {
  int listed = 0;
  // The counter is an int because a 16-bit one could never pass the largest 16-bit value, and the
  // loop would not end.
  for (int id = std::numeric_limits<std::int16_t>::min(); id <= std::numeric_limits<std::int16_t>::max(); ++id) {
    listed += is_highlighted_item(static_cast<std::int16_t>(id)) ? 1 : 0;
  }
  EXPECT_EQ(listed, 102);
  // Together with the ids refused below, these pin the edges of the list: 291 is in and 290 out,
  // 382 in and 381 out, 648 in and 649 out, 6025 in and 6026 out.
  for (const std::int16_t id : {291, 382, 610, 636, 648, 857, 866, 4997, 6020, 6025}) {
    EXPECT_TRUE(is_highlighted_item(id)) << id;
  }
  for (const std::int16_t id : {0, 290, 381, 609, 649, 867, 4963, 6026}) {
    EXPECT_FALSE(is_highlighted_item(id)) << id;
  }
}

TEST(ItemNameText, SlayingPluralsAndJoinedLines) {
  // The index here is the family itself, from 0 to 8, not word 5's family + 1. An index past the
  // last family gives an empty text.
  const std::pair<int, const char*> plurals[] = {{0, "Slimes"}, {1, "Demons"}, {7, "Undead"},
                                                 {8, "Mystics"}, {9, ""}, {255, ""}};
  for (const auto& [index, plural] : plurals) {
    EXPECT_EQ(slaying_target_plural(static_cast<std::uint8_t>(index)), plural) << index;
  }

  ItemNameText name;
  EXPECT_EQ(name.to_string(), "");
  // A single line is returned whole. From two lines on the last is left out: two lines give the
  // first, three give the first two run together without a separator.
  name.lines = {{"Poison Resistance", "+14%", 0, 0, 0}};
  EXPECT_EQ(name.to_string(), "Poison Resistance+14%");
  // The last of several lines is left for the caller to show on its own.
  name.lines.push_back({"Durability", "+7%", 4, 0, 0});
  EXPECT_EQ(name.to_string(), "Poison Resistance+14%");
  name.lines.push_back({"Gold", "+10%", 0, 0, 0});
  EXPECT_EQ(name.to_string(), "Poison Resistance+14%Durability+7%");
}

TEST(FormatShortNumber, ThousandsAndMillions) {
  // Even thousands and millions have no decimals, others have two. 999999 is below a million, so
  // it is shown in thousands, and 999.999 rounds up to 1000.00K. There is no step above M:
  // 3000000000 reads 3000M.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0"},           {1, "1"},           {999, "999"},          {1000, "1K"},
      {1234, "1.23K"},    {1500, "1.50K"},    {999999, "1000.00K"},  {1000000, "1M"},
      {2500000, "2.50M"}, {1234567, "1.23M"}, {3000000000, "3000M"},
      // The largest count still fits the 24-byte text.
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709.55M"},
  };
  for (const auto& [count, text] : cases) EXPECT_EQ(format_short_number(nullptr, count), text) << count;
}

// An instance: pouches show their contents (word 5), other items their
// attributes and then the definition's mana saving.
TEST_F(ItemNamesTest, InstanceNames) {
  CItem pouch;
  pouch.id = 5950;
  pouch.attribute_words[4] = 30;  // attribute word 5
  // Without a definition the pouch still shows its contents under a plain "Pouch", where other ids
  // would read "Unknown Item".
  EXPECT_EQ(builder().item_display_name(pouch).text, "Pouch (30)") << "no definition";
  define(5950, "Gold Pouch");
  EXPECT_EQ(builder().item_display_name(pouch).text, "Gold Pouch (30)");
  EXPECT_TRUE(builder().item_display_name(pouch).highlighted);

  CItem& staff = define(kSword, "Staff", kRightHand);
  CItem item;
  item.id = kSword;
  // Byte 1 is the primary type and byte 2 its value: type 8 with 2 gives "Strong" and 2 x 7 = 14%.
  item.attribute_bytes[1] = 8;
  item.attribute_bytes[2] = 2;
  item.upgrade_level() = 1;
  struct Case {
    std::int16_t effect;
    std::int16_t value1, value2, value4;
    Lines lines;
  };
  // Effect 13 takes the saving from its fourth value. Effect 14 takes it from the second, and only
  // when the first is 2; with 3 there is no line. A negative saving gives no line, and the saving
  // stands after the attribute and upgrade lines.
  const Case cases[] = {
      {13, 0, 0, 15, {"4:Durability|+14%", "1:+1|", "0:Mana save |+15%"}},
      {14, 2, 10, 0, {"4:Durability|+14%", "1:+1|", "0:Mana save |+10%"}},
      {14, 3, 10, 0, {"4:Durability|+14%", "1:+1|"}},
      {13, 0, 0, -4, {"4:Durability|+14%", "1:+1|"}},
  };
  for (const Case& c : cases) {
    // staff is the definition in the table, while item is the instance being named; the saving
    // belongs to the definition, so changing staff is enough.
    staff.effect_type = c.effect;
    staff.effect_value = {c.value1, c.value2, 0, c.value4, 0, 0};
    const ItemNameText name = builder().item_display_name(item);
    EXPECT_EQ(name.text, "Strong Staff+1");
    EXPECT_EQ(lines_of(name), c.lines) << c.effect << "/" << c.value1;
  }
}

// The ground record: a 64-bit count, attribute words 1..7 from byte 8, the
// attribute bytes from 26, the epic mark at 41 and the appearance key at 43.
TEST(ItemAttributes, ReadFromTheGroundRecordNeverPastItsEnd) {
  // Words are stored low byte first and word n starts at 8 + 2 x (n - 1), so word 7 is at 20. The
  // bytes 0xFE 0xFF at 18 make 0xFFFE, which is -2 as a signed word.
  std::array<std::uint8_t, kItemRecordBytes> r{};
  r[0] = 7;
  r[8] = 3;                 // word 1
  r[10] = 0x12;             // word 2
  r[12] = 0x34;             // word 3
  r[16] = 2;                // word 5
  r[18] = 0xFE;             // word 6 = -2
  r[19] = 0xFF;
  r[20] = 40;               // word 7
  // The six bytes get the values 1 to 6, all different, so two fields read in the wrong order
  // would fail the checks below.
  for (std::size_t i = 0; i < 6; ++i) r[26 + i] = static_cast<std::uint8_t>(1 + i);
  r[41] = 1;
  r[43] = 0x77;
  const ItemAttributes a = ItemAttributes::from_record(r);
  EXPECT_EQ(a.count, 7u);
  EXPECT_EQ(a.state, 3);
  // Word 2 is the high half: 0x0012 shifted up by 16 bits, joined with 0x0034.
  EXPECT_EQ(a.expiry(), 0x00120034u);
  EXPECT_EQ(a.special_a, 2);
  EXPECT_EQ(a.special_b, -2);
  EXPECT_EQ(a.damage_vs_bonus, 40);
  EXPECT_EQ(a.progress_flag, 1);
  EXPECT_EQ(a.primary_type, 2);
  EXPECT_EQ(a.primary_value, 3);
  EXPECT_EQ(a.secondary_type, 4);
  EXPECT_EQ(a.secondary_value, 5);
  EXPECT_EQ(a.upgrade_level, 6);
  EXPECT_EQ(a.epic, 1);
  EXPECT_EQ(a.custom_id, 0x77u);

  // A cut record leaves what lies past its end at 0.
  const ItemAttributes cut = ItemAttributes::from_record(std::span<const std::uint8_t>(r).first(29));
  EXPECT_EQ(cut.primary_value, 3);
  EXPECT_EQ(cut.secondary_type, 0);
  EXPECT_EQ(cut.custom_id, 0u);
  EXPECT_EQ(ItemAttributes::from_record({}).count, 0u);
}

// The notice carries the same attributes in separate arrays. stat_bytes runs from the progress
// flag to the upgrade level, the fourth of extra_bytes is the epic mark, and state_words holds the
// state and then the expiry's high and low words.
TEST(ItemAttributes, ReadFromANoticesItemFields) {
  ItemFields f;
  f.count = 9;
  f.attribute1 = 2;   // word 5
  f.attribute2 = 3;   // word 6
  f.attribute3 = 11;  // word 7
  f.stat_bytes = {1, 8, 2, 9, 4, 5};
  f.extra_bytes = {0, 0, 0, 1, 0};
  f.state_words = {3, 1, 2, 0};
  f.custom_image_id = 42;
  const ItemAttributes a = ItemAttributes::from_fields(f);
  EXPECT_EQ(a.count, 9u);
  EXPECT_EQ(a.special_a, 2);
  EXPECT_EQ(a.special_b, 3);
  EXPECT_EQ(a.damage_vs_bonus, 11);
  EXPECT_EQ(a.primary_type, 8);
  EXPECT_EQ(a.upgrade_level, 5);
  EXPECT_EQ(a.epic, 1);
  EXPECT_EQ(a.state, 3);
  // High word 1 and low word 2 give 1 x 65536 + 2; swapped words would give 0x00020001.
  EXPECT_EQ(a.expiry(), 0x00010002u);
  EXPECT_EQ(a.custom_id, 42u);
}

}  // namespace

namespace {

TEST(DurationText, DaysHoursAndMinutes) {
  struct Case {
    std::int64_t seconds;
    bool compact;
    const char* text;
  };
  // The compact form leaves out zero days and zero hours, also between other parts, so 2 days and
  // 5 minutes read "2d 5m"; the minutes stay even at 0. Left-over seconds are dropped, so 59
  // seconds are 0m, and a negative duration counts as 0.
  const Case cases[] = {
      {0, false, "0d 0h 0m"},          {0, true, "0m"},
      {59, true, "0m"},                {3600 + 120, false, "0d 1h 2m"},
      {3600 + 120, true, "1h 2m"},     {2 * 86400 + 5 * 60, true, "2d 5m"},
      {2 * 86400 + 5 * 60, false, "2d 0h 5m"}, {-40, false, "0d 0h 0m"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_duration_dhm(c.seconds, c.compact), c.text) << c.seconds;
}

}  // namespace

namespace {

// The same item described again after what its text reads has changed gets
// the new text, never the one made before.
TEST_F(ItemNamesTest, ADescriptionFollowsEveryChangeOfWhatItReads) {
  // Each change is a plain function pointer, so its lambda can capture nothing and gets the
  // multipliers and the definition as arguments; the clock is reached through a static method.
  struct Case {
    const char* change;
    void (*apply)(AttributeParams&, CItem&);
  };
  const Case cases[] = {
      {"name", [](AttributeParams&, CItem& def) { def.name = "Short Sword"; }},
      {"position", [](AttributeParams&, CItem& def) { def.equip_position = 2; }},
      {"type", [](AttributeParams&, CItem& def) { def.type = 3; }},
      {"multiplier", [](AttributeParams& p, CItem&) { p.primary[1][0] = static_cast<std::uint8_t>(p.primary[1][0] + 1); }},
      {"clock", [](AttributeParams&, CItem&) { ItemNamesTest::server_seconds() += 3600; }},
  };
  // The attributes are chosen so that each change shows: type 1 uses the multiplier (2 x 1 becomes
  // 2 x 2), the progress flag reads the definition's type, the level reads the position, and state
  // 3 with an expiry of 50000 reads the clock (13h 53m becomes 12h 53m).
  ItemAttributes a;
  a.primary_type = 1;
  a.primary_value = 2;
  a.progress_flag = 1;
  a.special_b = 40;
  a.upgrade_level = 1;
  a.state = 3;
  a.expiry_low = 50000;
  for (const Case& c : cases) {
    // A fresh definition undoes the previous case's change to the item. The multiplier and the
    // clock keep theirs, so the text before the change is built anew in each pass.
    CItem& def = define(kSword, "Long Sword", kRightHand);
    const auto joined = [&] {
      const ItemNameText n = describe(kSword, a);
      std::string out = n.text;
      // The kind has to be part of the text: moving the item from position 8 to 2 leaves the line
      // "+1" as it is and only turns its kind from 1 to 2.
      for (const ItemTextSegment& line : n.lines) out += "|" + line.label + line.value + ":" + std::to_string(line.kind);
      return out;
    };
    const std::string before = joined();
    // Describing twice without a change must give the same text, so a difference further down can
    // come only from the change applied.
    EXPECT_EQ(joined(), before) << c.change;
    c.apply(params, def);
    const std::string after = joined();
    EXPECT_NE(after, before) << c.change;
  }
}

}  // namespace
