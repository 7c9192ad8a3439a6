// The pet window as a player meets it in the character window's PETS tab:
// what the card, bars and buttons show for each pet state, and the pet
// commands its buttons and forms send.
#include <cstring>

#include <algorithm>

#include "client/assets/clock.h"
#include "client/media/audio_manager.h"
#include "client/windows/social/pet_tables.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/social/pet_window_fixture.h"
#include "tests/support/recording_sprite.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

// Drives the pet window inside a running game screen, starting each test with the PETS tab already
// open. A test writes pets straight into the player record, draws a frame and reads back the
// recorded texts, shapes and sprites, or taps a point of the window and inspects the commands
// sent. Recorded drawing belongs to the last frame, so a change to the record needs a new frame
// before it can be seen. Tap positions are relative to the window, while recorded positions are on
// the screen and go through wx and wy.
class PetWindow : public qm::test::PetWindowFixture {
 protected:
  void SetUp() override { open_pets(); }
  std::uint32_t now() const { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }
  static std::int32_t i32_at(const Bytes& b, std::size_t at) { return static_cast<std::int32_t>(u32_at(b, at)); }
  // The fills of exactly this colour drawn last frame.
  std::size_t fills(qm::shared::render::RgbaColor c) { return shapes_of(c).size(); }
  // Sends nothing within the wait: the tap was taken or refused quietly.
  std::size_t commands_after_tap(int dx, int dy) { return pet_commands_by_tap(dx, dy, 0).size(); }
  // Every text drawn last frame, wrapped lines joined again by spaces.
  std::string all_text() const {
    std::string out;
    for (const auto& t : texts.texts()) out += t.text + " ";
    return out;
  }
};

constexpr int kActionY = 470;
// A point inside action button k, counted from the left: FEED, RENAME, UPGRADE, EQUIP. The buttons
// repeat every 87 pixels, so k = 2 gives 8 + 174 + 40 = 222.
int action_x(int k) { return 8 + 87 * k + 40; }

TEST_F(PetWindow, SelectedSlotAboveTwoShowsAndCommandsSlotZero) {
  give_pet(0, 2, "Tom");
  give_pet(1, 3, "Bones");
  // Only slots 0 to 2 exist, so 3 must fall back to 0. Slot 1 holds a different pet to expose a
  // wrong choice.
  player().selected_pet_slot = 3;
  frame();
  EXPECT_EQ(pets().shown_slot(), 0);
  ASSERT_NE(texts.last("Tom"), nullptr);
  const auto sent = pet_commands_by_tap(action_x(0), kActionY);
  ASSERT_EQ(sent.size(), 1u);
  // Offset 11 of a pet command holds the action, 1 for feed, and offset 15 the slot. The command
  // must name the slot that is shown, not the stored 3.
  EXPECT_EQ(i32_at(sent[0], 11), 1);
  EXPECT_EQ(i32_at(sent[0], 15), 0);
}

TEST_F(PetWindow, StatusBadgeAndButtonsFollowTheLifeOfThePet) {
  struct Case {
    const char* what;
    int hp;
    std::int64_t respawn_in_ms;  // 0: none; negative: already past
    const char* badge;
    bool any_command;
  };
  const Case cases[] = {
      {"alive and resting", 50, 0, "Resting", true},
      {"respawning 2.5 s", 0, 2500, "RESP 3s", false},
      {"respawning 1 ms", 0, 1, "RESP 1s", false},
      {"respawn time passed", 0, -5, "Ready", true},
      {"dead without a time", 0, 0, "Ready", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PetSlot& pet = give_pet(0, 1, "Bun");
    pet.hp = c.hp;
    // Zero has to stay zero, since it means no respawn time, so only the other offsets are added
    // to the clock. The 1 ms row reads RESP 1s only while the clock stands still until the frame
    // is drawn.
    pet.respawn_at = c.respawn_in_ms == 0 ? 0 : static_cast<std::uint32_t>(now() + c.respawn_in_ms);
    pet.level = 1;
    auto* sheet = new qm::test::RecordingSprite(4, 20, 20);
    // Species 1 has no sheet of its own here, so the card draws from the borrowed block, at its
    // fifth key. A new recorder for each case keeps the draw count to this case's frame.
    game.sprites.set(16440 + 56 * 55 + 4, sheet);
    frame();
    EXPECT_TRUE(drawn(c.badge));
    ASSERT_EQ(sheet->draws().size(), 1u);
    EXPECT_FLOAT_EQ(sheet->draws()[0].params.alpha, c.hp > 0 ? 1.0f : 0.45f);
    // FEED, RENAME and UPGRADE only for a living pet; EQUIP also when ready.
    for (int k = 0; k < 3; ++k) {
      // RENAME expects no command even for a living pet, because its tap only opens the form.
      EXPECT_EQ(commands_after_tap(action_x(k), kActionY), 0u + (c.hp > 0 && k != 1 ? 1u : 0u)) << "button " << k;
      // The form opened by RENAME is closed before the next button is tried.
      if (pets().rename_active) tap_window(227, 210);
    }
    EXPECT_EQ(commands_after_tap(action_x(3), kActionY), c.any_command ? 1u : 0u) << "EQUIP";
  }
}

TEST_F(PetWindow, BarsDrawAgainstAtLeastOneAndHungerColours) {
  struct Case {
    int hunger;
    qm::shared::render::RgbaColor colour;
  };
  const Case cases[] = {{61, pet_colour(0x3ab64a)}, {31, pet_colour(0xd8c03a)}, {30, pet_colour(0xd23a2c)},
                        {140, pet_colour(0x3ab64a)}, {-5, pet_colour(0xd23a2c)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hunger);
    PetSlot& pet = give_pet(0, 1, "Bun");
    pet.hunger = c.hunger;
    // Zero health out of zero is the case where a bar would divide by zero; the window counts the
    // maximum as 1 instead.
    pet.hp = 0;
    pet.max_hp = 0;
    frame();
    bool found = false;
    for (const auto& s : shapes_of(c.colour)) {
      // Colour alone could match another shape, so the hunger bar is also picked out by its row
      // and left edge.
      if (s.kind == s.kFill && s.y == wy(258 + 16) && s.x == wx(70)) {
        found = true;
        // Hunger is held to 0..100 and scaled to 194 pixels in whole numbers: 61 gives 11834 / 100
        // = 118, and 140 fills the full 194.
        EXPECT_EQ(s.width, std::clamp(c.hunger, 0, 100) * 194 / 100);
      }
    }
    // At -5 the bar has no width, so it may be missing from the drawing; at the other values it
    // must be there.
    EXPECT_TRUE(found || c.hunger <= 0);
    EXPECT_TRUE(drawn("0 / 1")) << "max_hp 0 bars against 1";
  }
}

TEST_F(PetWindow, ManaRowOnlyForAMageWithMana) {
  const struct {
    int pet_class;
    int max_mana;
    int combat_row;
  } cases[] = {{3, 40, 306}, {3, 0, 290}, {1, 40, 290}, {0, 0, 290}};
  for (const auto& c : cases) {
    PetSlot& pet = give_pet(0, 5, "Coop", c.pet_class);
    pet.max_mana = c.max_mana;
    pet.mana = c.max_mana / 2;
    frame();
    EXPECT_EQ(DialogBox_Pet::combat_row(pet), c.combat_row);
    bool mana_row = false;
    // The word may also be drawn elsewhere in the window, so only a label at the height of the
    // mana row counts.
    for (const auto& t : texts.all("Mana")) mana_row = mana_row || t.y == wy(258 + 16 - 4);
    EXPECT_EQ(mana_row, c.combat_row == 306) << c.pet_class << " " << c.max_mana;
    const auto* label = texts.last("Combat Mode");
    ASSERT_NE(label, nullptr);
    // Ties the static helper to what is drawn: the row moves down 16 pixels, from 290 to 306, when
    // mana is shown.
    EXPECT_EQ(label->y, wy(c.combat_row + 2));
  }
}

TEST_F(PetWindow, UnknownSpeciesShowsAQuestionMarkAndNoSprite) {
  give_pet(0, 13, "Odd");
  auto* own = new qm::test::RecordingSprite(4, 20, 20);
  // Loads the sheet that species without their own borrow, so an empty draw list proves that an
  // unknown species does not fall back to it.
  game.sprites.set(16440 + 56 * 55 + 4, own);
  frame();
  EXPECT_TRUE(drawn("?"));
  EXPECT_TRUE(own->draws().empty());
  EXPECT_TRUE(drawn("Odd"));
  EXPECT_TRUE(drawn("Resting"));
  EXPECT_FALSE(drawn("Range: 1"));
}

TEST_F(PetWindow, CardDrawsTheSpeciesSheetWhenLoaded) {
  give_pet(0, 4, "Az");
  // The first key of the block is what makes the lookup choose the species' own sheet; the picture
  // drawn is the one at key + 4. Both must be loaded for the card to show it.
  game.sprites.set(25000 + 56 * 3, new qm::test::RecordingSprite());
  auto* drawn_sheet = new qm::test::RecordingSprite(3, 20, 20);
  game.sprites.set(25000 + 56 * 3 + 4, drawn_sheet);
  frame();
  ASSERT_EQ(drawn_sheet->draws().size(), 1u);
  EXPECT_EQ(drawn_sheet->draws()[0].x, wx(180));
  EXPECT_EQ(drawn_sheet->draws()[0].y, wy(224));
  EXPECT_TRUE(drawn("Dark"));
  EXPECT_TRUE(drawn("Range: 5"));
}

TEST_F(PetWindow, EachCommandTravelsByteExact) {
  PetSlot& pet = give_pet(1, 3, "Bones", 0);
  // Slot 1 rather than 0, so that a slot left out of the command would show up as a wrong byte.
  player().selected_pet_slot = 1;
  pet.level = 2;
  struct Case {
    const char* what;
    int dx, dy;
    int action, b, c;
  };
  // The combat buttons are tapped at y 290, which holds because this pet has no class and so no
  // mana row.
  const Case cases[] = {
      {"feed", action_x(0), kActionY, 1, 0, 0},
      {"upgrade", action_x(2), kActionY, 3, 0, 0},
      {"equip", action_x(3), kActionY, 4, 0, 0},
      {"peace", 142 + 10, 290 + 5, 10, 0, 0},
      {"aggro", 142 + 140 + 10, 290 + 5, 10, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto sent = pet_commands_by_tap(c.dx, c.dy);
    ASSERT_EQ(sent.size(), 1u);
    // All bytes not set below must be zero, including the name field that starts at offset 23.
    Bytes want(69, 0);
    // Bytes 4 and 5 are the command number, low byte first: 0x0A80 is 2688, the value of
    // kPetCommand.
    const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F, 0x80, 0x0A, 120, 0, 130, 0, 0};
    std::memcpy(want.data(), head, sizeof head);
    want[11] = static_cast<std::uint8_t>(c.action);
    want[15] = 1;
    want[19] = static_cast<std::uint8_t>(c.b);
    want[65] = static_cast<std::uint8_t>(c.c);
    EXPECT_EQ(sent[0], want);
  }
  // The same button turns into unequip, action 5, once the selected slot is also the equipped one.
  player().equipped_pet_slot = 1;
  const auto unequip = pet_commands_by_tap(action_x(3), kActionY);
  ASSERT_EQ(unequip.size(), 1u);
  EXPECT_EQ(i32_at(unequip[0], 11), 5);
}

TEST_F(PetWindow, RenameSendsOneToTwentyBytesOnly) {
  const struct {
    const char* what;
    std::string typed;
    bool sent;
  } cases[] = {{"a new name", "Rexy", true}, {"twenty bytes", std::string(20, 'r'), true}, {"emptied", "", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    give_pet(0, 1, "Bun");
    tap_window(action_x(1), kActionY);
    ASSERT_TRUE(pets().rename_active);
    EXPECT_EQ(pets().rename_text, "Bun");
    text_input_manager::instance().set_text(c.typed);
    // The tap at (120, 210) confirms the form. An empty name closes it too, but sends nothing.
    const auto sent = pet_commands_by_tap(120, 210, c.sent ? 1 : 0);
    EXPECT_FALSE(pets().rename_active);
    ASSERT_EQ(sent.size(), c.sent ? 1u : 0u);
    if (c.sent) {
      EXPECT_EQ(i32_at(sent[0], 11), 2);
      // Reads up to the first zero byte, so a twenty-byte name passes only if a zero follows it in
      // the command.
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 23)), c.typed);
    }
  }
  // More than twenty bytes never reach the server, even set behind the box.
  give_pet(0, 1, "Bun");
  tap_window(action_x(1), kActionY);
  // Input is detached first, so the oversized name goes straight into the field and the length
  // check on sending is tested by itself.
  text_input_manager::end_input();
  pets().rename_text = std::string(21, 'x');
  EXPECT_EQ(commands_after_tap(120, 210), 0u);
  EXPECT_FALSE(pets().rename_active);
}

TEST_F(PetWindow, UpgradeHintNamesTheCostOfTheCurrentLevel) {
  const struct {
    int level;
    const char* hint;
  } cases[] = {{0, "Upgrade pet to Lvl 1. Cost: 100 EK + 50 Contribution. Increases stat bonuses."},
               {3, "Upgrade pet to Lvl 4. Cost: 500 EK + 400 Contribution. Increases stat bonuses."},
               {5, "Pet has reached the maximum upgrade level (5)."}};
  for (const auto& c : cases) {
    give_pet(0, 1, "Bun").level = static_cast<std::uint8_t>(c.level);
    // The hint appears on hovering, without a tap. It names the next level but takes the cost from
    // the current one: at level 3 it offers Lvl 4 for 500 and 400.
    frame_at(wx(action_x(2)), wy(kActionY));
    EXPECT_NE(all_text().find(c.hint), std::string::npos) << c.level;
    EXPECT_TRUE(drawn(c.level >= 5 ? "MAX" : "UPGRADE"));
  }
}

TEST_F(PetWindow, SlotButtonsSelectAndEndARename) {
  give_pet(0, 1, "Bun");
  give_pet(2, 2, "Tom");
  tap_window(action_x(1), kActionY);
  ASSERT_TRUE(pets().rename_active);
  // Earlier taps may have left sound requests behind, which would spoil the check for silence.
  AudioManager::instance().clear_sound_requests();
  tap_window(8 + 116 * 0 + 50, 70);  // the selected slot: taken, no sound
  EXPECT_TRUE(sounds().empty());
  EXPECT_TRUE(pets().rename_active);
  tap_window(8 + 116 * 2 + 50, 70);
  EXPECT_EQ(player().selected_pet_slot, 2);
  EXPECT_FALSE(pets().rename_active);
  // Ending the rename must also release the text input, or further typing would still go into the
  // old name field.
  EXPECT_FALSE(text_input_manager::instance().is_bound_to(pets().rename_text));
  frame();
  EXPECT_TRUE(drawn("Empty slot"));  // slot 1's button
}

}  // namespace
