// The pet window's BONUSES, CLASS and SPELLS pages and the spell picker,
// through the character window's PETS tab as a player uses them.
#include <algorithm>
#include <memory>
#include <string>

#include "client/windows/social/pet_tables.h"

#include "tests/client/windows/social/pet_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

// Puts a pet in the player's first slot, selects a page of the pet window, draws a frame and
// checks the recorded texts and the commands that taps send. Tap positions are window coordinates
// counted from this page top, so a pet whose page starts elsewhere would make them miss. In the
// commands checked here, the integer at byte 11 tells the kind of command, the one at 19 the class
// or spell slot, and the one at 65 the spell id. The picker tests also set the picker's slot and
// scroll directly.
constexpr int kPageTop = 290 + 52;  // B for a pet without a mana row

class PetPages : public qm::test::PetWindowFixture {
 protected:
  void SetUp() override { open_pets(); }
  static std::int32_t i32_at(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(u32_at(b, at)); }
  void show_page(int page) {
    // Setting the page draws nothing by itself; the frame after it gives the text checks something
    // to read.
    pets().page = page;
    frame();
  }
  // A Mage without mana (its page top stays at kPageTop) knowing spells.
  PetSlot& mage(int slots) {
    PetSlot& pet = give_pet(0, 6, "Ram", 3);
    pet.spell_slots = static_cast<std::uint8_t>(slots);
    return pet;
  }
  // Five pixels into row j, rows being 24 px apart: 363, 387 and 411 for rows 0, 1 and 2.
  int spell_row_y(int j) { return kPageTop + 16 + 24 * j + 5; }
};

TEST_F(PetPages, BonusesFollowTheLevel) {
  const struct {
    int pet_class;
    int level;
    const char* now;
    const char* next;  // null: no arrow for the first row
  } cases[] = {
      {1, 3, "+280", "+320"},  // Warrior HP
      {1, 0, "+200", nullptr}, // levels 0 and 1 give the same
      {2, 5, "+90", nullptr},  // Hunter HP at the top: no next
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    give_pet(0, 1, "Bun", c.pet_class).level = static_cast<std::uint8_t>(c.level);
    show_page(0);
    EXPECT_TRUE(drawn(c.now));
    // The arrow depends on the value changing, not on the level: at level 0 the next level gives
    // +200 again, so there is none.
    EXPECT_EQ(drawn("->"), c.next != nullptr);
    if (c.next != nullptr) {
      EXPECT_TRUE(drawn(c.next));
    }
    // The heading goes by level alone, so level 0 shows "Next upgrade (+1)" although its first row
    // has no arrow.
    EXPECT_EQ(drawn("Next upgrade (+" + std::to_string(c.level + 1) + ")"), c.level < 5);
  }
  give_pet(0, 1, "Bun", 2).level = 5;
  show_page(0);
  EXPECT_TRUE(drawn("+9")) << "Hunter Critical at level 5";
  give_pet(0, 1, "Bun", 0);
  show_page(0);
  EXPECT_TRUE(drawn("Choose a class to get bonuses."));
}

TEST_F(PetPages, AClassIsChosenOnceOnly) {
  give_pet(0, 1, "Bun", 0);
  show_page(1);
  // The cards are 116 px apart, so x = 174 hits the second one. Its index is 1 and the class sent
  // is 2.
  auto sent = pet_commands_by_tap(8 + 116 * 1 + 50, kPageTop + 30);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 7);
  EXPECT_EQ(i32_at(sent[0], 19), 2);

  slot(0).pet_class = 1;
  frame();
  EXPECT_TRUE(drawn("The class is permanent."));
  // Every card is tapped, the chosen one too, and none may send a command.
  for (int h = 0; h < 3; ++h) EXPECT_TRUE(pet_commands_by_tap(8 + 116 * h + 50, kPageTop + 30, 0).empty()) << h;
}

TEST_F(PetPages, HunterQuestModeToggles) {
  give_pet(0, 1, "Bun", 2);
  show_page(1);
  const auto sent = pet_commands_by_tap(300, kPageTop + 90);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 9);
}

TEST_F(PetPages, SpellSlotsCountOneToThreeAndOnlyTheFirstLockedRowUnlocks) {
  const struct {
    int stored;
    int usable;
  } cases[] = {{0, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}};
  // The stored count is held to 1..3: 0 still gives one usable slot and 4 gives three.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    mage(c.stored);
    show_page(2);
    EXPECT_EQ(texts.all("Empty").size(), static_cast<std::size_t>(c.usable));
    EXPECT_EQ(drawn("UNLOCK"), c.usable < 3);
    // With 1 stored, row 1 sends the unlock and row 2 nothing, so slots can't be unlocked out of
    // order. With three usable the loop has no rows.
    for (int j = c.usable; j < 3; ++j) {
      const auto sent = pet_commands_by_tap(300, spell_row_y(j), j == c.usable ? 1 : 0);
      ASSERT_EQ(sent.size(), j == c.usable ? 1u : 0u) << "row " << j;
      if (!sent.empty()) {
        EXPECT_EQ(i32_at(sent[0], 11), 11);
      }
    }
  }
}

TEST_F(PetPages, ClearSendsOnlyForAFilledSlotAndBadIdsShowEmpty) {
  know_spell(12, "Fireball");
  PetSlot& pet = mage(3);
  // Slot 2's 140 doesn't fit a signed byte and becomes -116, so the row counts as empty and has
  // nothing to clear.
  pet.spells = {12, 0, 140};
  show_page(2);
  EXPECT_TRUE(drawn("Fireball"));
  EXPECT_EQ(texts.all("Empty").size(), 2u) << "0 and an id outside 1..99";
  const auto sent = pet_commands_by_tap(330, spell_row_y(0));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 8);
  EXPECT_EQ(i32_at(sent[0], 19), 0);
  // Clearing is the same command 8 that sets a spell, with spell id 0.
  EXPECT_EQ(i32_at(sent[0], 65), 0);
  EXPECT_TRUE(pet_commands_by_tap(330, spell_row_y(1), 0).empty());
  EXPECT_TRUE(pet_commands_by_tap(330, spell_row_y(2), 0).empty()) << "140 reads as a negative byte";
}

TEST_F(PetPages, PickerListsKnownSpellsAndSetsTheSlot) {
  know_spell(5, "Heal");
  know_spell(30, "Blizzard");
  // A spell is listed only when it is both defined and known; 40 and 50 each lack one half.
  game.magic_table[40] = std::make_unique<CMagic>();  // defined, not known
  player().spells_known[50] = 1;                      // known, not defined
  mage(2);
  show_page(2);
  tap_window(280, spell_row_y(1));
  ASSERT_EQ(pets().picker_slot, 1);
  frame();
  // The title counts from one, while picker_slot and the command count from zero.
  EXPECT_TRUE(drawn("Select Spell 2"));
  EXPECT_EQ(pets().known_spells(), (std::vector<int>{5, 30}));
  // List rows are 16 px high from y = 128, so y = 148 is in the second row, spell 30.
  const auto sent = pet_commands_by_tap(100, 128 + 16 + 4);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(i32_at(sent[0], 11), 8);
  EXPECT_EQ(i32_at(sent[0], 19), 1);
  EXPECT_EQ(i32_at(sent[0], 65), 30);
  EXPECT_EQ(pets().picker_slot, -1);
}

TEST_F(PetPages, PickerHidesTheActionRowAndCombatButtons) {
  mage(1);
  pets().picker_slot = 0;
  frame();
  EXPECT_FALSE(drawn("FEED"));
  for (int k = 0; k < 4; ++k) EXPECT_TRUE(pet_commands_by_tap(8 + 87 * k + 40, 470, 0).empty()) << "action " << k;
  // The combat row lies inside the panel: the picker takes the tap.
  EXPECT_TRUE(pet_commands_by_tap(142 + 10, 295, 0).empty());
  // The taps above were swallowed without closing the picker; the tap at (330, 105) does close it.
  EXPECT_EQ(pets().picker_slot, 0);
  tap_window(330, 105);
  EXPECT_EQ(pets().picker_slot, -1);
}

TEST_F(PetPages, PickerScrollsInStepsOfTwoAndClamps) {
  const struct {
    int known;
    int wheel_down_frames;
    int scroll;
    bool bar;
  } cases[] = {{19, 3, 0, false}, {20, 3, 1, true}, {40, 3, 6, true}, {40, 30, 21, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.known);
    // Spells known from the case before would lengthen the list.
    for (int id = 1; id <= 99; ++id) player().spells_known[static_cast<std::size_t>(id)] = 0;
    for (int id = 1; id <= c.known; ++id) know_spell(id, "Spell" + std::to_string(id));
    mage(1);
    pets().picker_slot = 0;
    // The scroll is kept between cases and has to start from the top.
    pets().picker_scroll = 0;
    for (int f = 0; f < c.wheel_down_frames; ++f) {
      input()->begin_frame();
      input()->feed_mouse_position(wx(100), wy(200));
      input()->feed_wheel(-1);
      dialogs().draw_all();
    }
    frame_at(wx(100), wy(200));
    EXPECT_EQ(pets().picker_scroll, c.scroll);
    std::size_t rows = 0;
    for (int id = 1; id <= c.known; ++id) rows += drawn("Spell" + std::to_string(id)) ? 1 : 0;
    EXPECT_EQ(rows, 19u);
    const auto thumb = shapes_of(pet_colour(0xd4a64a));
    bool bar = false;
    for (const auto& s : thumb) {
      // Shapes of this colour at another x are not the scrollbar.
      if (s.x != wx(346)) continue;
      bar = true;
      // 20 known spells give 288 px and 40 give 144.
      EXPECT_EQ(s.height, std::max(5776 / c.known, 16));
    }
    EXPECT_EQ(bar, c.bar);
  }
}

}  // namespace
