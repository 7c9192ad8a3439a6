// The arena's records against byte fixtures laid out by offset, the command
// message's bytes and the duel terms.
#include "client/windows/arena/arena_records.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "client/windows/arena/arena_command.h"
#include "tests/support/message_builder.h"

// The records are packed: their multi-byte fields go into the assertions as
// values (unary +), since the macros bind references to their arguments.
namespace {

using qm::test::MessageBuilder;

// Each notification fixture below is built with this id and a sub code. The fields they set start
// at offset 6, behind those two.
constexpr std::uint32_t kNotify = 0x0FA314D0;

// A name that uses all 11 bytes has no NUL, so the length is capped at the field. Building the
// string from the bare pointer would run on into the next field. "Ann" still ends at its first
// NUL.
std::string name_of(const char (&field)[kArenaNameBytes]) {
  return std::string(field, ::strnlen(field, kArenaNameBytes));
}

// The header fields lie at 6 to 15, the result text at 16 to 79 and the members from 80, each 196
// bytes long. Writing the last of the four members means a wrong member size shows up as a shifted
// field.
MessageBuilder room_fixture() {
  MessageBuilder m(kNotify, kArenaRoomStateCode);
  m.u8(6, 2).u8(7, 1).u8(8, 3).u8(9, 4).i16(10, -7).u8(12, 1).u8(13, 5).u8(14, 2).u8(15, 1);
  m.text(16, "Ann & Bo", 64);
  // Member 3 at 80 + 3 * 196 = 668.
  const std::size_t member = 80 + 3 * 196;
  // Offsets here count from the start of the member. Bytes 6, 7 and 23 are skipped: the gold
  // starts at 8, and the health at 24 although the 11-byte name ends at 22.
  m.u8(member + 0, 1).u8(member + 1, 1).u8(member + 2, 1).u8(member + 3, 1).u8(member + 4, 1);
  m.u8(member + 5, 2).i32(member + 8, -123456).text(member + 12, "Bartholomew", 11);
  m.i16(member + 24, 850).i16(member + 26, 40).i16(member + 28, 5);
  // The appearance starts at 32, so index 67 lands on 99, the byte just before the wagered items
  // at 100.
  m.u8(member + 32, 0x21).u8(member + 32 + 67, 0x9A);
  // Its second wagered item at 100 + 32.
  const std::size_t item = member + 100 + 32;
  // Items are 32 bytes apart, and three of them fill the member from 100 to 196. The single-byte
  // attributes take the even offsets 4 to 12, and the bytes between them are not set.
  m.i16(item + 0, 4321).i16(item + 2, -2).u8(item + 4, 11).u8(item + 6, 12).u8(item + 8, 13);
  m.u8(item + 10, 14).u8(item + 12, 15).i16(item + 14, -1).u16(item + 16, 0xBEEF);
  m.u16(item + 18, 0x1234).i16(item + 20, 7).i16(item + 22, 0).i16(item + 24, -9);
  m.u8(item + 26, 1).u8(item + 27, 2).u8(item + 28, 3).u8(item + 29, 8).u8(item + 30, 66);
  // Four members end at 80 + 4 * 196 = 864, which is where the arena, the spectator flag and the
  // watcher count follow.
  m.u8(864, 2).u8(865, 1).u8(866, 17).length(kArenaRoomRecordSize);
  return m;
}

TEST(ArenaRecords, RoomFieldsComeFromTheirOffsets) {
  const MessageBuilder m = room_fixture();
  ArenaRoomRecord room = empty_arena_room();
  ASSERT_TRUE(read_arena_room(m.data(), m.size(), room));
  EXPECT_EQ(+room.message_id, kNotify);
  // The literal pins the sub code's number. Comparing with the constant the fixture was built from
  // would pass for whatever value it had.
  EXPECT_EQ(+room.sub_code, 3175);
  EXPECT_EQ(room.phase, 2);
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.own_slot, 3);
  EXPECT_EQ(room.slot_count, 4);
  EXPECT_EQ(+room.timer, -7);
  EXPECT_EQ(room.result_kind, 1);
  EXPECT_EQ(room.rounds_to_win, 5);
  EXPECT_EQ(room.team_a_rounds, 2);
  EXPECT_EQ(room.team_b_rounds, 1);
  EXPECT_STREQ(room.result_text, "Ann & Bo");
  EXPECT_EQ(room.arena, 2);
  EXPECT_EQ(room.spectators_allowed, 1);
  EXPECT_EQ(room.watcher_count, 17);

  const ArenaMemberRecord& member = room.members[3];
  EXPECT_EQ(member.occupied, 1);
  EXPECT_EQ(member.team, 1);
  EXPECT_EQ(member.wagered_item_count, 2);
  EXPECT_EQ(+member.wagered_gold, -123456);
  EXPECT_EQ(name_of(member.name), "Bartholomew") << "11 bytes, no room for a NUL";
  EXPECT_EQ(+member.health, 850);
  EXPECT_EQ(+member.mana, 40);
  EXPECT_EQ(+member.character_type, 5);
  EXPECT_EQ(member.appearance[0], 0x21);
  EXPECT_EQ(member.appearance[67], 0x9A);

  const ArenaWagerItem& item = member.wagered_items[1];
  EXPECT_EQ(+item.item_id, 4321);
  EXPECT_EQ(+item.attribute_value, -2);
  EXPECT_EQ(item.attribute_byte1, 11);
  EXPECT_EQ(item.attribute_byte5, 15);
  EXPECT_EQ(+item.durability, -1);
  // 0xBEEF is above 0x7FFF: a signed field would give -16657 here, so this also checks that the
  // word is unsigned.
  EXPECT_EQ(+item.attribute_word1, 0xBEEF);
  EXPECT_EQ(+item.attribute_word2, 0x1234);
  EXPECT_EQ(+item.gem_ids[0], 7);
  EXPECT_EQ(+item.gem_ids[2], -9);
  EXPECT_EQ(item.gem_levels[2], 3);
  EXPECT_EQ(item.colour_index, 8);
  EXPECT_EQ(item.attribute_byte6, 66);
  // The fixture writes member 3 and no other, so slot 0 has to read as unoccupied.
  EXPECT_EQ(room.members[0].occupied, 0);
}

TEST(ArenaRecords, QueueDuelsHitAndPositionsComeFromTheirOffsets) {
  MessageBuilder q(kNotify, kArenaQueueStateCode);
  // The mask 0b101 sets two bits that are not neighbours, and 0x1234 has two different bytes, so a
  // swapped byte order would show.
  q.u8(6, 2).u8(7, 1).u8(8, 3).u8(9, 3).u16(10, 0x1234).u8(12, 10).u8(13, 0b101).u8(14, 1);
  // The names sit 11 bytes apart, 18 + 11 = 29, and the second one fills its field without a NUL.
  q.u8(15, 2).text(18, "Ann", 11).text(29, "Tenlettersx", 11).length(kArenaQueueRecordSize);
  ArenaQueueRecord queue;
  ASSERT_TRUE(read_arena_queue(q.data(), q.size(), queue));
  EXPECT_EQ(queue.queue_state, 2);
  EXPECT_EQ(queue.mode, 1);
  EXPECT_EQ(queue.arena, 3);
  EXPECT_EQ(+queue.queue_seconds, 0x1234);
  EXPECT_EQ(queue.accept_seconds, 10);
  EXPECT_EQ(queue.accepted_mask, 0b101);
  EXPECT_EQ(queue.own_index, 1);
  EXPECT_EQ(queue.player_count, 2);
  EXPECT_EQ(name_of(queue.names[0]), "Ann");
  EXPECT_EQ(name_of(queue.names[1]), "Tenlettersx");

  MessageBuilder d(kNotify, kArenaLiveDuelsCode);
  // The count is 2, yet the entry checked below is the third: the reader fills the entries past
  // the count too, and whoever uses them has to stop at the count.
  d.u8(6, 2).u8(7, 0b011);
  // The third entry at 130.
  d.u8(130, 3).u8(134, 1).u8(135, 2).u8(136, 1).u8(137, 9).i16(138, -1).u8(140, 0).u8(141, 1);
  d.text(144, "Cy", 11).text(155, "Dee", 11).length(kArenaLiveDuelsRecordSize);
  ArenaLiveDuelsRecord duels;
  ASSERT_TRUE(read_arena_live_duels(d.data(), d.size(), duels));
  EXPECT_EQ(duels.count, 2);
  EXPECT_EQ(duels.arenas_in_use, 0b011);
  const ArenaLiveDuelEntry& e = duels.entries[2];
  EXPECT_EQ(e.arena, 3);
  EXPECT_EQ(e.team_a_rounds, 1);
  EXPECT_EQ(e.team_b_rounds, 2);
  EXPECT_EQ(e.spectatable, 1);
  EXPECT_EQ(e.watchers, 9);
  EXPECT_EQ(+e.seconds_left, -1);
  EXPECT_EQ(e.fighter_teams[1], 1);
  EXPECT_EQ(name_of(e.fighter_names[0]), "Cy");
  EXPECT_EQ(name_of(e.fighter_names[1]), "Dee");

  MessageBuilder h(kNotify, kArenaHitEventCode);
  // The slot byte 0xFF has to come back as -1, so slots are signed, while the sequence 0xFFFE has
  // to stay 65534.
  h.u16(6, 0xFFFE).u8(8, 0xFF).u8(9, 2).i16(10, -300).u8(12, 1).length(kArenaHitEventSize);
  ArenaHitEvent hit;
  ASSERT_TRUE(read_arena_hit_event(h.data(), h.size(), hit));
  EXPECT_EQ(+hit.sequence, 0xFFFE);
  EXPECT_EQ(hit.source_slot, -1);
  EXPECT_EQ(hit.target_slot, 2);
  EXPECT_EQ(+hit.amount, -300);
  EXPECT_EQ(hit.emphasised, 1);

  MessageBuilder p(kNotify, kArenaFighterPositionsCode);
  // Four x values run from 10 to 16 and four y values from 18 to 24, two bytes each. Setting the
  // first and last of both rows fixes where each begins and ends.
  p.u32(6, 0xFFFFFFFF).i16(10, -1).i16(16, 77).i16(18, 5).i16(24, 300).length(kArenaFighterPositionsSize);
  ArenaFighterPositions positions;
  ASSERT_TRUE(read_arena_fighter_positions(p.data(), p.size(), positions));
  EXPECT_EQ(+positions.x[0], -1);
  EXPECT_EQ(+positions.x[3], 77);
  EXPECT_EQ(+positions.y[0], 5);
  EXPECT_EQ(+positions.y[3], 300);
}

// Writing a record read from a fixture gives the fixture back, byte for byte.
TEST(ArenaRecords, WritingGivesTheReadBytesBack) {
  std::vector<std::uint8_t> any(kArenaRoomRecordSize);
  // Since 37 is odd, 256 bytes in a row are all different (11, 48, 85 and so on), so two swapped
  // bytes or fields can't cancel out.
  for (std::size_t i = 0; i < any.size(); ++i) any[i] = static_cast<std::uint8_t>(i * 37 + 11);
  // The source buffer is as long as the room record, so a record tried here must not be longer
  // than that. A failed ASSERT_TRUE leaves the lambda alone, and the next record is still tried.
  auto round_trip = [&](auto record, std::size_t size, auto read, auto write) {
    ASSERT_TRUE(read(any.data(), size, record));
    std::vector<std::uint8_t> out(size, 0);
    write(record, out.data());
    // The comparison covers bytes that belong to no field tested above, such as the gaps in a
    // member, so the records have to carry those through as well.
    EXPECT_EQ(out, std::vector<std::uint8_t>(any.begin(), any.begin() + static_cast<long>(size)));
  };
  round_trip(ArenaRoomRecord{}, kArenaRoomRecordSize, read_arena_room, write_arena_room);
  round_trip(ArenaQueueRecord{}, kArenaQueueRecordSize, read_arena_queue, write_arena_queue);
  round_trip(ArenaLiveDuelsRecord{}, kArenaLiveDuelsRecordSize, read_arena_live_duels,
             write_arena_live_duels);
  round_trip(ArenaHitEvent{}, kArenaHitEventSize, read_arena_hit_event, write_arena_hit_event);
  round_trip(ArenaFighterPositions{}, kArenaFighterPositionsSize, read_arena_fighter_positions,
             write_arena_fighter_positions);
}

TEST(ArenaRecords, AShorterNotificationLeavesTheRecordAsItWas) {
  const MessageBuilder m = room_fixture();
  ArenaRoomRecord room = empty_arena_room();
  room.phase = 4;
  // One byte short is enough to be refused, and the phase set beforehand shows that nothing was
  // copied before the length check.
  EXPECT_FALSE(read_arena_room(m.data(), kArenaRoomRecordSize - 1, room));
  EXPECT_EQ(room.phase, 4);
  EXPECT_FALSE(read_arena_room(nullptr, kArenaRoomRecordSize, room));
  ArenaHitEvent hit;
  hit.sequence = 9;
  // The hit event's last tested field is at 12, so these 13 bytes would hold them all. The read
  // still fails, because it asks for the whole record size.
  const std::array<std::uint8_t, 13> short_hit{};
  EXPECT_FALSE(read_arena_hit_event(short_hit.data(), short_hit.size(), hit));
  EXPECT_EQ(+hit.sequence, 9);
}

TEST(ArenaRecords, AFreshMemberHoldsItsFigurePairsAsZeroAndMinusOne) {
  // The buffer starts as 0xAA, so a word the writer skipped would read as -21846 instead of
  // passing for a zero.
  std::vector<std::uint8_t> bytes(kArenaRoomRecordSize, 0xAA);
  write_arena_room(empty_arena_room(), bytes.data());
  for (std::size_t slot = 0; slot < kArenaMemberSlots; ++slot) {
    const std::size_t member = 80 + slot * kArenaMemberRecordSize;
    for (std::size_t at = 0; at < kArenaMemberRecordSize; at += 2) {
      const int v = static_cast<std::int16_t>(bytes[member + at] | (bytes[member + at + 1] << 8));
      // Offsets 60..91 hold the pairs (shown 0, draw id -1).
      const bool pair_word = at >= 60 && at < 92;
      // Within the pairs, every second word is the draw id: 60 gives 0, 62 gives (62 - 60) % 4 = 2
      // and so -1, 64 gives 0 again. The last pair ends with -1 at 90.
      const int expected = pair_word && (at - 60) % 4 == 2 ? -1 : 0;
      EXPECT_EQ(v, expected) << "slot " << slot << " offset " << at;
    }
  }
}

TEST(ArenaCommandMessage, DuelTerms) {
  struct Case {
    int card;
    int rounds;
    bool spectators;
    std::uint32_t terms;
  };
  // The low byte is the card plus one, the next byte the rounds, and bit 16 is set when spectators
  // are not allowed. Card 2, 5 rounds and no spectators give 0x03 + 0x0500 + 0x10000 = 0x00010503.
  const Case cases[] = {
      {2, 5, false, 0x00010503},
      {0, 1, true, 0x00000101},
      {1, 3, true, 0x00000302},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(arena_duel_terms(c.card, c.rounds, c.spectators), c.terms) << c.card << " " << c.rounds;
  }
}

TEST(ArenaCommandMessage, OpBytesAndTheTextCutToTenCharacters) {
  struct Case {
    ArenaCommand command;
    std::string text_field;  // the 11 bytes at 14
  };
  // "Maximiliano" has 11 letters and loses the last, so the field keeps a closing NUL. Shorter
  // texts are padded with zeros up to 11 bytes.
  const Case cases[] = {
      {{kArenaOpInvite, 2, 0, "Maximiliano"}, std::string("Maximilian") + '\0'},
      {{kArenaOpInvite, 1, 0, "Bo"}, std::string("Bo") + std::string(9, '\0')},
      {{kArenaOpFindOpponent, 1, static_cast<std::int32_t>(0x00010503), ""}, std::string(11, '\0')},
      {{kArenaOpWagerGold, 0, -5, {}}, std::string(11, '\0')},
  };
  for (const Case& c : cases) {
    const auto bytes = encode_arena_command(c.command);
    // The text field starts at 14 and takes 11 bytes, which makes 25 whatever the text's length.
    ASSERT_EQ(bytes.size(), 25u);
    EXPECT_EQ(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t(bytes[3]) << 24),
              0x0FA314EBu);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[5], 0);
    EXPECT_EQ(bytes[6], c.command.op);
    EXPECT_EQ(bytes[7], c.command.arg);
    EXPECT_EQ(bytes[8], 0);
    EXPECT_EQ(bytes[9], 0);
    // The value is little-endian. The top byte is widened before the shift because for -5 it is
    // 0xFF, which shifted by 24 does not fit an int.
    const std::uint32_t value =
        bytes[10] | (bytes[11] << 8) | (bytes[12] << 16) | (std::uint32_t(bytes[13]) << 24);
    EXPECT_EQ(value, static_cast<std::uint32_t>(c.command.value));
    EXPECT_EQ(std::string(bytes.begin() + 14, bytes.end()), c.text_field);
  }
}

}  // namespace
