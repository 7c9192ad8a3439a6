// The development server's spectating: watching a live duel (arena op 14)
// enters observer mode on the arena map with the duel's fighters walking
// apart and back; the spectator's Exit (2935) ends it at home. The client,
// fed those answers through its own message entries, is in an arena match
// as a spectator and finds the fighters by name on its map.
#include "tools/dev_world/arena_watch_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "client/net/messages.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/support/fresh_statics.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/arena_service.h"
#include "tools/dev_world/world_generator.h"

// The records are packed: their multi-byte fields go into the assertions as
// values (unary +), since the macros bind references to their arguments.
namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;

// Message ids as they stand in the first four bytes; the helpers and tests below pick map entries
// and object events out of a reply by them.
constexpr std::uint32_t kMapEnterId = 0x05080405;
constexpr std::uint32_t kObjectEventId = 0x0FA314D7;

// The arena number travels in the third field and the argument stays 0, unlike the queue commands,
// which use the argument.
Bytes watch(std::int32_t arena) {
  const auto bytes = encode_arena_command({kArenaOpWatchDuel, 0, arena, {}});
  return Bytes(bytes.begin(), bytes.end());
}

// The buffer starts zeroed, so bytes that make_common_command does not write have a known value.
Bytes leave() {
  std::array<std::uint8_t, 27> b{};
  make_common_command(b.data(), dw::kCmdLeaveObserver, 20, 20, 0);
  return Bytes(b.begin(), b.end());
}

// The size is tested first, and the && stops there for a short message, so neither the id nor the
// code is read past its end.
bool is_notice(const Bytes& m, std::uint16_t code) {
  return m.size() >= 6 && net::get_u32(m.data()) == net::kMsgNotify && net::get_u16(m.data() + 4) == code;
}

// 1 on, 0 off, -1 no observer notice among the messages.
int observer_state(const dw::Reply& reply) {
  // If a reply held several observer notices, the last would win, since that is the state a client
  // would be left in after taking them in order.
  int state = -1;
  for (const Bytes& m : reply.messages) {
    if (is_notice(m, dw::kObserverNotice)) {
      EXPECT_EQ(m.size(), dw::kObserverNoticeSize);
      state = net::get_u16(m.data() + 6);
    }
  }
  return state;
}

std::string map_entered(const dw::Reply& reply) {
  for (const Bytes& m : reply.messages) {
    // The map key occupies 11 bytes from offset 152, up to byte 162, so the size check keeps the
    // field inside the message. The first map entry is used, and an empty string means the reply
    // holds none.
    if (m.size() > 163 && net::get_u32(m.data()) == kMapEnterId) return dw::test_world::field(m, 152, 11);
  }
  return {};
}

// A missing message yields the number of messages, one past the last index. Comparing positions
// with "less than" therefore also fails when the later message is absent.
std::size_t index_of(const dw::Reply& reply, const auto& wanted) {
  for (std::size_t i = 0; i < reply.messages.size(); ++i) {
    if (wanted(reply.messages[i])) return i;
  }
  return reply.messages.size();
}

// Reads the room as it stands after the whole reply. Phase 255 is set beforehand as a marker for
// "no room notice came", so a test expecting kArenaPhaseNone cannot pass merely because the server
// said nothing.
ArenaRoomRecord last_room(const dw::Reply& reply) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = 255;
  for (const Bytes& m : reply.messages) {
    if (is_notice(m, kArenaRoomStateCode)) {
      EXPECT_TRUE(read_arena_room(m.data(), m.size(), room));
    }
  }
  return room;
}

// The length is bounded by the field's width, as a name that fills it need not end in a zero.
std::string name_of(const ArenaMemberRecord& m) { return std::string(m.name, ::strnlen(m.name, kArenaNameBytes)); }

class DevWatch : public ::testing::Test {
 protected:
  // The time is a parameter because the watched duel advances with the clock; tests that start a
  // watch at 1000 count their later ticks from there.
  dw::Reply send(const Bytes& m, std::uint64_t at = 1000) { return world.service.handle(conn, m, at); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(32, 32);
};

TEST_F(DevWatch, WatchingALiveDuelEntersObserverModeOnTheArenaMapAsASpectator) {
  const dw::Reply reply = send(watch(1));
  EXPECT_EQ(observer_state(reply), 1);
  EXPECT_EQ(map_entered(reply), dw::kArenaMapKey);
  const std::size_t observer_at = index_of(reply, [](const Bytes& m) { return is_notice(m, dw::kObserverNotice); });
  const std::size_t map_at = index_of(reply, [](const Bytes& m) { return dw::test_world::id_of(m) == kMapEnterId; });
  const std::size_t room_at = index_of(reply, [](const Bytes& m) { return is_notice(m, kArenaRoomStateCode); });
  // Together with the two checks after it this forms a chain, observer before map, map before
  // room, room within the reply, which proves all three messages are present as well as ordered.
  EXPECT_LT(observer_at, map_at);
  EXPECT_LT(map_at, room_at);
  ASSERT_LT(room_at, reply.messages.size());

  const ArenaRoomRecord room = last_room(reply);
  EXPECT_EQ(room.own_slot, kArenaSpectatorSlot);
  EXPECT_EQ(room.phase, kArenaPhaseFighting);
  EXPECT_EQ(room.mode, 0);
  EXPECT_EQ(room.slot_count, 2);
  EXPECT_EQ(room.arena, 1);
  EXPECT_EQ(room.members[0].occupied, 1);
  EXPECT_EQ(room.members[1].occupied, 1);
  EXPECT_EQ(room.members[0].team, 0);
  EXPECT_EQ(room.members[1].team, 1);
  EXPECT_EQ(name_of(room.members[0]), "Ysolde") << "the duel the live list shows";
  EXPECT_EQ(name_of(room.members[1]), "Corvin");
  // The duel must still be undecided when the spectator arrives, otherwise there would be nothing
  // left to watch.
  EXPECT_LT(room.team_a_rounds, room.rounds_to_win);

  // Both fighters are named player objects beside the spectator.
  int moves = 0;
  // Counts the object events and looks into each: the type is read at 12 and the name at 15. The
  // name check accepts either fighter, so the order of the two events is free.
  for (const Bytes& m : reply.messages) {
    if (dw::test_world::id_of(m) != kObjectEventId) continue;
    ++moves;
    const std::string name = dw::test_world::field(m, 15, 11);
    EXPECT_TRUE(name == "Ysolde" || name == "Corvin") << name;
    const int type = net::get_u16(m.data() + 12);
    EXPECT_GE(type, 1);
    EXPECT_LE(type, 6);
  }
  EXPECT_EQ(moves, 2);
  EXPECT_TRUE(conn.arena.watch.active);
  const auto& lines = world.record.lines();
  // The line is searched for in the whole record, so other lines may be written after it.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "arena watching arena 1"), lines.end());
}

TEST_F(DevWatch, OnlyASpectatableDuelOfTheListIsWatched) {
  // Arenas 1 and 3 are watched in other tests; these numbers cover zero, one between them, one
  // above and a negative one. Each must leave the connection unwatched, so the loop can reuse it.
  for (const std::int32_t arena : {0, 2, 4, -1}) {
    const dw::Reply reply = send(watch(arena));
    EXPECT_EQ(observer_state(reply), -1) << arena;
    EXPECT_TRUE(map_entered(reply).empty()) << arena;
    EXPECT_FALSE(conn.arena.watch.active) << arena;
  }
  // Arena 1 is accepted at full length, so only the missing byte can be the reason for this
  // refusal.
  Bytes shorter = watch(1);
  shorter.pop_back();
  EXPECT_EQ(observer_state(send(shorter)), -1);
}

TEST_F(DevWatch, TheFightersWalkApartPastOneScreenAndBack) {
  send(watch(1), 1000);
  std::vector<int> gaps;
  int rooms = 0;
  int hits = 0;
  // Runs 59 seconds of the duel in steps of 100 ms, gathering counts and gaps from whatever
  // messages each tick brings.
  for (std::uint64_t t = 1100; t <= 60000; t += 100) {
    const dw::Reply step = world.service.tick(conn, t);
    for (const Bytes& m : step.messages) {
      rooms += is_notice(m, kArenaRoomStateCode) ? 1 : 0;
      hits += is_notice(m, kArenaHitEventCode) ? 1 : 0;
      if (!is_notice(m, kArenaFighterPositionsCode)) continue;
      ArenaFighterPositions p;
      ASSERT_TRUE(read_arena_fighter_positions(m.data(), m.size(), p));
      EXPECT_EQ(+p.y[0], +p.y[1]) << "one row";
      // A one-on-one duel fills slots 0 and 1; the two free slots carry -1 instead of a tile.
      EXPECT_EQ(+p.x[2], -1);
      EXPECT_EQ(+p.x[3], -1);
      EXPECT_TRUE(world.map.walkable(p.x[0], p.y[0]));
      EXPECT_TRUE(world.map.walkable(p.x[1], p.y[1]));
      // The second fighter stands to the right, so the gap is positive while they keep their
      // sides.
      gaps.push_back(p.x[1] - p.x[0]);
    }
  }
  ASSERT_FALSE(gaps.empty());
  // Each fighter may move one tile between two position messages, so a gap of 10 may become 12 or
  // 8 but not 13. A larger jump would mean a fighter skipped a tile.
  for (std::size_t i = 1; i < gaps.size(); ++i) {
    EXPECT_LE(std::abs(gaps[i] - gaps[i - 1]), 2) << "one step each at a time";
  }
  const auto widest = std::max_element(gaps.begin(), gaps.end());
  // Tiles are taken as 32 pixels wide: 21 tiles give 672 and fail, 22 give 704 and pass.
  EXPECT_GT(*widest * 32, 700) << "farther apart than one view holds";
  // The search starts at the widest gap, so the fighters' closeness at the beginning does not
  // count; they must come together again afterwards.
  EXPECT_LE(*std::min_element(widest, gaps.end()), 2 * dw::kWatchNearTiles) << "and back together";
  // At one notice a second about 59 are due in this span; the bound leaves room for a few at the
  // ends.
  EXPECT_GE(rooms, 55) << "the room each second";
  EXPECT_GE(hits, 25);
  EXPECT_TRUE(conn.arena.watch.active);
}

TEST_F(DevWatch, TheWatchedMatchEndsWithItsResultAndTheWayHome) {
  send(watch(1), 1000);
  bool finished = false;
  dw::Reply home;
  // The watch starts at 1000, so the loop covers the fight, the result and two more seconds. If
  // the way home never comes, it ends and the checks below fail instead of hanging.
  for (std::uint64_t t = 2000; t <= 1000 + 1000 * (dw::kWatchFightSeconds + dw::kWatchResultSeconds + 2); t += 1000) {
    dw::Reply step = world.service.tick(conn, t);
    // The phase is looked at before the step is moved into home further down, since the moved-from
    // reply can no longer be relied on.
    if (last_room(step).phase == kArenaPhaseFinished) {
      finished = true;
      EXPECT_NE(std::string(last_room(step).result_text).find("Ysolde"), std::string::npos);
    }
    if (!map_entered(step).empty()) {
      home = std::move(step);
      break;
    }
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(map_entered(home), dw::kDemoMapKey);
  EXPECT_EQ(observer_state(home), 0);
  // A reply without a room notice would give 255 here, so the server has to send the cleared room
  // explicitly.
  EXPECT_EQ(last_room(home).phase, kArenaPhaseNone);
  EXPECT_FALSE(conn.arena.watch.active);
}

TEST_F(DevWatch, ExitEndsObserverModeAndSendsThePlayerHome) {
  send(watch(1));
  const dw::Reply reply = send(leave(), 2000);
  EXPECT_EQ(observer_state(reply), 0);
  EXPECT_EQ(map_entered(reply), dw::kDemoMapKey);
  // Leaving keeps the same order as entering: the observer notice comes before the map.
  EXPECT_LT(index_of(reply, [](const Bytes& m) { return is_notice(m, dw::kObserverNotice); }),
            index_of(reply, [](const Bytes& m) { return dw::test_world::id_of(m) == kMapEnterId; }));
  EXPECT_EQ(last_room(reply).phase, kArenaPhaseNone);
  EXPECT_FALSE(conn.arena.watch.active);
  // The tick comes after the exit, when a match still running would have sent positions or a room.
  EXPECT_TRUE(world.service.tick(conn, 5000).messages.empty()) << "nothing more of the match";

  // A second exit finds no watch to end and must stay silent, so the player is not sent home
  // twice.
  const dw::Reply again = send(leave(), 6000);
  EXPECT_TRUE(again.messages.empty()) << "not observing any more";
}

TEST_F(DevWatch, TheTwoVersusTwoDuelWalksItsPairsOnTwoRows) {
  const ArenaRoomRecord room = last_room(send(watch(3)));
  EXPECT_EQ(room.mode, 1);
  EXPECT_EQ(room.slot_count, 4);
  EXPECT_EQ(room.own_slot, kArenaSpectatorSlot);
  const char* names[] = {"Hale", "Mirra", "Tobin", "Wren"};
  for (int j = 0; j < 4; ++j) {
    EXPECT_EQ(name_of(room.members[j]), names[j]);
    // The slots are filled side by side: 0 and 1 hold the first pair, 2 and 3 the second.
    EXPECT_EQ(room.members[j].team, j >= 2 ? 1 : 0);
  }
  ArenaFighterPositions p;
  // Each position message overwrites the one before, so after about seven seconds p holds the
  // latest places.
  for (std::uint64_t t = 1100; t <= 8000; t += 100) {
    for (const Bytes& m : world.service.tick(conn, t).messages) {
      if (is_notice(m, kArenaFighterPositionsCode)) {
        ASSERT_TRUE(read_arena_fighter_positions(m.data(), m.size(), p));
      }
    }
  }
  // Opponents share a row: slot 0 faces slot 2 and slot 1 faces slot 3. Partners 0 and 1 stand in
  // the same column on different rows, with the first team on the left.
  EXPECT_EQ(+p.y[0], +p.y[2]);
  EXPECT_EQ(+p.y[1], +p.y[3]);
  EXPECT_NE(+p.y[0], +p.y[1]);
  EXPECT_LT(+p.x[0], +p.x[2]);
  EXPECT_EQ(+p.x[0], +p.x[1]);
}

TEST(DevWatchRow, TheFightersTakeTheNearestRowTheirWalkIsOpenOn) {
  // With the player at (32, 30), row 30 is closed by the first block and row 31 by the second
  // although it lies eight columns off, because the whole walk must be open. Row 29 is then the
  // nearest free one.
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  map.set_blocked(32, 30, true);  // on the player's row
  map.set_blocked(40, 31, true);  // the next row down
  dw::ArenaWatch watch;
  dw::LiveDuel duel{1, 0, 0, {"Ysolde"}, {"Corvin"}};
  dw::start_watch(watch, duel, map, {32, 30}, 0);
  ASSERT_EQ(watch.fighters.size(), 2u);
  EXPECT_EQ(watch.fighters[0].tile.y, 29);
  EXPECT_EQ(watch.fighters[1].tile.y, 29);

  // An NPC standing on a row keeps the fighters off it.
  dw::start_watch(watch, duel, map, {32, 30}, 0, {dw::NpcPlace{10001, 0, {25, 29}}});
  // Row 29 is now taken by the NPC at (25, 29), and 30 and 31 are still blocked. Rows 28 and 32
  // are equally far from the player; the expected 32 shows that the lower one goes first.
  EXPECT_EQ(watch.fighters[0].tile.y, 32);

  // Beside the map's edge the walk moves in and stays on the map.
  dw::start_watch(watch, duel, map, {3, 30}, 0);
  // A walk centred on column 3 would reach past the left edge, so its middle is shifted right
  // until the farthest tile is at column 1 or beyond.
  EXPECT_GE(watch.middle_x - dw::kWatchFarTiles, 1);
  dw::start_watch(watch, duel, map, {62, 30}, 0);
  // Columns run from 0 to 63, so 62 leaves the same margin of one column as on the left.
  EXPECT_LE(watch.middle_x + dw::kWatchFarTiles, 62);

  dw::ArenaWatch other;
  // Two against one. A fresh watch is used, since the earlier one is already active and could not
  // show that the refusal leaves it inactive.
  const dw::LiveDuel uneven{1, 0, 0, {"Hale", "Mirra"}, {"Tobin"}};
  const dw::WatchAnswer refused = dw::start_watch(other, uneven, map, {32, 30}, 0);
  EXPECT_TRUE(refused.before_map.empty());
  EXPECT_TRUE(refused.enter_map.empty());
  EXPECT_FALSE(other.active) << "an uneven duel is not watched";
}

// The client fed the server's answers through its own entries.
class ClientWatch : public dw::test_world::ClientWithBag {
 protected:
  // Map entries and other messages go to different entries of the client, and these take their
  // arguments in opposite order: data then size for the map, size then data for the rest.
  void take(const dw::Reply& reply) {
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      if (dw::test_world::id_of(m) == net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
  // The name of the object on a tile, empty when none.
  std::string object_on(int x, int y) {
    std::string name;
    std::int16_t type = 0;
    std::array<std::uint8_t, kMapAppearanceBytes> appearance{};
    std::uint16_t id = 0;
    // The lookup fills every output, but only the name is of use here; the others exist because
    // the call needs somewhere to write, the appearance buffer at its full size.
    if (!game.map_data->get_object_at(x, y, name, type, appearance.data(), id)) return {};
    return name;
  }

  qm::test::FreshStatics statics;
};

TEST_F(ClientWatch, TheClientSpectatesTheDuelAndFindsItsFightersByName) {
  // Checked before the watch starts, so the later true can only come from the server's answers.
  ASSERT_FALSE(in_arena_match(game));
  take(service->handle(connection, watch(1), 1000));
  // Asserted because the next line dereferences the screen.
  ASSERT_NE(get_game_screen(), nullptr);
  EXPECT_EQ(get_game_screen()->observer_mode, 1);
  EXPECT_EQ(game.map_key, dw::kArenaMapKey);
  EXPECT_EQ(arena_state().room.own_slot, kArenaSpectatorSlot);
  EXPECT_TRUE(in_arena_match(game));

  // Feeds the client about five seconds of ticks, which leaves the fighters on the outward part of
  // their walk.
  for (std::uint64_t t = 1100; t <= 6000; t += 100) take(service->tick(connection, t));
  const ArenaFighterPositions& p = arena_state().positions;
  // The tile comes from the position message and the name from the client's map objects, so this
  // holds only if both kinds of message agree on where the fighters are.
  EXPECT_EQ(object_on(p.x[0], p.y[0]), "Ysolde");
  EXPECT_EQ(object_on(p.x[1], p.y[1]), "Corvin");
  EXPECT_GT(p.x[1] - p.x[0], 2 * dw::kWatchNearTiles) << "walking apart";

  take(service->handle(connection, leave(), 7000));
  EXPECT_EQ(get_game_screen()->observer_mode, 0);
  EXPECT_EQ(game.map_key, dw::kDemoMapKey);
  EXPECT_FALSE(in_arena_match(game));
}

}  // namespace
