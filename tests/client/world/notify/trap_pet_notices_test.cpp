// Traps on the map (placed, removed, triggered, alarms) and the player's pets
// (the pet list, the pet details and the pet window's command).
#include <gtest/gtest.h>

#include <cstring>

#include "client/effects/engine/effect_manager.h"
#include "client/effects/character/pet_summon_fx.h"
#include "client/windows/traps/trap_state.h"
#include "tests/client/world/notify/party_notices_fixture.h"

namespace qm::test {
namespace {

MessageBuilder trap_placed(std::uint32_t id, std::int16_t x, std::int16_t y, std::uint8_t kind,
                           std::int8_t belt = -1, std::uint8_t at_once = 0) {
  MessageBuilder m(kNotifyId, 3124);
  // The argument called kind goes to offset 14, which the stored record keeps as owner, while the
  // fixed 77 at 15 becomes the record's kind. The belt slot's -1 travels as 0xFF.
  m.u32(6, id).i16(10, x).i16(12, y).u8(14, kind).u8(15, 77).u8(16, static_cast<std::uint8_t>(belt)).u8(17, at_once);
  return m;
}

// Looks at the first eight slots and skips empty ones, so the result lists effect types in slot
// order. It also checks in passing that every effect found carries the value 1.
std::vector<int> effect_types(const EffectManager& effects) {
  std::vector<int> out;
  for (int i = 0; i < 8; ++i) {
    const CEffect* e = effects.slot(i);
    if (e == nullptr) continue;
    out.push_back(e->type);
    EXPECT_EQ(e->value, 1);
  }
  return out;
}

// The old record with id 9 is taken out and the new one goes to the end, so 5 now comes first.
TEST_F(PartyNoticesTest, APlacedTrapReplacesTheRecordWithItsId) {
  traps_pets(trap_placed(9, 3, 4, 2));
  traps_pets(trap_placed(5, 1, 1, 2, -1, 1));
  // Moving the clock separates the two arming times; a stamp kept from the first message would be
  // 500 too low.
  clock_ms += 500;
  traps_pets(trap_placed(9, 30, 40, 2));
  ASSERT_EQ(game.world_traps.size(), 2u);
  EXPECT_EQ(game.world_traps[0].id, 5);
  // With the last byte set the trap is armed from the start, stored as 0. Otherwise it arms 1000
  // ms after it arrives.
  EXPECT_EQ(game.world_traps[0].armed_at, 0);
  const WorldTrap& newer = game.world_traps[1];
  EXPECT_EQ(newer.id, 9);
  EXPECT_EQ(newer.x, 30);
  EXPECT_EQ(newer.y, 40);
  EXPECT_EQ(newer.owner, 2);
  EXPECT_EQ(newer.kind, 77);
  EXPECT_EQ(newer.armed_at, static_cast<std::int32_t>(clock_ms) + 1000);
}

TEST_F(PartyNoticesTest, OwnTrapsStartTheirBeltSlotsCooldown) {
  struct Case {
    std::uint8_t kind;
    std::int8_t belt;
    int started;  // -1: none
  };
  // A cooldown needs both the player's own trap, 1, and a belt slot from 0 to 3. The values 4 and
  // 127 lie past the four slots and -1 means no slot, so nothing may be indexed with them.
  const Case cases[] = {{1, 2, 2}, {1, 0, 0}, {1, -1, -1}, {2, 1, -1}, {1, 4, -1}, {1, 127, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << int(c.belt));
    // Cooldowns live in a shared instance, so one left running by the row before would show up in
    // this one.
    TrapState::instance().reset();
    TrapState::instance().slots = {2, 2, 2, 2};  // Frost: 14000 ms
    traps_pets(trap_placed(1, 0, 0, c.kind, c.belt));
    // All slots are checked, not just the expected one, to show that the others stay at 0.
    for (int slot = 0; slot < trap_slot_count; ++slot) {
      EXPECT_EQ(trap_slot_cooldown_left(slot), slot == c.started ? 14000 : 0) << slot;
    }
  }
}

// Of 1005 traps the list keeps 1000. The ids 0 to 4, placed first, make room, which leaves 5 at
// the front and 1004 at the back.
TEST_F(PartyNoticesTest, TrapListStaysBounded) {
  for (std::uint32_t id = 0; id < 1005; ++id) traps_pets(trap_placed(id, 0, 0, 2));
  ASSERT_EQ(game.world_traps.size(), 1000u);
  EXPECT_EQ(game.world_traps.front().id, 5);
  EXPECT_EQ(game.world_traps.back().id, 1004);
}

TEST_F(PartyNoticesTest, RemovedAndTriggeredTrapsLeaveTheList) {
  traps_pets(trap_placed(1, 0, 0, 1));
  traps_pets(trap_placed(2, 0, 0, 2));
  traps_pets(trap_placed(3, 0, 0, 2));
  traps_pets(MessageBuilder(kNotifyId, 3126).u32(6, 2));
  // An unknown id removes nothing; the list goes from three to two through id 2 alone.
  traps_pets(MessageBuilder(kNotifyId, 3126).u32(6, 99));
  ASSERT_EQ(game.world_traps.size(), 2u);
  // Triggering a trap takes it off the list just as a removal does.
  traps_pets(MessageBuilder(kNotifyId, 3125).u32(6, 1).i16(10, 3).i16(12, 4).u8(14, 1));
  ASSERT_EQ(game.world_traps.size(), 1u);
  EXPECT_EQ(game.world_traps[0].id, 3);
}

TEST_F(PartyNoticesTest, TriggeredTrapEffectsByKind) {
  struct Case {
    std::uint8_t kind;
    std::vector<int> effects;
  };
  // The value 1 adds effect 5 ahead of the two that any trigger shows.
  const Case cases[] = {{1, {5, 12, 50}}, {2, {12, 50}}, {0, {12, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.kind));
    game.effects->clear();
    // No trap was placed in this test, so the effects come from the message alone and do not need
    // a matching record.
    traps_pets(MessageBuilder(kNotifyId, 3125).u32(6, 1).i16(10, 3).i16(12, -4).u8(14, c.kind));
    EXPECT_EQ(effect_types(*game.effects), c.effects);
    ASSERT_NE(game.effects->slot(0), nullptr);
    // Effects start in the middle of a 32 pixel tile: 3 * 32 + 16 = 112 and -4 * 32 + 16 = -112.
    // Coordinates are signed.
    EXPECT_EQ(game.effects->slot(0)->src_x, 3 * 32 + 16);
    EXPECT_EQ(game.effects->slot(0)->src_y, -4 * 32 + 16);
  }
  // Even without an effect manager a trigger must not fail, and the trap still has to leave the
  // list.
  game.effects.reset();
  traps_pets(trap_placed(8, 0, 0, 1));
  traps_pets(MessageBuilder(kNotifyId, 3125).u32(6, 8).u8(14, 1));
  EXPECT_TRUE(game.world_traps.empty());
}

TEST_F(PartyNoticesTest, AlarmTrapPostsAPlainLineAndAMarker) {
  traps_pets(MessageBuilder(kNotifyId, 3225).i16(6, 44).i16(8, 55).u16(10, 3000).text(12, "Sneak", 11));
  EXPECT_EQ(lines(), (std::vector<std::pair<std::string, int>>{{"Alarm Trap: Sneak stepped on it.", 0}}));
  const auto& alarms = TrapState::instance().alarm_pings;
  ASSERT_EQ(alarms.size(), 1u);
  EXPECT_EQ(alarms[0].x, 44);
  EXPECT_EQ(alarms[0].y, 55);
  // The first ping is due at once, and the marker ends after the 3000 ms sent at offset 10.
  EXPECT_EQ(alarms[0].next_ping_at, static_cast<std::int32_t>(clock_ms));
  EXPECT_EQ(alarms[0].expires_at, static_cast<std::int32_t>(clock_ms) + 3000);
}

TEST_F(PartyNoticesTest, AlarmNamesFillTheirTwelveBytesWithoutAZero) {
  // The name field runs from 12 to 23 and is full, with XYZ right behind it. Reading has to stop
  // after twelve bytes, as there is no zero to end it.
  traps_pets(MessageBuilder(kNotifyId, 3225).u16(10, 10).text(12, "TwelveLetter", 12).text(24, "XYZ", 3));
  EXPECT_EQ(lines(), (std::vector<std::pair<std::string, int>>{{"Alarm Trap: TwelveLetter stepped on it.", 0}}));
}

TEST_F(PartyNoticesTest, AFloodOfAlarmsKeepsTheNewestPings) {
  // The clock stands still and 60000 ms lie ahead, so no ping can expire and the limit alone
  // decides which ones go.
  for (int i = 0; i < 40; ++i) traps_pets(MessageBuilder(kNotifyId, 3225).i16(6, static_cast<std::int16_t>(i)).u16(10, 60000));
  const auto& alarms = TrapState::instance().alarm_pings;
  EXPECT_EQ(alarms.size(), kAlarmPingLimit);
  EXPECT_EQ(alarms.front().x, 40 - static_cast<int>(kAlarmPingLimit)) << "the oldest go first";
  EXPECT_EQ(alarms.back().x, 39);
}

// ---------------------------------------------------------------- pets

MessageBuilder pet_entry(std::int32_t id, std::uint8_t kind, const std::string& name) {
  MessageBuilder m(kNotifyId, 3012);
  // Name bytes run from 12 to 31 and the single byte values from 33 to 37, so a whole entry is 38
  // bytes long.
  m.i32(6, id).u8(10, kind).text(12, name, 20).u8(33, 7).u8(34, 80).u8(35, 60).u8(36, 2).u8(37, 9);
  return m;
}

// The same id with another kind is a separate pet. When both match, the entry is updated in place:
// "Renamed" stays at index 0 and no third one appears.
TEST_F(PartyNoticesTest, PetEntriesAreKeyedByIdAndKind) {
  traps_pets(pet_entry(0x01020304, 4, "Fluffy"));
  traps_pets(pet_entry(0x01020304, 5, "Other kind"));
  traps_pets(pet_entry(0x01020304, 4, "Renamed"));
  const auto& table = p->pet_table;
  ASSERT_EQ(table.size(), 2u);
  const PetTableEntry& e = table[0];
  // The key is the id and kind as they travel, as the pet object is named.
  EXPECT_EQ(e.key, (std::array<char, 5>{4, 3, 2, 1, 4}));
  EXPECT_EQ(e.kind, 4);
  // The name array need not end in a zero when it is full, so its length is searched within the
  // array's bounds.
  EXPECT_EQ(std::string(e.name.data(), strnlen(e.name.data(), e.name.size())), "Renamed");
  EXPECT_EQ(e.level, 7);
  EXPECT_EQ(e.health_percent, 80);
  EXPECT_EQ(e.second_percent, 60);
  EXPECT_EQ(e.mode, 2);
  EXPECT_EQ(e.extra, 9);
}

// The entry's key names the pet's map object: one that came into view just
// before is revealed from that moment, one seen too long ago is not.
TEST_F(PartyNoticesTest, APetEntryRevealsThePetThatJustAppeared) {
  // The appearance notes are shared by all tests, so they are emptied before and after this one.
  PetSummonFx::clear();
  const std::string fresh{4, 3, 2, 1, 4};
  const std::string stale{4, 3, 2, 1, 5};
  PetSummonFx::note_appeared(stale);
  clock_ms += 1000;
  PetSummonFx::note_appeared(fresh);
  // The entries arrive 501 ms after the fresh pet appeared and 1501 ms after the stale one. The
  // first stands at 0.501 of its reveal straight away, while the second is too old and reports -1.
  clock_ms += 501;
  traps_pets(pet_entry(0x01020304, 4, "Fluffy"));
  traps_pets(pet_entry(0x01020304, 5, "Late"));
  EXPECT_NEAR(PetSummonFx::progress(fresh), 0.501f, 1e-4f);
  EXPECT_EQ(PetSummonFx::progress(stale), -1.0f);
  PetSummonFx::clear();
}

TEST_F(PartyNoticesTest, The51stPetDropsTheOldest) {
  // The id's lowest byte comes first in the key, so key[0] is enough to tell these 51 pets apart.
  // Pet 1 is gone and pet 2 moves to the front.
  for (int id = 1; id <= 51; ++id) traps_pets(pet_entry(id, 1, "P" + std::to_string(id)));
  const auto& table = p->pet_table;
  ASSERT_EQ(table.size(), 50u);
  EXPECT_EQ(table.front().key[0], 2);
  EXPECT_EQ(table.back().key[0], 51);
}

TEST_F(PartyNoticesTest, ShortPetEntryReadsItsLastByteAsZero) {
  // A length of 37 cuts off just the byte at 37. The entry is still taken, with extra as zero and
  // the mode at 36 intact.
  traps_pets(pet_entry(3, 1, "Shorty").length(37));
  ASSERT_EQ(p->pet_table.size(), 1u);
  EXPECT_EQ(p->pet_table[0].extra, 0);
  EXPECT_EQ(p->pet_table[0].mode, 2);
}

MessageBuilder pet_details(std::uint32_t equipped, const std::array<std::uint8_t, 3>& types) {
  MessageBuilder m(kNotifyId, 3011);
  m.u32(6, equipped);
  // Three slots of 60 bytes start at 10, each with the species first. Bonuses follow from 190, 17
  // values of 4 bytes, which gives the full length of 258.
  for (std::size_t i = 0; i < 3; ++i) m.u8(10 + i * 60, types[i]);
  m.length(258);
  return m;
}

TEST_F(PartyNoticesTest, PetDetailsFillEachSlot) {
  MessageBuilder m = pet_details(1, {0, 3, 0});
  // Slot 1 begins at 10 + 60 = 70.
  const std::size_t at = 70;
  m.text(at + 1, "Rex", 20).u8(at + 21, 8).u8(at + 22, 5).i32(at + 23, 90).i32(at + 27, 100).i32(at + 31, 140);
  m.i32(at + 35, 20).i32(at + 39, 40).i32(at + 43, 12).u8(at + 47, 3).u8(at + 48, 11).u8(at + 49, 12).u8(at + 50, 13);
  m.u8(at + 51, 9).i32(at + 52, 256).u8(at + 56, 2).u8(at + 57, 0xEE);
  traps_pets(m);
  const PetSlot& s = p->pets[1];
  EXPECT_EQ(s.species, 3);
  EXPECT_STREQ(std::string(s.name.data(), strnlen(s.name.data(), s.name.size())).c_str(), "Rex");
  EXPECT_EQ(s.spare, 8);
  EXPECT_EQ(s.level, 5);
  EXPECT_EQ(s.hp, 90);
  EXPECT_EQ(s.max_hp, 100);
  EXPECT_EQ(s.hunger, 140);
  EXPECT_EQ(s.mana, 20);
  EXPECT_EQ(s.max_mana, 40);
  // The message gives the seconds left, 12, and the slot keeps the moment the wait ends. Zero
  // seconds is stored as 0 and not as the current time, as slot 0 shows below.
  EXPECT_EQ(s.respawn_at, static_cast<std::uint32_t>(clock_ms) + 12000);
  EXPECT_EQ(s.pet_class, 3);
  EXPECT_EQ(s.spells, (std::array<std::uint8_t, 3>{11, 12, 13}));
  EXPECT_EQ(s.spell_slots, 3);  // the grade, clamped to 1..3
  // The field is four bytes wide and holds 256. Taking its lowest byte would give 0, so the whole
  // value has to be tested against zero.
  EXPECT_EQ(s.quest_mode, 1);
  EXPECT_EQ(s.combat_mode, 2);
  EXPECT_EQ(p->pets[0].respawn_at, 0u);
  // The other end of the clamp: a grade of 0 still gives one spell slot.
  EXPECT_EQ(p->pets[0].spell_slots, 1);
}

TEST_F(PartyNoticesTest, PetBonusesTakeTheValueAt214AheadOf206And210) {
  MessageBuilder m = pet_details(0, {1, 0, 0});
  for (std::int32_t i = 0; i < 17; ++i) m.i32(190 + static_cast<std::size_t>(i) * 4, 100 + i);
  traps_pets(m);
  // Stored index -> wire index.
  const std::array<std::int32_t, 17> expected = {100, 101, 102, 103, 106, 104, 105, 107, 108,
                                                 109, 110, 111, 112, 113, 114, 115, 116};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(p->pet_bonuses[i], expected[i]);
  }
}

TEST_F(PartyNoticesTest, PetDetailsChooseTheShownSlot) {
  struct Case {
    const char* name;
    std::uint32_t equipped;
    std::array<std::uint8_t, 3> types;
    std::uint8_t shown_before;
    std::uint8_t shown_after;
    std::uint32_t equipped_after;
  };
  // An equipped slot from 0 to 2 is shown even when it is empty. With any other value the shown
  // slot stays if it holds a pet; if not, the first slot with a pet is taken, and with no pet at
  // all the choice stays as it was. The equipped value is stored as received, even 0xFFFFFFFF.
  const Case cases[] = {
      {"equipped slot 1", 1, {5, 5, 5}, 2, 1, 1},
      {"equipped empty slot 2", 2, {5, 0, 0}, 0, 2, 2},
      {"none equipped, shown slot keeps its pet", 3, {5, 0, 5}, 2, 2, 3},
      {"none equipped, shown slot empty", 7, {0, 5, 5}, 0, 1, 7},
      {"none equipped, no pet at all", 0xFFFFFFFF, {0, 0, 0}, 2, 2, 0xFFFFFFFF},
      {"selected slot above 2 moves to a pet", 0xFFFFFFFF, {0, 0, 5}, 3, 2, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    p->selected_pet_slot = c.shown_before;
    traps_pets(pet_details(c.equipped, c.types));
    EXPECT_EQ(p->selected_pet_slot, c.shown_after);
    EXPECT_EQ(p->equipped_pet_slot, c.equipped_after);
  }
}

TEST_F(PartyNoticesTest, PetCommandTravelsInTheLongCommandForm) {
  ASSERT_TRUE(game.send_pet_command(2, 1, -3, 0x11223344, "Rexy"));
  const std::vector<Bytes> got = sent(1);
  ASSERT_EQ(got.size(), 1u);
  // Starting from zeros also checks the padding: whatever the name does not fill up to offset 64
  // has to be zero.
  Bytes want(69, 0);
  // The three numbers follow at 11, 15 and 19 with the lowest byte first, so -3 appears as FD FF
  // FF FF. The name starts at 23 and the last value at 65.
  const std::uint8_t head[] = {0xDC, 0x14, 0xA3, 0x0F, 0x80, 0x0A, 100, 0, 100, 0, 0,
                               2, 0, 0, 0, 1, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF};
  std::memcpy(want.data(), head, sizeof head);
  std::memcpy(want.data() + 23, "Rexy", 4);
  const std::uint8_t tail[] = {0x44, 0x33, 0x22, 0x11};
  std::memcpy(want.data() + 65, tail, 4);
  EXPECT_EQ(got[0], want);
}

TEST_F(PartyNoticesTest, PetCommandNamesKeepFortyOneCharacters) {
  ASSERT_TRUE(game.send_pet_command(0, 0, 0, 0, std::string(60, 'n').c_str()));
  ASSERT_TRUE(game.send_pet_command(0, 0, 0, 7, nullptr));
  const std::vector<Bytes> got = sent(2);
  ASSERT_EQ(got.size(), 2u);
  // The field has 42 bytes, 23 to 64. Of 60 characters 41 are kept and the last byte stays zero,
  // so the name cannot run into the value at 65.
  EXPECT_EQ(std::string(got[0].begin() + 23, got[0].begin() + 64), std::string(41, 'n'));
  EXPECT_EQ(got[0][64], 0);
  EXPECT_EQ(got[0][65], 0);
  // A null name is sent as an empty one, and the value behind it still lands at 65.
  EXPECT_EQ(got[1][23], 0);
  EXPECT_EQ(got[1][65], 7);
}

TEST_F(PartyNoticesTest, ShortTrapAndPetMessagesReadZeros) {
  // The order matters for the trap list: a trap with id 0 placed by 3124 is gone once 3125 and
  // 3126, which name id 0 as well, have been handled.
  for (const std::uint16_t code : {3011, 3012, 3124, 3125, 3126, 3225}) {
    SCOPED_TRACE(code);
    traps_pets(MessageBuilder(kNotifyId, code).length(6));
  }
  ASSERT_EQ(game.world_traps.empty(), true);
  // A pet entry without payload is not refused; it is filed with zeros for its id and kind.
  ASSERT_EQ(p->pet_table.size(), 1u);
  EXPECT_EQ(p->pet_table[0].kind, 0);
}

}  // namespace
}  // namespace qm::test
