// The equipment summary the MODS page shows: worn items, their attributes
// and definitions, the player's attributes and the fixed sets.
#include "client/windows/titles/equipment_modifiers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/core/game_records.h"
#include "client/windows/items/item.h"

namespace {

using M = EquipmentModifiers;

// Each test fills a ModifierInputs by hand, has sum_equipment_modifiers total it and compares the
// resulting figures by index. The input holds plain pointers to the fixture's definition table,
// multiplier table and items, so a change made between two calls to sum() is seen by the second.
// An item and its definition meet only through their id, which lets a test supply either one
// without the other.
class Modifiers : public ::testing::Test {
 protected:
  Modifiers() {
    definitions.resize(7000);
    in.definitions = &definitions;
    in.multipliers = &params;
  }
  // The slot is the item's position in the list, so an unworn item still uses up a slot number and
  // leaves it empty. Items are held by unique_ptr so that the returned reference and the pointer
  // in in.worn survive later growth of the vector.
  CItem& wear(std::int16_t id, bool worn = true) {
    items.push_back(std::make_unique<CItem>());
    CItem& item = *items.back();
    item.id = id;
    if (worn) in.worn[items.size() - 1] = &item;
    return item;
  }
  // The id is the index into the table, so it must lie in 0..6999; defining an id again replaces
  // its entry and invalidates earlier references to it.
  CItem& define(std::int16_t id, std::int16_t kind, std::int16_t first = 0, std::int16_t second = 0,
                std::int16_t third = 0) {
    definitions[static_cast<std::size_t>(id)] = std::make_unique<CItem>();
    CItem& def = *definitions[static_cast<std::size_t>(id)];
    def.id = id;
    def.effect_type = kind;
    def.effect_value[0] = first;
    def.effect_value[1] = second;
    def.effect_value[2] = third;
    return def;
  }
  M sum() const { return sum_equipment_modifiers(in); }

  std::vector<std::unique_ptr<CItem>> definitions;
  std::vector<std::unique_ptr<CItem>> items;
  AttributeParams params;
  ModifierInputs in;
};

TEST_F(Modifiers, UnwornItemsAddNothingAndUnknownIdsStillAddTheirAttributes) {
  CItem& loose = wear(10, false);
  loose.attribute_bytes[1] = 5;
  loose.attribute_bytes[2] = 9;
  // The definition exists and the attribute is set, so only the missing worn pointer can keep the
  // figures at zero.
  define(10, 2, 50, 7);
  EXPECT_EQ(sum().values, M{}.values);

  // Id 7200 lies past the 7000 table entries, so the lookup must cope with an index out of range.
  // The item's own attribute still gives 4.
  CItem& unknown = wear(7200);
  unknown.attribute_bytes[3] = 1;  // poison resistance
  unknown.attribute_bytes[4] = 4;
  unknown.gem_id = {2002, 2006, 1};
  const M m = sum();
  EXPECT_EQ(m[M::kPoisonResist], 4);
  EXPECT_EQ(m[M::kEarthAbsorption], 3);
  EXPECT_EQ(m[M::kHolyAbsorption], 3);
  EXPECT_EQ(m[M::kAttackSpeed], 0);
}

TEST_F(Modifiers, MultipliersBelowTwoLeaveTheValue) {
  struct Case {
    std::uint8_t multiplier;
    std::int32_t shown;
  };
  CItem& ring = wear(5);
  ring.attribute_bytes[1] = 13;  // crush chance
  ring.attribute_bytes[2] = 4;
  for (const Case& c : {Case{0, 4}, Case{1, 4}, Case{3, 12}}) {
    // The row is the attribute number from byte 1. A multiplier of 3 turns 4 into 12, while 0 must
    // not wipe the value out.
    params.primary[13][0] = c.multiplier;
    EXPECT_EQ(sum()[M::kCrushChance], c.shown) << int{c.multiplier};
  }
}

TEST_F(Modifiers, AttributesAndDefinitionsReachTheirFigures) {
  CItem& armour = wear(20);
  define(20, 2, 40, 6);
  // The upgrade level is added to the defined defence: 40 + 3 = 43. The second value, 6, arrives
  // as absorption unchanged.
  armour.upgrade_level() = 3;
  CItem& staff = wear(21);
  define(21, 1).item_kind = 7;
  // The staff's level 2 counts in both damage figures: 11 + 2 = 13 magical, and 0 + 2 = 2
  // physical.
  definitions[21]->effect_value[2] = 11;
  staff.upgrade_level() = 2;
  CItem& slayer = wear(22);
  slayer.attribute_bytes[1] = 52;  // dragons
  slayer.attribute_bytes[2] = 99;
  // For this attribute the amount comes from the word, 17; the 99 in byte 2 is there to show that
  // it is not used.
  slayer.attribute_words[4] = 17;
  wear(23);  // an amulet
  define(23, 14, 12, 30);  // physical hit ratio, also magic hit
  const M m = sum();
  EXPECT_EQ(m[M::kDefenseRatio], 43);
  EXPECT_EQ(m[M::kPhysAbsorption], 6);
  EXPECT_EQ(m[M::kMagicalDamage], 13);
  EXPECT_EQ(m[M::kPhysicalDamage], 2);
  EXPECT_EQ(m.values[M::kSlayingFirst + 2], 17);
  EXPECT_EQ(m[M::kPhysHitRatio], 30);
  EXPECT_EQ(m[M::kMagicHitRatio], 30);
}

TEST_F(Modifiers, AttributesOfThePlayer) {
  struct Case {
    std::int32_t dex, dex_bonus, mag;
    std::int32_t hit, defense, magic_hit, resist;
  };
  // Hit is four fifths of dexterity plus bonus, with the fraction going up: 351 gives 280.8, shown
  // as 281. Defence counts dexterity above 350 without the bonus, so 300 + 100 gives 320 hit but
  // no defence. Magic above 50 adds to magic hit and above 350 to resistance: 360 gives 310 and
  // 10.
  const Case cases[] = {
      {0, 0, 0, 0, 0, 0, 0},       {1, 0, 0, 1, 0, 0, 0},         {350, 0, 51, 280, 0, 1, 0},
      {351, 0, 0, 281, 1, 0, 0},   {300, 100, 360, 320, 0, 310, 10},
  };
  for (const Case& c : cases) {
    in.dexterity = c.dex;
    in.dexterity_bonus = c.dex_bonus;
    in.magic = c.mag;
    const M m = sum();
    EXPECT_EQ(m[M::kPhysHitRatio], c.hit) << c.dex;
    EXPECT_EQ(m[M::kDefenseRatio], c.defense) << c.dex;
    EXPECT_EQ(m[M::kMagicHitRatio], c.magic_hit) << c.mag;
    EXPECT_EQ(m[M::kMagicResistance], c.resist) << c.mag;
  }
}

TEST_F(Modifiers, ThePlayersOwnBonusesReachTheirFigures) {
  struct Case {
    const char* name;
    std::int32_t ModifierBonuses::*bonus;
    M::Index figure;
  };
  const Case cases[] = {
      {"hit ratio", &ModifierBonuses::phys_hit_ratio, M::kPhysHitRatio},
      {"physical damage", &ModifierBonuses::physical_damage, M::kPhysicalDamage},
      {"magical damage", &ModifierBonuses::magical_damage, M::kMagicalDamage},
      {"physical absorption", &ModifierBonuses::phys_absorption, M::kPhysAbsorption},
      {"magic resistance", &ModifierBonuses::magic_resistance, M::kMagicResistance},
      {"poison resistance", &ModifierBonuses::poison_resist, M::kPoisonResist},
      {"experience", &ModifierBonuses::experience, M::kExperience},
      {"gold", &ModifierBonuses::gold, M::kGold},
      {"mana save", &ModifierBonuses::mana_save, M::kManaSave},
      {"crush damage", &ModifierBonuses::crush_damage, M::kCrushDamage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the bonuses leaves one field set per case. Comparing the whole array then also
    // catches a bonus that leaks into a second figure.
    in.bonuses = {};
    in.bonuses.*c.bonus = 17;
    M want;
    want.values[static_cast<std::size_t>(c.figure)] = 17;
    EXPECT_EQ(sum().values, want.values);
  }
}

TEST_F(Modifiers, SetsAddTheirBonusesOnlyWhenComplete) {
  for (const std::int16_t id : {403, 411, 419}) wear(id);
  EXPECT_FALSE(item_set_equipped(in, 403, 411, 419, 423));
  EXPECT_EQ(sum()[M::kPhysHitRatio], 0);
  wear(423);
  EXPECT_TRUE(item_set_equipped(in, 403, 411, 419, 423));
  // Both groups of four are now complete, so the figures below are the total over the two.
  for (const std::int16_t id : {966, 970, 974, 976}) wear(id);
  const M m = sum();
  EXPECT_EQ(m[M::kPhysHitRatio], 300);
  EXPECT_EQ(m[M::kPhysicalDamage], 85);
}

TEST_F(Modifiers, AbsorptionsAreCapped) {
  for (int i = 0; i < 5; ++i) {
    CItem& item = wear(static_cast<std::int16_t>(30 + i));
    item.attribute_bytes[3] = 9;  // magic absorption
    item.attribute_bytes[4] = 9;
    item.gem_id = {2003, 2003, 2003};
  }
  // A multiplier of 1 keeps the 9 of each item, so the five items make 45 before the cap of 30.
  params.secondary[9][0] = 1;
  // These five carry gems only. Together with the first five that makes 30 gems at 3 each, 90
  // before the cap of 80.
  for (int i = 0; i < 5; ++i) wear(static_cast<std::int16_t>(40 + i)).gem_id = {2003, 2003, 2003};
  const M m = sum();
  EXPECT_EQ(m[M::kMagicAbsorption], 30) << "45 from the items";
  EXPECT_EQ(m[M::kFireAbsorption], 80) << "90 from the enchantments";
}

}  // namespace
