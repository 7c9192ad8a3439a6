// The development world's pets: the list read back at the client's offsets,
// each pet command answered by a list that shows its effect, and commands a
// pet cannot take refused with the list unchanged.
#include "tools/dev_world/pet_service.h"

#include <gtest/gtest.h>

#include <string>

#include "common/message_reader.h"
#include "tests/support/message_builder.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using qm::common::MessageReader;
using qm::test::MessageBuilder;

// The moment the demo pets are made. Whiskers' 30 seconds of respawning count from it, so the pet
// is back at 80000.
constexpr std::uint64_t kEntry = 50000;
// The spells the player knows. The spell cases depend on them: 1 can be put in a slot, while 20 is
// refused.
const std::vector<std::uint8_t> kSpells{1, 10};

// The name field takes 42 bytes from offset 23 and so ends at 65, where c begins. What b and c
// mean depends on the action: for a spell b is the spell slot and c the spell, for combat mode b
// is the mode, for a class b is the class.
Bytes command(int action, int slot, int b = 0, int c = 0, const std::string& name = "") {
  return MessageBuilder(0x0FA314DC, dw::kPetCommand)
      .i32(11, action)
      .i32(15, slot)
      .i32(19, b)
      .text(23, name, 42)
      .i32(65, c)
      .length(69)
      .bytes();
}

// The pets are a member that every command in a test changes, so the order of commands within a
// test matters.
class DevPets : public ::testing::Test {
 protected:
  dw::DemoPets pets = dw::demo_pets(kEntry, kSpells);
  // The slot block of the answer's pet list.
  MessageReader list_of(const dw::PetAnswer& a) {
    // A fatal assertion cannot be used in a function that returns a value; with no message at all,
    // the at(0) below throws instead of reading past the end.
    EXPECT_EQ(a.messages.size(), 1u);
    // Copied into the fixture because the answer is often a temporary, as in list_of(ask(...)).
    // The next call replaces these bytes, and tests also read them directly.
    last = a.messages.at(0);
    return MessageReader(last.data(), last.size());
  }
  // Slot blocks start at offset 10 and take 60 bytes each, so slot 2 starts at 130.
  static std::size_t at(int slot) { return 10 + 60 * static_cast<std::size_t>(slot); }
  // By default a command comes one second after entry, while Whiskers is still dead.
  dw::PetAnswer ask(const Bytes& m, std::uint64_t now = kEntry + 1000) {
    return dw::answer_pet_message(pets, m, now, kSpells);
  }
  Bytes last;
};

TEST_F(DevPets, TheListAtEntryHoldsAnEquippedPetAMageAndOneComingBack) {
  const Bytes list = dw::pet_list_bytes(pets, kEntry);
  MessageReader m(list.data(), list.size());
  ASSERT_EQ(list.size(), 258u);
  EXPECT_EQ(m.u32(0), 0x0FA314D0u);
  EXPECT_EQ(m.u16(4), 3011);
  EXPECT_EQ(m.u32(6), 1u) << "the Mage is equipped";
  EXPECT_EQ(m.u8(at(0)), 1);
  EXPECT_EQ(m.text(at(0) + 1, 20), "Bunny");
  EXPECT_EQ(m.u8(at(1) + 47), 3) << "a Mage";
  EXPECT_GE(m.i32(at(1) + 39), 1) << "with mana";
  EXPECT_EQ(m.u8(at(1) + 48), 1);
  EXPECT_EQ(m.u8(at(1) + 49), 10);
  EXPECT_EQ(m.i32(at(2) + 23), 0) << "dead";
  EXPECT_EQ(m.i32(at(2) + 43), 30) << "back in 30 s";
  // Half a second is left at 29500 ms. Rounded down it would show 0 while the pet is still away.
  const Bytes later = dw::pet_list_bytes(pets, kEntry + 29500);
  EXPECT_EQ(MessageReader(later.data(), later.size()).i32(at(2) + 43), 1) << "seconds round up";
  const Bytes back = dw::pet_list_bytes(pets, kEntry + 30000);
  EXPECT_EQ(MessageReader(back.data(), back.size()).i32(at(2) + 43), 0);
}

TEST_F(DevPets, EachCommandShowsInTheNextList) {
  struct Case {
    const char* what;
    Bytes message;
    std::size_t offset;  // from the slot block, or 0 for the equipped value
    int slot;
    // Wide enough for both the signed values and 0xFFFFFFFF, the equipped value when no pet is
    // out.
    std::int64_t value;
    const char* record;
  };
  const Case cases[] = {
      {"feed", command(1, 0), 31, 0, 100, "Bunny fed"},
      {"upgrade", command(3, 0), 22, 0, 4, "Bunny upgraded to 4"},
      {"combat mode", command(10, 0, 2), 56, 0, 2, "Bunny combat mode 2"},
      {"spell", command(8, 1, 1, 1), 49, 1, 1, "Azzy spell 1 = 1"},
      {"unlock", command(11, 1), 51, 1, 3, "Azzy spell slots 3"},
      {"equip", command(4, 1), 0, 0, 1, "Azzy equipped"},
      {"unequip", command(5, 1), 0, 0, 0xFFFFFFFF, "Azzy unequipped"},
      {"rename", command(2, 0, 0, 0, "Hopper"), 1, 0, 'H', "renamed to Hopper"},
  };
  // The cases build on each other: unequip needs the equip before it, and the rename comes last
  // because the earlier records name Bunny.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::PetAnswer a = ask(c.message);
    EXPECT_EQ(a.record, c.record);
    const MessageReader m = list_of(a);
    // The offset also selects how wide the field is read. A new case on a one-byte field must be
    // added to the list below, or it is read as four bytes together with its neighbours.
    if (c.offset == 0) {
      EXPECT_EQ(m.u32(6), static_cast<std::uint32_t>(c.value));
    } else if (c.offset == 1) {
      // Offset 1 is the start of the name, so a single letter is compared: the H of Hopper.
      EXPECT_EQ(m.u8(at(c.slot) + 1), c.value);
    } else if (c.offset == 22 || c.offset == 49 || c.offset == 51 || c.offset == 56) {
      EXPECT_EQ(m.u8(at(c.slot) + c.offset), c.value);
    } else {
      EXPECT_EQ(m.i32(at(c.slot) + c.offset), c.value);
    }
  }
}

TEST_F(DevPets, AClassIsChosenOnceAndQuestModeIsAHuntersOnly) {
  // Takes Bunny's class away so that one can be chosen; class 3 is then accepted and the later
  // class 1 is not.
  pets.slots[0].pet_class = 0;
  EXPECT_EQ(ask(command(7, 0, 3)).record, "Bunny class 3");
  EXPECT_EQ(list_of(ask(command(7, 0, 1))).u8(at(0) + 47), 3) << "the class stays";
  // Reads the list that list_of stored on the line before.
  EXPECT_GE(MessageReader(last.data(), last.size()).i32(at(0) + 39), 1) << "a new Mage gets mana";
  EXPECT_EQ(ask(command(9, 0)).record, "Bunny quest mode refused");
  EXPECT_EQ(ask(command(9, 2)).record, "Whiskers quest mode off");
}

TEST_F(DevPets, CommandsAPetCannotTakeAreRefused) {
  const struct {
    const char* what;
    Bytes message;
    const char* record;
  } cases[] = {
      {"feeding the dead", command(1, 2), "Whiskers feed refused"},
      {"equipping while respawning", command(4, 2), "Whiskers equip refused"},
      {"an empty name", command(2, 0, 0, 0, ""), "Bunny rename refused"},
      {"a name of 21 bytes", command(2, 0, 0, 0, std::string(21, 'n')), "Bunny rename refused"},
      {"a spell not known", command(8, 1, 0, 20), "Azzy spell refused"},
      {"a locked spell slot", command(8, 1, 2, 1), "Azzy spell refused"},
      {"a slot outside 0..2", command(1, 7), "no pet in slot 7"},
      {"a mode outside 0..2", command(10, 0, 3), "Bunny combat mode refused"},
  };
  // Built for the same moment at which ask sends its commands. The list holds the seconds left
  // until a respawn, so another time could differ even if nothing changed.
  const Bytes before = dw::pet_list_bytes(pets, kEntry + 1000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::PetAnswer a = ask(c.message);
    EXPECT_EQ(a.record, c.record);
    // Called to check for a single message and to fill last, which is then compared byte for byte.
    list_of(a);
    EXPECT_EQ(last, before);
  }
  // One byte short of 69. Unlike a refused command, this gets no list at all.
  Bytes cut = command(1, 0);
  cut.pop_back();
  EXPECT_TRUE(ask(cut).messages.empty());
}

TEST_F(DevPets, APetBackFromDeathIsEquippedWithFullHealth) {
  // Exactly 30 seconds after entry the pet already counts as back; the same command one second
  // after entry is refused.
  const MessageReader m = list_of(ask(command(4, 2), kEntry + 30000));
  EXPECT_EQ(m.u32(6), 2u);
  EXPECT_EQ(m.i32(at(2) + 23), 200);
  EXPECT_EQ(m.i32(at(2) + 43), 0);
}

TEST_F(DevPets, TheGameServiceSendsTheListAndRoutesCommands) {
  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
  // Made at 1000 and fed at 2000, so the service is tested on its own clock values, apart from the
  // fixture's pets.
  conn.pets = dw::demo_pets(1000, kSpells);
  const dw::Reply fed = world.service.handle(conn, command(1, 0), 2000);
  ASSERT_EQ(fed.messages.size(), 1u);
  EXPECT_EQ(world.record.lines().back(), "pet Bunny fed");
  EXPECT_EQ(conn.pets.slots[0].hunger, 100);
}

TEST_F(DevPets, TheEquippedPetStandsBesideItsOwnerNamedByItsIdAndTag) {
  const dw::DemoPet* pet = dw::pet_in_world(pets);
  ASSERT_NE(pet, nullptr);
  EXPECT_EQ(pet->name, "Azzy");
  EXPECT_GT(pet->species, 3);
  // The first free tile around the owner, a corner before a side.
  const dw::Tile owner{20, 20};
  // The callback tells whether a tile is free. With the north-west corner taken, the north-east
  // one is next.
  const auto north_west_taken = [](dw::Tile t) { return !(t == dw::Tile{19, 19}); };
  EXPECT_EQ(dw::pet_tile_near(owner, north_west_taken), (dw::Tile{21, 19}));
  // Leaves just the tiles in the owner's own row and column, so all corners fail and the north
  // side is the first to fit.
  const auto sides_only = [](dw::Tile t) { return t.x == 20 || t.y == 20; };
  EXPECT_EQ(dw::pet_tile_near(owner, sides_only), (dw::Tile{20, 19}));
  EXPECT_FALSE(dw::pet_tile_near(owner, [](dw::Tile) { return false; }).has_value());

  const Bytes event = dw::pet_arrival_bytes(*pet, {21, 20});
  const MessageReader m(event.data(), event.size());
  EXPECT_EQ(m.u16(6), dw::kPetObjectId);
  EXPECT_EQ(m.i16(8), 21);
  EXPECT_EQ(m.i16(10), 20);
  EXPECT_EQ(m.u16(12), static_cast<std::uint16_t>(dw::kPetNpcType));
  EXPECT_EQ(m.text(15, 5), "Azzy");

  // Unequipped, or a kind with no sounds of its own: nothing stands there.
  pets.equipped = dw::kNoPetEquipped;
  EXPECT_EQ(dw::pet_in_world(pets), nullptr);
  pets.equipped = 0;
  EXPECT_EQ(dw::pet_in_world(pets), nullptr) << "the rabbit keeps the creature's sounds";
}

}  // namespace
