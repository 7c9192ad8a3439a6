// The development server's traps, spoken to as the client speaks: the belt
// it reports, with another character's trap shown beside the player once;
// throws answered with the shown trap and, ten seconds later on the server's
// clock, the trap going off; disarming a standing trap; and "/dev alarm",
// each notice checked byte by byte.
#include "tools/dev_world/trap_service.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The tests set the server's clock themselves, and every time below is counted from this one.
constexpr std::uint64_t kStart = 50000;

// The value fills offsets 11 to 14, so a message needs 15 bytes for it to be whole. The tests of
// short messages cut inside it.
Bytes command(std::uint16_t number, std::int16_t x, std::int16_t y, std::int32_t value) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), number, x, y, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value));
  return m;
}
// The four slots share the one value, slot 0 in the lowest byte: belt(1, 2, 6, 0) is 1 + 2 * 256 +
// 6 * 65536 = 393729.
Bytes belt(std::uint8_t s0, std::uint8_t s1, std::uint8_t s2, std::uint8_t s3) {
  return command(dw::kCmdTrapBelt, 20, 20, s0 | s1 << 8 | s2 << 16 | s3 << 24);
}
// Here the position is the tile aimed at and the value is the belt slot, not the kind of trap; the
// service looks the kind up in the last belt it was sent.
Bytes throw_at(std::int16_t x, std::int16_t y, std::int32_t slot) { return command(dw::kCmdTrapThrow, x, y, slot); }
Bytes disarm(std::int32_t id) { return command(dw::kCmdAdjacentTrap, 20, 20, id); }

std::int32_t i32_at(const Bytes& m, std::size_t at) { return static_cast<std::int32_t>(net::get_u32(m.data() + at)); }

// Two paths lead into the service: send hands it a message, turn lets its clock reach a given
// time. A thrown trap goes off only in a turn, so a test has to call it to see one. Belt, traps
// and record last for one test.
class DevTraps : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m, std::uint64_t now = kStart) { return world.service.handle(conn, m, now); }
  dw::Reply turn(std::uint64_t now) { return world.service.tick(conn, now); }
  // Looks for the whole line anywhere in the record, not just at its end, so it does not prove
  // when the line was written.
  bool recorded(const std::string& line) const {
    for (const std::string& l : world.record.lines()) {
      if (l == line) return true;
    }
    return false;
  }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

// The first belt of a visit brings the other character's trap; later ones only replace what the
// slots hold.
TEST_F(DevTraps, TheFirstBeltShowsAnotherCharactersArmedTrapBesideThePlayer) {
  const dw::Reply first = send(belt(1, 2, 6, 0));
  ASSERT_EQ(first.messages.size(), 1u);
  const Bytes& shown = first.messages[0];
  ASSERT_EQ(shown.size(), 18u);
  EXPECT_EQ(net::get_u32(shown.data()), net::kMsgNotify);
  EXPECT_EQ(type_of(shown), 3124);
  EXPECT_GT(i32_at(shown, 6), 0);
  EXPECT_EQ(i16_at(shown, 10), 20 + dw::kForeignTrapOffsetX);
  EXPECT_EQ(i16_at(shown, 12), 20 + dw::kForeignTrapOffsetY);
  EXPECT_EQ(shown[14], 2) << "someone else's";
  EXPECT_EQ(shown[15], dw::kForeignTrapKind);
  // The slot is a signed byte. Without the cast it would compare as 255 and never equal -1.
  EXPECT_EQ(static_cast<std::int8_t>(shown[16]), -1) << "from no belt slot of the player's";
  EXPECT_EQ(shown[17], 1) << "armed";
  EXPECT_TRUE(recorded("trap belt 1 2 6 0, another's trap at 22 21"));

  EXPECT_TRUE(send(belt(1, 2, 0, 0)).messages.empty()) << "later belts are only remembered";
  EXPECT_TRUE(recorded("trap belt 1 2 0 0"));
  // This trap has no fuse: ten times the waiting time passes and it still stands.
  EXPECT_TRUE(turn(kStart + 10 * dw::kTrapFuseMs).messages.empty()) << "it waits for the player";
}

// The offsets are 2 and 1, as the record "22 21" for a player at 20 20 shows. From 62 62 they
// would lead to 64 63; the trap is expected at 62 62 instead.
TEST_F(DevTraps, TheOtherCharactersTrapStaysOnTheMapAtItsEdge) {
  conn.tile_x = 62;
  conn.tile_y = 62;
  const dw::Reply first = send(belt(1, 0, 0, 0));
  ASSERT_EQ(first.messages.size(), 1u);
  EXPECT_EQ(i16_at(first.messages[0], 10), 62);
  EXPECT_EQ(i16_at(first.messages[0], 12), 62);
}

// The id in the first notice is the one the client will see again when the trap goes off, so the
// test keeps it and compares.
TEST_F(DevTraps, AThrowShowsTheSlotsTrapNotYetArmedAndItGoesOffTenSecondsLater) {
  send(belt(1, 2, 6, 0));

  const dw::Reply thrown = send(throw_at(24, 17, 1));
  ASSERT_EQ(thrown.messages.size(), 1u);
  const Bytes& shown = thrown.messages[0];
  ASSERT_EQ(shown.size(), 18u);
  EXPECT_EQ(net::get_u32(shown.data()), net::kMsgNotify);
  EXPECT_EQ(type_of(shown), 3124);
  const std::int32_t id = i32_at(shown, 6);
  EXPECT_GT(id, 0);
  EXPECT_EQ(i16_at(shown, 10), 24);
  EXPECT_EQ(i16_at(shown, 12), 17);
  EXPECT_EQ(shown[14], 1) << "the player's own trap";
  EXPECT_EQ(shown[15], 2) << "the kind in belt slot 1: frost";
  EXPECT_EQ(static_cast<std::int8_t>(shown[16]), 1) << "the belt slot, for its cooldown";
  EXPECT_EQ(shown[17], 0) << "not armed: the client arms it after a second";
  EXPECT_TRUE(recorded("trap throw 2 at 24 17"));

  // The limit is inclusive: one millisecond before the fuse ends nothing happens, and at exactly
  // its length the trap goes off.
  EXPECT_TRUE(turn(kStart + dw::kTrapFuseMs - 1).messages.empty()) << "still waiting";
  const dw::Reply off = turn(kStart + dw::kTrapFuseMs);
  ASSERT_EQ(off.messages.size(), 1u);
  const Bytes& triggered = off.messages[0];
  ASSERT_EQ(triggered.size(), 15u);
  EXPECT_EQ(net::get_u32(triggered.data()), net::kMsgNotify);
  EXPECT_EQ(type_of(triggered), 3125);
  EXPECT_EQ(i32_at(triggered, 6), id);
  EXPECT_EQ(i16_at(triggered, 10), 24);
  EXPECT_EQ(i16_at(triggered, 12), 17);
  EXPECT_EQ(triggered[14], 1);
  EXPECT_TRUE(recorded("trap went off " + std::to_string(id)));
  EXPECT_TRUE(turn(kStart + 3 * dw::kTrapFuseMs).messages.empty()) << "a trap goes off once";
}

// The second trap is laid 500 ms after the first, and the single turn comes when both are due. One
// reply then carries both notices, the earlier trap first.
TEST_F(DevTraps, TrapsGoOffInTheOrderTheyWereLaidEachWithItsOwnId) {
  send(belt(1, 3, 0, 0));
  const std::int32_t first = i32_at(send(throw_at(22, 20, 0), kStart).messages.at(0), 6);
  const std::int32_t second = i32_at(send(throw_at(18, 20, 1), kStart + 500).messages.at(0), 6);
  EXPECT_NE(first, second);
  const dw::Reply off = turn(kStart + dw::kTrapFuseMs + 500);
  ASSERT_EQ(off.messages.size(), 2u);
  EXPECT_EQ(i32_at(off.messages[0], 6), first);
  EXPECT_EQ(i32_at(off.messages[1], 6), second);
}

TEST_F(DevTraps, OnlyTheLightningTrapStrikesWithItsSpellOntoItsTileWhenItGoesOff) {
  struct Case {
    std::uint8_t kind;
    bool strikes;
  };
  // Lightning is kind 4; kinds 1 and 5 stand for those that go off without a spell.
  const std::array<Case, 3> cases = {{{4, true}, {1, false}, {5, false}}};
  std::uint64_t now = kStart;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    send(belt(c.kind, 0, 0, 0), now);
    const std::int32_t id = i32_at(send(throw_at(23, 18, 0), now).messages.at(0), 6);
    // Time moves on by a full fuse in every case, so the trap just laid goes off before the next
    // is thrown and the message counts do not mix.
    now += dw::kTrapFuseMs;
    const dw::Reply off = turn(now);
    ASSERT_EQ(off.messages.size(), c.strikes ? 2u : 1u);
    EXPECT_EQ(type_of(off.messages[0]), 3125) << "the trap goes off first";
    if (!c.strikes) continue;
    const Bytes& cast = off.messages[1];
    ASSERT_EQ(cast.size(), 18u);
    EXPECT_EQ(net::get_u32(cast.data()), 0x0FA314DBu) << "a world event";
    EXPECT_EQ(type_of(cast), 0x0A0D) << "a cast";
    // The cast names two tiles, its origin at 6 and 8 and its target at 10 and 12. Both are the
    // trap's own.
    EXPECT_EQ(i16_at(cast, 6), 23);
    EXPECT_EQ(i16_at(cast, 8), 18);
    EXPECT_EQ(i16_at(cast, 10), 23) << "onto the trap's own tile";
    EXPECT_EQ(i16_at(cast, 12), 18);
    EXPECT_EQ(i16_at(cast, 14), 143) << "Chain Lightning";
    EXPECT_TRUE(recorded("trap went off " + std::to_string(id) + " (Lightning Trap strikes 23 18)"));
  }
}

// Valid slots run from 0 to 3. Kind 9 in slot 2 is no known kind and counts as empty, with the
// same record as a slot holding 0.
TEST_F(DevTraps, ThrowsWithoutATrapInTheSlotAreRefusedSilently) {
  send(belt(1, 0, 9, 0));
  Bytes short_throw = throw_at(22, 20, 0);
  // At 13 bytes only two of the four bytes of the slot remain, so it must not be read.
  short_throw.resize(13);
  const struct {
    const char* what;
    Bytes message;
    const char* record;
  } cases[] = {
      {"an empty slot", throw_at(22, 20, 1), "trap throw refused: slot 1 empty"},
      {"a slot holding no kind", throw_at(22, 20, 2), "trap throw refused: slot 2 empty"},
      {"a slot past the belt", throw_at(22, 20, 4), "trap throw refused: slot 4"},
      {"a negative slot", throw_at(22, 20, -1), "trap throw refused: slot -1"},
      {"a message cut before its slot", short_throw, "trap 2723 short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty());
    EXPECT_FALSE(reply.close);
    EXPECT_TRUE(recorded(c.record));
  }
  // The other character's trap is standing by now, but it waits for the player, so an empty turn
  // means that no throw was accepted.
  EXPECT_TRUE(turn(kStart + 2 * dw::kTrapFuseMs).messages.empty()) << "nothing was laid";
}

// A throw may come before the client has reported its belt; it is then refused like one from an
// empty slot.
TEST_F(DevTraps, BeforeAnyBeltEverySlotIsEmpty) {
  EXPECT_TRUE(send(throw_at(22, 20, 0)).messages.empty());
}

// Even an all-empty belt brings the other character's trap. That it was shown is remembered apart
// from the trap itself, so disarming it does not make the next belt lay another.
TEST_F(DevTraps, DisarmingTheOtherCharactersTrapTakesItAway) {
  const std::int32_t id = i32_at(send(belt(0, 0, 0, 0)).messages.at(0), 6);
  const dw::Reply gone = send(disarm(id));
  ASSERT_EQ(gone.messages.size(), 1u);
  EXPECT_EQ(type_of(gone.messages[0]), 3126);
  EXPECT_EQ(i32_at(gone.messages[0], 6), id);
  EXPECT_TRUE(send(belt(1, 0, 0, 0)).messages.empty()) << "laid once a visit";
}

TEST_F(DevTraps, DisarmingAStandingTrapTakesItAwayBeforeItGoesOff) {
  send(belt(5, 0, 0, 0));
  const std::int32_t id = i32_at(send(throw_at(21, 21, 0)).messages.at(0), 6);
  // An id that belongs to no trap is refused and must leave the standing one in place, which the
  // next disarm relies on.
  EXPECT_TRUE(send(disarm(id + 100)).messages.empty()) << "no such trap";
  EXPECT_TRUE(recorded("trap disarm refused: no trap " + std::to_string(id + 100)));

  const dw::Reply gone = send(disarm(id));
  ASSERT_EQ(gone.messages.size(), 1u);
  ASSERT_EQ(gone.messages[0].size(), 10u);
  EXPECT_EQ(type_of(gone.messages[0]), 3126);
  EXPECT_EQ(i32_at(gone.messages[0], 6), id);
  EXPECT_TRUE(recorded("trap disarm " + std::to_string(id)));

  EXPECT_TRUE(send(disarm(id)).messages.empty()) << "already gone";
  // The fuse goes with the trap; a turn well past its time finds nothing to set off.
  EXPECT_TRUE(turn(kStart + 2 * dw::kTrapFuseMs).messages.empty()) << "a disarmed trap never goes off";
}

// The chat line needs no belt and no thrown trap. The record gives the tile: 20 + 3 = 23 and 20 -
// 2 = 18.
TEST_F(DevTraps, TheAlarmLineHasSomeoneStepOnAnAlarmTrapNearThePlayer) {
  const dw::Reply reply = send(make_chat_plain(20, 20, conn.character, std::string(dw::kAlarmLine)));
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& alarm = reply.messages[0];
  ASSERT_EQ(alarm.size(), 24u);
  EXPECT_EQ(net::get_u32(alarm.data()), net::kMsgNotify);
  EXPECT_EQ(type_of(alarm), 3225);
  EXPECT_EQ(i16_at(alarm, 6), 20 + dw::kAlarmOffsetX);
  EXPECT_EQ(i16_at(alarm, 8), 20 + dw::kAlarmOffsetY);
  EXPECT_EQ(net::get_u16(alarm.data() + 10), 12000);
  EXPECT_EQ(field(alarm, 12, 12), "Bram") << "the other demo character";
  EXPECT_TRUE(recorded("trap alarm 23 18"));
}

// From 63 0 the same offsets would lead to 66 and -2, both off the map; the alarm is expected at
// 63 0.
TEST_F(DevTraps, TheAlarmStaysOnTheMapAtItsEdge) {
  conn.tile_x = 63;
  conn.tile_y = 0;
  const dw::Reply reply = send(make_chat_plain(63, 0, conn.character, std::string(dw::kAlarmLine)));
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(i16_at(reply.messages[0], 6), 63);
  EXPECT_EQ(i16_at(reply.messages[0], 8), 0);
}

// A message too short for its value is dropped whole. The cut belt still has its first byte, kind
// 2 for slot 0, yet the next throw shows kind 1 from the belt before it.
TEST_F(DevTraps, ShortBeltAndDisarmMessagesChangeNothing) {
  send(belt(1, 0, 0, 0));
  Bytes short_belt = belt(2, 2, 2, 2);
  short_belt.resize(12);
  EXPECT_TRUE(send(short_belt).messages.empty());
  EXPECT_TRUE(recorded("trap 2722 short"));
  const dw::Reply thrown = send(throw_at(22, 20, 0));
  ASSERT_EQ(thrown.messages.size(), 1u);
  EXPECT_EQ(thrown.messages[0][15], 1) << "the belt before the short message";
  Bytes short_disarm = disarm(i32_at(thrown.messages[0], 6));
  // 14 bytes leave three of the four bytes of the id, so even the id of a standing trap is not
  // acted on.
  short_disarm.resize(14);
  EXPECT_TRUE(send(short_disarm).messages.empty());
  EXPECT_TRUE(recorded("trap 2780 short"));
}

}  // namespace
