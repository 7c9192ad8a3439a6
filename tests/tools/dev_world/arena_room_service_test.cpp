// The development server's duel room: opened by op 0 with the player as
// owner, an invited name accepting two seconds later, "/dev arena wager"
// moving to wagering, the player's gold, item and ready, and the scripted
// match on the arena map's copy with the way back.
#include "tools/dev_world/arena_room_service.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "client/net/messages.h"
#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_records.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/arena/arena_match.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/dialog_box_pvp_arena.h"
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

// Plays the duel room against a clock the tests supply: handle takes a command with a time in
// milliseconds, and tick lets the steps that wait for a time happen. The DevDuelRoom tests read
// the room, queue and map messages out of each reply. The ClientDuelRoom tests pass the notices on
// to a client and look at its arena window instead. Room state lasts from one call to the next, so
// each test has to open a room before it invites, wagers or readies.
constexpr std::uint32_t kMapEnterId = 0x05080405;

// What value means depends on the op: the tests pass gold, a bag slot or packed duel terms in it.
Bytes command(std::uint8_t op, std::uint8_t arg, std::int32_t value = 0, std::string_view text = {}) {
  const auto bytes = encode_arena_command({op, arg, value, text});
  return Bytes(bytes.begin(), bytes.end());
}

// A message too short to hold a code gives -1, which no 16-bit code can equal.
int sub_code(const Bytes& m) { return m.size() >= 6 ? net::get_u16(m.data() + 4) : -1; }

// The last room record among the messages; phase 255 when none came.
ArenaRoomRecord last_room(const dw::Reply& reply) {
  ArenaRoomRecord room = empty_arena_room();
  // 255 marks a reply without a room record. It differs from kArenaPhaseNone, which a record does
  // carry once the room has been emptied.
  room.phase = 255;
  for (const Bytes& m : reply.messages) {
    if (net::get_u32(m.data()) == net::kMsgNotify && sub_code(m) == kArenaRoomStateCode) {
      EXPECT_TRUE(read_arena_room(m.data(), m.size(), room));
    }
  }
  return room;
}

std::string map_entered(const dw::Reply& reply) {
  for (const Bytes& m : reply.messages) {
    // The name field takes 11 bytes from offset 152 and so ends at 163; the size test keeps the
    // read inside the message. strnlen covers a name that fills the field without a closing zero.
    if (m.size() > 163 && net::get_u32(m.data()) == kMapEnterId) {
      return std::string(reinterpret_cast<const char*>(m.data() + 152), ::strnlen(reinterpret_cast<const char*>(m.data() + 152), 11));
    }
  }
  return {};
}

// A name may fill its field with no zero at the end, so the length is capped at the field's size.
std::string name_of(const ArenaMemberRecord& m) { return std::string(m.name, ::strnlen(m.name, kArenaNameBytes)); }

class DevDuelRoom : public ::testing::Test {
 protected:
  dw::Reply send(const Bytes& m, std::uint64_t at = 1000) { return world.service.handle(conn, m, at); }
  dw::Reply chat(const std::string& line) { return send(make_chat_plain(20, 20, conn.character, line)); }
  // The terms count arenas from 0 and the record from 1: the 1 passed here comes back as arena 2.
  // The 3 is the rounds to win, and false bars spectators.
  dw::Reply open_room(int mode) { return send(command(kArenaOpOpenRoom, static_cast<std::uint8_t>(mode), static_cast<std::int32_t>(arena_duel_terms(1, 3, false)))); }

  dw::test_world::GameWorld world;
  dw::GameConnection conn = dw::test_world::alba_in_map(20, 20);
};

TEST_F(DevDuelRoom, OpZeroOpensARoomThePlayerOwns) {
  const struct {
    int mode;
    int slots;
  } cases[] = {{0, 2}, {1, 4}};
  // Both rounds use one connection, so the second also shows that opening a room replaces the one
  // already open.
  for (const auto& c : cases) {
    const ArenaRoomRecord room = last_room(open_room(c.mode));
    EXPECT_EQ(room.phase, kArenaPhaseForming);
    EXPECT_EQ(room.mode, c.mode);
    EXPECT_EQ(room.slot_count, c.slots);
    EXPECT_EQ(room.own_slot, 0);
    EXPECT_EQ(room.arena, 2) << "the second card";
    EXPECT_EQ(room.rounds_to_win, 3);
    EXPECT_EQ(room.spectators_allowed, 0);
    EXPECT_EQ(room.members[0].occupied, 1);
    EXPECT_EQ(name_of(room.members[0]), conn.character);
    EXPECT_EQ(room.members[1].occupied, 0);
  }
}

TEST_F(DevDuelRoom, TheInvitedNameAcceptsTwoSecondsLater) {
  open_room(0);
  // Sent at 1000, so the acceptance is due at 3000: the tick at 2999 brings no record and the one
  // at 3000 does.
  const ArenaRoomRecord invited = last_room(send(command(kArenaOpInvite, 1, 0, "Grimbold"), 1000));
  EXPECT_EQ(name_of(invited.members[1]), "Grimbold");
  EXPECT_EQ(invited.members[1].team, 1);
  EXPECT_EQ(invited.members[1].accepted, 0);
  EXPECT_EQ(last_room(world.service.tick(conn, 2999)).phase, 255) << "not yet";
  const ArenaRoomRecord accepted = last_room(world.service.tick(conn, 3000));
  EXPECT_EQ(accepted.members[1].accepted, 1);
  // A duel of mode 0 has two slots, so slot 5 does not exist and no room record answers.
  EXPECT_EQ(last_room(send(command(kArenaOpInvite, 5, 0, "Nobody"))).phase, 255) << "no such slot";
}

TEST_F(DevDuelRoom, WageringReadyingAndTheScriptedMatch) {
  open_room(0);
  EXPECT_EQ(last_room(send(command(kArenaOpWagerGold, 0, 500))).phase, 255) << "no gold while forming";
  // The line both starts the wagering phase and fills the empty slot, so no invitation is needed
  // first.
  ArenaRoomRecord room = last_room(chat(std::string(dw::kArenaWagerLine)));
  ASSERT_EQ(room.phase, kArenaPhaseWagering);
  EXPECT_EQ(room.members[1].occupied, 1) << "a demo fighter takes the free slot";

  room = last_room(send(command(kArenaOpWagerGold, 0, 500)));
  EXPECT_EQ(+room.members[0].wagered_gold, 500);
  int bag_slot = -1;
  // Stops at the first slot that holds an item. The wager command names the slot, while the record
  // that comes back names the item's id.
  for (std::size_t i = 0; i < conn.bag.size() && bag_slot < 0; ++i) bag_slot = conn.bag[i].id > 0 ? static_cast<int>(i) : -1;
  ASSERT_GE(bag_slot, 0);
  room = last_room(send(command(kArenaOpWagerItem, 0, bag_slot)));
  EXPECT_EQ(room.members[0].wagered_item_count, 1);
  EXPECT_EQ(+room.members[0].wagered_items[0].item_id, conn.bag[static_cast<std::size_t>(bag_slot)].id);
  room = last_room(send(command(kArenaOpSetSpectators, 1)));
  EXPECT_EQ(room.spectators_allowed, 1);

  // The player's ready alone is enough to start the match. This one reply carries both the new
  // phase and the entry to the arena map.
  const dw::Reply ready = send(command(kArenaOpReady, 1), 10000);
  room = last_room(ready);
  EXPECT_EQ(room.phase, kArenaPhasePreparation);
  EXPECT_EQ(map_entered(ready), arena_map_table[0].map_name);
  EXPECT_EQ(std::string(dw::kArenaMapPath), std::string("mapdata/") + dw::kArenaMapKey + ".amd");

  int hits = 0;
  int positions = 0;
  bool fought = false;
  bool finished = false;
  std::string back;
  // One tick for each second of the match. The upper bound makes a match that never ends fail the
  // checks below instead of looping forever.
  for (std::uint64_t t = 11000; t < 40000 && back.empty(); t += 1000) {
    const dw::Reply step = world.service.tick(conn, t);
    for (const Bytes& m : step.messages) {
      hits += sub_code(m) == kArenaHitEventCode ? 1 : 0;
      positions += sub_code(m) == kArenaFighterPositionsCode ? 1 : 0;
    }
    const ArenaRoomRecord now = last_room(step);
    fought = fought || now.phase == kArenaPhaseFighting;
    if (now.phase == kArenaPhaseFinished) {
      finished = true;
      EXPECT_NE(std::string(now.result_text).find(conn.character), std::string::npos);
    }
    back = map_entered(step);
    if (!back.empty()) {
      // The step that sends the player back also reports the room as gone.
      EXPECT_EQ(now.phase, kArenaPhaseNone);
    }
  }
  EXPECT_TRUE(fought);
  EXPECT_TRUE(finished);
  // One hit for each second of fighting, and a positions notice for each hit.
  EXPECT_EQ(hits, dw::kFightSeconds);
  EXPECT_EQ(positions, hits);
  EXPECT_EQ(back, "huntzone1");
}

TEST_F(DevDuelRoom, TheFightStartsOnAFullRoundClockAndTheLoserFalls) {
  open_room(0);
  chat(std::string(dw::kArenaWagerLine));
  send(command(kArenaOpReady, 1), 10000);
  // -1 means no fight seen yet, so that only the first fighting record sets the timer.
  int first_fight_timer = -1;
  ArenaRoomRecord result = empty_arena_room();
  for (std::uint64_t t = 11000; t < 40000 && result.phase != kArenaPhaseFinished; t += 1000) {
    const ArenaRoomRecord now = last_room(world.service.tick(conn, t));
    if (now.phase == kArenaPhaseFighting && first_fight_timer < 0) first_fight_timer = now.timer;
    if (now.phase == kArenaPhaseFinished) result = now;
  }
  // A lower bound leaves room for seconds already counted down. A fight that never started leaves
  // -1 and fails here as well.
  EXPECT_GE(first_fight_timer, 597) << "the overlay greets the fight";
  ASSERT_EQ(result.phase, kArenaPhaseFinished);
  EXPECT_EQ(result.members[1].alive, 0);
  EXPECT_EQ(+result.members[1].health, 0);
  EXPECT_EQ(result.members[0].alive, 1) << "the player's side stands";
}

// The queue state of the last queue record among the messages, -1 none.
int last_queue_state(const dw::Reply& reply) {
  int state = -1;
  for (const Bytes& m : reply.messages) {
    // The state is the first byte after the message id and the two-byte code. A later record
    // overwrites an earlier one.
    if (net::get_u32(m.data()) == net::kMsgNotify && sub_code(m) == kArenaQueueStateCode) state = m[6];
  }
  return state;
}

TEST_F(DevDuelRoom, ASearchFindsItsMatchAndAnAcceptedOneIsDeclined) {
  // The search starts at 1000 and finds a match three seconds later, so 3999 is silent and 4000
  // answers with 2. The acceptance at 5000 is declined by 8000.
  EXPECT_EQ(last_queue_state(send(command(kArenaOpFindOpponent, 0, 0x10302), 1000)), 1);
  EXPECT_EQ(last_queue_state(world.service.tick(conn, 3999)), -1);
  EXPECT_EQ(last_queue_state(world.service.tick(conn, 4000)), 2);
  EXPECT_EQ(last_queue_state(send(command(kArenaOpAnswerMatch, 1), 5000)), 2);
  EXPECT_EQ(last_queue_state(world.service.tick(conn, 8000)), 0) << "the demo opponent declines";

  EXPECT_EQ(last_queue_state(send(command(kArenaOpFindOpponent, 0, 0x10302), 9000)), 1);
  EXPECT_EQ(last_queue_state(send(command(kArenaOpCancelSearch, 0), 9500)), 0);
  // Uncancelled, the search from 9000 would have found its match by 12000, so silence at 13000
  // shows that the cancel took hold.
  EXPECT_EQ(last_queue_state(world.service.tick(conn, 13000)), -1) << "a stopped search finds nothing";
}

TEST_F(DevDuelRoom, ExitEmptiesTheRoom) {
  open_room(1);
  const ArenaRoomRecord left = last_room(send(command(kArenaOpLeaveRoom, 0)));
  EXPECT_EQ(left.phase, kArenaPhaseNone);
  // The first leave already emptied the room, so a second one gets no message at all.
  EXPECT_TRUE(send(command(kArenaOpLeaveRoom, 0)).messages.empty()) << "no room to leave";
}

// The client fed the room's answers through its own message entry.
class ClientDuelRoom : public dw::test_world::ClientWithBag {
 protected:
  void take(const dw::Reply& reply) {
    ASSERT_FALSE(reply.close);
    for (const Bytes& answer : reply.messages) {
      // Only notices reach the client; other messages in a reply, such as a map entry, are passed
      // over.
      if (net::get_u32(answer.data()) == net::kMsgNotify) game.on_game_message(answer.size(), answer.data());
    }
  }
  void deliver(const Bytes& request, std::uint64_t at = 0) { take(service->handle(connection, request, at)); }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  DialogBox_PvpArena& arena() { return *dynamic_cast<DialogBox_PvpArena*>(dialogs().get_dialog(kArenaWindowId)); }

  qm::test::FreshStatics statics;
};

TEST_F(ClientDuelRoom, ADeclinedMatchLeavesTheWindowOnTheSetupPane) {
  deliver(make_chat_plain(20, 20, "Alba", std::string(dw::kArenaLine)));
  ASSERT_TRUE(dialogs().is_enabled(kArenaWindowId));
  // The window takes up what has arrived when it is updated, so its state is read after
  // update_all.
  dialogs().update_all();
  EXPECT_EQ(arena().state(), ArenaWindowState::MatchFound);
  deliver(command(kArenaOpAnswerMatch, 1), 1000);
  // Accepted at 1000, so the opponent's refusal is due at 4000. The window must stay open and go
  // back to its first pane.
  take(service->tick(connection, 4000));
  dialogs().update_all();
  ASSERT_TRUE(dialogs().is_enabled(kArenaWindowId));
  EXPECT_EQ(arena().state(), ArenaWindowState::Setup);
}

TEST_F(ClientDuelRoom, TheOpenedRoomReachesTheWindowAndFollowsTheServer) {
  // Opened by hand, since this test does not use the chat line that brings the window up in the
  // test before.
  dialogs().enable_dialog(kArenaWindowId, 0, 0, 0, nullptr);
  deliver(command(kArenaOpOpenRoom, 0, static_cast<std::int32_t>(arena_duel_terms(0, 3, true))));
  dialogs().update_all();
  ASSERT_EQ(arena().state(), ArenaWindowState::DuelRoom);
  EXPECT_EQ(arena().room.own_slot, 0);
  EXPECT_TRUE(arena().invite_input_active) << "the owner types the first invitation";

  deliver(command(kArenaOpInvite, 1, 0, "Grimbold"), 100);
  // Two seconds after the invitation at 100, the moment the invited name accepts.
  take(service->tick(connection, 2100));
  dialogs().update_all();
  EXPECT_EQ(arena().room.members[1].accepted, 1);

  deliver(make_chat_plain(20, 20, "Alba", std::string(dw::kArenaWagerLine)));
  // Gold counts only once the room is wagering, so the chat line has to come before it.
  deliver(command(kArenaOpWagerGold, 0, 40));
  dialogs().update_all();
  EXPECT_EQ(arena().room.phase, kArenaPhaseWagering);
  EXPECT_EQ(+arena().room.members[0].wagered_gold, 40);
}

}  // namespace
