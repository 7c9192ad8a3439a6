// The pet window's tables and derived states: species rows, upgrade costs,
// class bonuses by level, the life of a slot and the card's sprite block.
#include <gtest/gtest.h>

#include "client/core/sprite_tables.h"
#include "client/windows/social/pet_kinds.h"
#include "client/windows/social/pet_tables.h"
#include "client/world/player/player_record.h"
#include "tests/support/recording_sprite.h"

namespace {

// Checks the pet lookups as plain functions, with no window or game screen. The tests walk small
// tables of inputs and expected results, and the current time is passed in as a number, so nothing
// waits on a clock. Many rows sit on an edge: the last valid id or level, the first one past it,
// or the exact moment a state changes.
TEST(PetTables, SpeciesCarryRangeAndElement) {
  const struct {
    int id;
    int range;
    int element;
    const char* element_name;
  } cases[] = {{1, 1, 0, nullptr}, {4, 5, 3, "Dark"},  {5, 1, 5, "Strike"}, {6, 2, 2, "Ice"},
               {7, 2, 1, "Fire"},  {9, 4, 5, "Strike"}, {12, 2, 4, "Light"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const PetKind* kind = pet_kind(c.id);
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->range, c.range);
    EXPECT_EQ(kind->element, c.element);
    const PetNamedColour* element = pet_element(kind->element);
    // Species 1 carries element 0, which has no entry, so null is the correct answer there and
    // callers must test for it before reading a name.
    if (c.element_name == nullptr) {
      EXPECT_EQ(element, nullptr);
    } else {
      ASSERT_NE(element, nullptr);
      EXPECT_STREQ(element->name, c.element_name);
    }
  }
  // Elements run from 1 to 5 and classes from 1 to 3, so these ids lie just outside or far off and
  // must give null.
  for (int bad : {0, 6, -1}) EXPECT_EQ(pet_element(bad), nullptr) << bad;
  for (int bad : {0, 4, 255}) EXPECT_EQ(pet_class_info(bad), nullptr) << bad;
}

TEST(PetTables, UpgradeCostsByLevel) {
  const struct {
    int level;
    int ek;
    int contribution;
  } cases[] = {{0, 100, 50}, {1, 200, 100}, {2, 300, 200}, {3, 500, 400}, {4, 800, 600}, {5, 0, 0}, {-1, 0, 0}};
  for (const auto& c : cases) {
    // The cost is looked up by the level the pet has now: level 0 pays 100 and 50 to reach level
    // 1. At 5 there is nothing left to buy, so the cost is zero, as it is for a negative level.
    const PetUpgradeCost cost = pet_upgrade_cost(c.level);
    EXPECT_EQ(cost.ek, c.ek) << c.level;
    EXPECT_EQ(cost.contribution, c.contribution) << c.level;
  }
}

TEST(PetTables, BonusValueScalesWithLevelAndTruncates) {
  const struct {
    int pet_class;
    int stat;
    int level;
    int value;
  } cases[] = {
      {1, 0, 3, 280},   // Warrior HP
      {2, 11, 5, 9},    // Hunter Critical: 5 x 1.8
      {1, 0, 0, 200},   {1, 0, 1, 200}, {1, 0, 2, 240}, {1, 0, 5, 360},
      {1, 0, 9, 360},   // levels clamp to 5
      {1, 0, -3, 200},  // and to 0
      {3, 1, 4, 160},   // Mage mana
      {2, 3, 2, 6},     // 5 x 1.2
      {1, 1, 3, 0},     // a statistic the class lacks
      {0, 0, 3, 0},     {4, 0, 3, 0},
  };
  for (const auto& c : cases) {
    // Each level above the first adds a fifth of the base: Warrior HP at level 3 is 200 x 1.4 =
    // 280. Level 0 gives the same 200 as level 1.
    EXPECT_EQ(pet_bonus_value(c.pet_class, c.stat, c.level), c.value)
        << "class " << c.pet_class << " stat " << c.stat << " level " << c.level;
  }
  EXPECT_EQ(pet_class_bonuses(2).count, 7);
  EXPECT_EQ(pet_class_bonuses(2).left_column, 4);
  EXPECT_EQ(pet_class_bonuses(0).count, 0);
}

TEST(PetTables, LifeOfASlot) {
  const struct {
    const char* what;
    int species;
    int hp;
    std::uint32_t respawn_at;
    PetLife life;
  } cases[] = {
      {"no pet", 0, 50, 0, PetLife::Empty},
      {"alive", 3, 1, 0, PetLife::Alive},
      {"dead, coming back", 3, 0, 5000, PetLife::Respawning},
      {"dead, time passed", 3, 0, 1000, PetLife::Ready},
      {"dead at the very moment", 3, 0, 2000, PetLife::Ready},
      {"dead without a time", 3, 0, 0, PetLife::Ready},
      {"health with a time still ahead", 3, 40, 5000, PetLife::Respawning},
  };
  for (const auto& c : cases) {
    PetSlot slot;
    slot.species = static_cast<std::uint8_t>(c.species);
    slot.hp = c.hp;
    slot.respawn_at = c.respawn_at;
    // With the clock at 2000, a time of 5000 is still ahead, while 2000 itself already counts as
    // passed. Species 0 wins over any health, and a pending time wins over health 40.
    EXPECT_EQ(pet_life(slot, 2000), c.life) << c.what;
  }
}

TEST(PetTables, RespawnSecondsRoundUp) {
  const struct {
    std::uint32_t left_ms;
    std::uint32_t seconds;
  } cases[] = {{1, 1}, {999, 1}, {1000, 1}, {1001, 2}, {29999, 30}, {30000, 30}};
  for (const auto& c : cases) {
    PetSlot slot;
    // The slot holds an absolute time, here 10000 plus what is left. 1001 ms left reads as 2, so
    // the countdown does not show 0 while time remains.
    slot.respawn_at = 10000 + c.left_ms;
    EXPECT_EQ(pet_respawn_seconds(slot, 10000), c.seconds) << c.left_ms;
  }
}

TEST(PetTables, CardSheetIsTheSpeciesOwnElseABorrowedBlock) {
  SpriteTable sprites;
  // This is the only sheet in the table, at key 25168, so species 4 finds its own block. The
  // others get a key from the 16440 range although no sheet is loaded there.
  sprites.set(25000 + 56 * 3, new qm::test::RecordingSprite());
  const struct {
    int species;
    std::uint64_t key;
  } cases[] = {{4, 25000 + 56 * 3}, {1, 16440 + 56 * 55}, {2, 16440 + 56 * 56},
               {3, 16440 + 56 * 14}, {5, 16440 + 56 * 55}, {12, 16440 + 56 * 55}};
  for (const auto& c : cases) EXPECT_EQ(pet_sprite_key(c.species, sprites), c.key) << c.species;
}

TEST(PetTables, SelectedSlotAboveTwoReadsAsZero) {
  const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {255, 0}};
  for (const auto& [stored, shown] : cases) EXPECT_EQ(pet_shown_slot(static_cast<std::uint8_t>(stored)), shown);
}

}  // namespace
