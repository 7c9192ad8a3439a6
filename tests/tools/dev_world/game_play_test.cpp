// Walking, chat and keep-alives in the map, with requests built by the
// client's own builders and the answers read at the offsets the client's
// readers use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/map/map_data.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/spell_service.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

constexpr std::uint16_t kWalk = 1;
constexpr std::uint16_t kRun = 2;

// Builds the short form of a motion request, with the three fields between direction and counter
// left at zero. The counter comes back in the answer, which lets a test tie an answer to its
// request.
Bytes motion(std::uint16_t type, dw::Tile from, std::uint8_t direction, std::int32_t counter) {
  MotionMessage m{};
  make_motion_message(m, type, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), direction,
                      0, 0, 0, counter);
  return Bytes(m.begin(), m.end());
}


// GoogleTest builds a new fixture for each test, so no blocked tile or record line carries over.
// Tests that compare the whole record rely on this, and on player_at adding no line of its own.
class GamePlay : public ::testing::Test {
 protected:
  // A player already in the map at `at`, with one NPC south of them.
  dw::GameConnection player_at(dw::Tile at) {
    dw::GameConnection c = alba_in_map(at.x, at.y);
    // The refusal must carry this same 4 as the body model, so the walk test's expectation changes
    // with it.
    c.player_type = 4;
    // For a player at 20,20 the NPC stands on 20,21. The walk test steps onto it with direction 5,
    // and the attack test uses it as the Slime.
    c.npcs = {{dw::kFirstDemoNpcId, 0, {at.x, at.y + 1}}};
    return c;
  }

  GameWorld world;
};

// Each case is one request on a fresh connection. The tile stepped to is worked out from the tile
// the client names, then judged against the tile the server holds, so the two may differ without a
// refusal.
TEST_F(GamePlay, WalkRequestsAreConfirmedOnOpenTilesAndRefusedWithTheServersTile) {
  // The tile just east of 20,20, where direction 3 leads. It stays blocked through the whole
  // table, so other cases must not need it open.
  world.map.set_blocked(21, 20, true);
  struct Case {
    const char* what;
    dw::Tile at;      // where the server has the player
    std::uint16_t type;
    dw::Tile from;    // where the client says it steps from
    std::uint8_t direction;
    // Picks which answer is checked below: the confirm with its view block, or the refusal with
    // the server's tile.
    bool moves;
    // The record line this request must leave last. For a refusal it names the tile aimed at, not
    // the tile the player keeps.
    std::string line;
  };
  // Direction 2 from 19,20 leads to 20,19, one tile from the server's 20,20, so it is confirmed.
  // Direction 4 from 21,21 leads to 22,22, two tiles off, and is refused. Direction 7 from 21,20
  // ends on 20,20 itself, and a distance of zero counts as not adjacent too.
  const std::vector<Case> cases = {
      {"a walk north", {20, 20}, kWalk, {20, 20}, 1, true, "walk 20 19"},
      {"a diagonal run", {20, 20}, kRun, {20, 20}, 8, true, "walk 19 19"},
      {"a step from a tile next to the server's", {20, 20}, kWalk, {19, 20}, 2, true, "walk 20 19"},
      {"onto a blocked tile", {20, 20}, kWalk, {20, 20}, 3, false, "walk-refused 21 20 blocked"},
      {"onto the map's blocked border", {1, 20}, kWalk, {1, 20}, 7, false, "walk-refused 0 20 blocked"},
      {"onto an NPC", {20, 20}, kWalk, {20, 20}, 5, false, "walk-refused 20 21 occupied"},
      {"two tiles away", {20, 20}, kWalk, {21, 21}, 4, false, "walk-refused 22 22 not-adjacent"},
      {"back onto its own tile", {20, 20}, kWalk, {21, 20}, 7, false, "walk-refused 20 20 not-adjacent"},
      {"off the map", {0, 0}, kWalk, {0, 0}, 8, false, "walk-refused -1 -1 off-map"},
      {"past the far edge", {63, 63}, kWalk, {63, 63}, 3, false, "walk-refused 64 63 off-map"},
      {"without a direction", {20, 20}, kWalk, {20, 20}, 0, false, "walk-refused 20 20 bad-direction"},
      {"a direction beyond 8", {20, 20}, kWalk, {20, 20}, 9, false, "walk-refused 20 20 bad-direction"},
  };
  // Raised before each request, so the first case sends 5001. A different number per case shows up
  // an answer that carries an earlier request's counter.
  std::int32_t counter = 5000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new connection puts the player back on the case's tile with the NPC south of it. The world
    // and its record are shared by the cases, which is why the last line is compared and not the
    // whole record.
    dw::GameConnection conn = player_at(c.at);
    ++counter;
    const dw::Reply reply = world.service.handle(conn, motion(c.type, c.from, c.direction, counter), 1000);
    EXPECT_FALSE(reply.close);
    // Stops the test here on failure, because the next line indexes the first message.
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& answer = reply.messages[0];
    ASSERT_EQ(id_of(answer), kMotionReplyId);
    EXPECT_EQ(world.record.lines().back(), c.line);
    if (c.moves) {
      // The expected tile starts from the client's tile and uses the client's own step table, so
      // server and client must agree on what each direction means.
      const dw::Tile to{c.from.x + direction_tile_step(c.direction).x, c.from.y + direction_tile_step(c.direction).y};
      EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), to);
      EXPECT_EQ(conn.direction, c.direction);
      ASSERT_EQ(type_of(answer), dw::kMotionConfirm);
      // Also protects the subtraction of 21 below: the size is unsigned, and a shorter answer
      // would wrap to a huge length for the decoder.
      ASSERT_GE(answer.size(), 23u) << "the client needs 21 bytes and the block's count";
      // The answer names the corner of the view block, not the player. Adding the player's fixed
      // place within the block gives the new tile back.
      EXPECT_EQ(i16_at(answer, 6), to.x - dw::kViewBlockPlayerX);
      EXPECT_EQ(i16_at(answer, 8), to.y - dw::kViewBlockPlayerY);
      EXPECT_EQ(answer[10], c.direction) << "the view shifts with the step";
      EXPECT_EQ(answer[11], 0) << "no stamina cost";
      EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(answer.data() + 13)), dw::kPlayerHitPoints);
      // A confirm carries the request's counter at offset 17; the refusal below has it at 164.
      EXPECT_EQ(net::get_u32(answer.data() + 17), static_cast<std::uint32_t>(counter));
      // The block names the NPC again where it stands.
      RecordingSink sink;
      // The block starts right after the 21 fixed bytes. The decoder is given the corner from the
      // same answer, so the positions it reports are map tiles and can be compared with the
      // server's directly.
      EXPECT_EQ(qm::shared::net::decode_view_block(i16_at(answer, 6), i16_at(answer, 8), answer.data() + 21,
                                                   answer.size() - 21, nullptr, sink),
                qm::shared::net::ViewBlockResult::kComplete);
      // One object and no more: the block after a step names the NPC but not the player.
      ASSERT_EQ(sink.objects.size(), 1u);
      EXPECT_EQ(sink.objects[0].object.object_id, dw::kFirstDemoNpcId);
      EXPECT_EQ((dw::Tile{sink.objects[0].x, sink.objects[0].y}), conn.npcs[0].tile);
    } else {
      EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), c.at) << "the server's tile stays";
      ASSERT_EQ(type_of(answer), dw::kMotionReject);
      ASSERT_EQ(answer.size(), dw::kMotionRejectSize);
      EXPECT_EQ(net::get_u16(answer.data() + 6), conn.object_id) << "the client applies rejects for itself only";
      // The tile is the server's, not the one the client claimed. In the case sent from 21,21 the
      // refusal still says 20,20, which is where the client has to go back to.
      EXPECT_EQ(i16_at(answer, 8), c.at.x);
      EXPECT_EQ(i16_at(answer, 10), c.at.y);
      // The value player_at stored as the player type.
      EXPECT_EQ(i16_at(answer, 12), 4) << "its body model";
      EXPECT_EQ(net::get_u32(answer.data() + 164), static_cast<std::uint32_t>(counter));
    }
  }
}

// Uses one connection for the whole walk, so each step is judged against the tile the step before
// it left behind.
TEST_F(GamePlay, StepsFollowEachOtherFromTheNewTile) {
  dw::GameConnection conn = player_at({30, 30});
  // Without NPCs the outcome of each step depends on the map alone.
  conn.npcs.clear();
  for (int i = 1; i <= 5; ++i) {
    // Step 1 goes from 30,30 to 31,30 and step 5 from 34,30 to 35,30, all with direction 3, east.
    // The step number doubles as the counter.
    const dw::Reply reply = world.service.handle(conn, motion(kWalk, {30 + i - 1, 30}, 3, i), 1000);
    ASSERT_EQ(type_of(reply.messages.at(0)), dw::kMotionConfirm) << "step " << i;
  }
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), (dw::Tile{35, 30}));
  // A request from the tile the client predicted before a refused step is
  // judged against the server's tile.
  world.map.set_blocked(36, 30, true);
  EXPECT_EQ(type_of(world.service.handle(conn, motion(kWalk, {35, 30}, 3, 6), 1000).messages.at(0)),
            dw::kMotionReject);
  // The client names 36,30, where the refused step would have taken it. East of that is 37,30, two
  // tiles from the server's 35,30, so the reason recorded is the distance.
  EXPECT_EQ(type_of(world.service.handle(conn, motion(kWalk, {36, 30}, 3, 7), 1000).messages.at(0)),
            dw::kMotionReject);
  EXPECT_EQ(world.record.lines().back(), "walk-refused 37 30 not-adjacent");
}

TEST_F(GamePlay, ActionsInPlaceAreAnsweredWithoutMoving) {
  dw::GameConnection conn = player_at({20, 20});
  // Counted before the requests, so the check after the loop sees just what the actions add.
  const std::size_t lines = world.record.lines().size();
  struct Case {
    const char* what;
    Bytes request;
    // The direction the server must hold after the request.
    std::uint8_t facing;
  };
  // Aimed at nobody: only the Slime answers an attack with its damage.
  MotionMessageEx attack{};
  // The arguments after the direction 6 are the tile aimed at, 19,21, then 1, the target id 10099
  // and the counter 12. No NPC here has that id or stands on that tile.
  make_motion_message_ex(attack, 3, 20, 20, 6, 19, 21, 1, 10099, 12);
  // The order matters, as the cases share one connection. The turn without a direction expects 7
  // because the turn before it set 7; direction 0 leaves the facing as it was.
  const std::vector<Case> cases = {
      {"a turn", motion(0, {20, 20}, 7, 10), 7},
      {"a turn without a direction", motion(0, {20, 20}, 0, 11), 7},
      {"an attack (long form)", Bytes(attack.begin(), attack.end()), 6},
      {"a cast", motion(4, {20, 20}, 2, 13), 2},
      {"an act on the own tile", motion(5, {20, 20}, 3, 14), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::Reply reply = world.service.handle(conn, c.request, 1000);
    ASSERT_EQ(reply.messages.size(), 1u);
    const Bytes& answer = reply.messages[0];
    ASSERT_EQ(type_of(answer), dw::kMotionConfirm);
    EXPECT_EQ(answer[10], 0) << "no view shift";
    EXPECT_EQ(i16_at(answer, 6), 20 - dw::kViewBlockPlayerX);
    // The counter sits at offset 17 in the short and the long request alike, and the confirm
    // returns it at the same offset.
    EXPECT_EQ(net::get_u32(answer.data() + 17), net::get_u32(c.request.data() + 17));
    EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), (dw::Tile{20, 20}));
    EXPECT_EQ(conn.direction, c.facing);
  }
  EXPECT_EQ(world.record.lines().size(), lines) << "only steps are stages";

  // A motion type the client never sends is refused where the player stands.
  const dw::Reply odd = world.service.handle(conn, motion(6, {20, 20}, 1, 20), 1000);
  EXPECT_FALSE(odd.close);
  EXPECT_EQ(type_of(odd.messages.at(0)), dw::kMotionReject);
  EXPECT_EQ(world.record.lines().back(), "bad-message motion type 6");
}

TEST_F(GamePlay, AttacksOnTheSlimeAreAnsweredWithItsDamageACrushEveryThird) {
  dw::GameConnection conn = player_at({20, 20});
  // A second NPC two tiles east, which is not the Slime. It shows that the damage answer depends
  // on which NPC is hit.
  conn.npcs.push_back({static_cast<std::uint16_t>(dw::kFirstDemoNpcId + 1), 1, {22, 20}});
  // By default the attack aims at 20,19, where nobody stands, so the hits in the loop must be
  // found by the target id and not by the tile.
  auto attack = [](std::uint16_t target, std::int32_t counter, dw::Tile at = {20, 19}) {
    MotionMessageEx m{};
    make_motion_message_ex(m, 3, 20, 20, 5, static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y), 1,
                           static_cast<std::int16_t>(target), counter);
    return Bytes(m.begin(), m.end());
  };
  struct Hit {
    std::int32_t damage;
    bool critical;
  };
  // The third and sixth hits are the crushes: 120 in place of 35, with the critical flag set.
  const Hit hits[] = {{35, false}, {35, false}, {120, true}, {35, false}, {35, false}, {120, true}};
  // The count of hits runs on from request to request, so the six attacks go through the same
  // world and connection.
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const dw::Reply reply = world.service.handle(conn, attack(dw::kFirstDemoNpcId, 30 + i), 1000);
    // The confirm comes first and the damage event second; an attack that hurts nobody gets the
    // confirm alone.
    ASSERT_EQ(reply.messages.size(), 2u);
    EXPECT_EQ(type_of(reply.messages[0]), dw::kMotionConfirm);
    const Bytes& event = reply.messages[1];
    // Read where the client's object events read an action's short form.
    ASSERT_EQ(event.size(), 15u);
    EXPECT_EQ(net::get_u32(event.data()), 0x0FA314D7u);
    EXPECT_EQ(net::get_u16(event.data() + 4), 6);
    // The event names its target as the object id plus 30000, not as the bare id the attack
    // request used.
    EXPECT_EQ(net::get_u16(event.data() + 6), 30000 + dw::kFirstDemoNpcId);
    EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(event.data() + 9)), hits[i].damage);
    // Tests the one bit that marks a crush and leaves the other bits of the last two bytes
    // unchecked.
    EXPECT_EQ((net::get_u16(event.data() + 13) & 0x80) != 0, hits[i].critical);
  }
  // Aimed at its tile without its id, it is hit too.
  EXPECT_EQ(world.service.handle(conn, attack(0, 39, {20, 21}), 1000).messages.size(), 2u);
  // Another NPC, or an attack without its target (the short form), is only
  // acknowledged.
  EXPECT_EQ(world.service.handle(conn, attack(dw::kFirstDemoNpcId + 1, 40, {22, 20}), 1000).messages.size(), 1u);
  EXPECT_EQ(world.service.handle(conn, motion(3, {20, 20}, 5, 41), 1000).messages.size(), 1u);
}

// The answer is built from what the server knows of the player. The tile and name in the request
// have no effect on it, as the last case shows.
TEST_F(GamePlay, ChatIsEchoedFromThePlayerAsTheClientReadsIt) {
  dw::GameConnection conn = player_at({12, 34});
  // Longer than what is echoed: the answer carries the first 255 characters, while the record
  // states the 1024 that were sent.
  const std::string long_line(1024, 'x');
  // Byte 0 holds the item id and byte 35 the count, which the client's reader must return as 2 and
  // 1 below.
  ChatLinkRecord link{};
  link[0] = 2;  // item id 2
  link[35] = 1;
  struct Case {
    const char* what;
    Bytes request;
    std::string shown;
    std::size_t links;
    std::string line;
  };
  // The number in each record line is the length of the text sent: "hello there" gives 11 and "see
  // [Red Potion]" gives 16.
  const std::vector<Case> cases = {
      {"a plain line", make_chat_plain(12, 34, "Alba", "hello there"), "hello there", 0, "chat Alba 11"},
      {"an empty line", make_chat_plain(12, 34, "Alba", ""), "", 0, "chat Alba 0"},
      {"the longest line a client sends", make_chat_plain(12, 34, "Alba", long_line), std::string(255, 'x'), 0,
       "chat Alba 1024"},
      {"a line with an item link", make_chat_links(12, 34, "Alba", {link}, "see [Red Potion]"), "see [Red Potion]",
       1, "chat Alba 16"},
      {"a line sent under another tile and name", make_chat_plain(1, 1, "Mallory", "hi"), "hi", 0, "chat Alba 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::Reply reply = world.service.handle(conn, c.request, 1000);
    EXPECT_FALSE(reply.close);
    ASSERT_EQ(reply.messages.size(), 1u);
    const ReceivedChat chat = read_chat_message(reply.messages[0].data(), reply.messages[0].size());
    ASSERT_TRUE(chat.valid);
    EXPECT_EQ(chat.sender_id, conn.object_id);
    EXPECT_EQ(chat.name, "Alba");
    EXPECT_EQ(chat.x, 12);
    EXPECT_EQ(chat.y, 34);
    EXPECT_EQ(chat.channel, 0);
    EXPECT_EQ(chat.text, c.shown);
    EXPECT_EQ(reply.messages[0].back(), 0) << "the text ends with its zero";
    // Must hold before the first link is read.
    ASSERT_EQ(chat.links.size(), c.links);
    if (c.links != 0) {
      EXPECT_EQ(chat.links[0].item_id, 2);
      EXPECT_EQ(chat.links[0].count, 1u);
    }
    EXPECT_EQ(world.record.lines().back(), c.line) << "the length only, never the text";
  }
}

TEST_F(GamePlay, KeepAlivesAreEchoedInEveryPhaseAndRecordedOnce) {
  // A keep-alive needs no entry first: it is answered even on a connection still waiting for its
  // ticket.
  for (const auto phase : {dw::GameConnection::Phase::awaiting_entry, dw::GameConnection::Phase::entered,
                           dw::GameConnection::Phase::in_map}) {
    // World and connection are new for each phase, so the record starts empty and the single line
    // expected below belongs to this phase.
    GameWorld w;
    dw::GameConnection conn;
    conn.phase = phase;
    // Three different times, so a reply repeated from an earlier keep-alive would not match its
    // request.
    for (std::uint32_t t : {1000u, 2000u, 3000u}) {
      Bytes keep(net::kKeepAliveSize);
      net::make_keep_alive(keep.data(), t);
      const dw::Reply reply = w.service.handle(conn, keep, t);
      EXPECT_FALSE(reply.close);
      EXPECT_EQ(reply.messages, std::vector<Bytes>{keep}) << "the client reads its own time back";
    }
    EXPECT_EQ(w.record.lines(), std::vector<std::string>{"keep-alive"});
  }
}

// Nine requests leave three lines. The two commands share one message id, 0x0FA314DC, yet get a
// line each, so what counts as already recorded includes the command number.
TEST_F(GamePlay, OtherRequestsInTheMapAreLeftUnansweredAndRecordedOncePerKind) {
  dw::GameConnection conn = player_at({20, 20});
  Bytes long_form(net::kPositionCommandSize);
  net::make_long_command(long_form.data(), 2939, 20, 20, 0, "");
  Bytes short_form(net::kCommonCommandSize);
  make_common_command(short_form.data(), 2940, 20, 20, 0, 1234);
  // An id the service does not know, with the rest zero. Its line gives the id and size but no
  // command.
  Bytes unknown(12, 0);
  net::put_u32(unknown.data(), 0x7E000001);
  for (int round = 0; round < 3; ++round) {
    for (const Bytes& request : {long_form, short_form, unknown}) {
      const dw::Reply reply = world.service.handle(conn, request, 1000);
      EXPECT_FALSE(reply.close);
      EXPECT_TRUE(reply.messages.empty());
    }
  }
  EXPECT_EQ(world.record.lines(), (std::vector<std::string>{"not-handled 0x0FA314DC command 2939 (69 bytes)",
                                                            "not-handled 0x0FA314DC command 2940 (27 bytes)",
                                                            "not-handled 0x7E000001 (12 bytes)"}))
      << "each command and each id recorded once";
  EXPECT_EQ(conn.phase, dw::GameConnection::Phase::in_map);
}

TEST_F(GamePlay, TheIdleNoticeIsServedWithoutAnAnswerAndItsTurnsRecorded) {
  dw::GameConnection conn = player_at({20, 20});
  Bytes idle(net::kPositionCommandSize);
  // The 1 after the tile says the player went idle; the 0 in the next message says they are active
  // again.
  net::make_long_command(idle.data(), 2943, 20, 20, 1, "");
  Bytes active(net::kPositionCommandSize);
  net::make_long_command(active.data(), 2943, 20, 20, 0, "");
  // A copy cut to 12 bytes, which must be refused with its size in the record and without closing
  // the connection.
  Bytes cut = idle;
  cut.resize(12);
  for (const Bytes& m : {idle, active, cut}) {
    const dw::Reply reply = world.service.handle(conn, m, 1000);
    EXPECT_FALSE(reply.close);
    EXPECT_TRUE(reply.messages.empty());
  }
  EXPECT_EQ(world.record.lines(), (std::vector<std::string>{"idle idle", "idle active", "idle refused: 12 bytes"}));
}

// A hover over a ground item and the typing indicator are served without an
// answer (the world keeps no item labels and no partner types back); a cut
// request is refused in the record.
TEST_F(GamePlay, TheItemLabelRequestAndTheTypingIndicatorAreServedWithoutAnAnswer) {
  dw::GameConnection conn = player_at({20, 20});
  Bytes hover(net::kPositionCommandSize);
  net::make_long_command(hover.data(), 2614, 20, 20, 0, "");
  // The tile hovered over goes at offsets 11 and 15, over what the builder wrote there. The y of
  // -3 is stored as its unsigned bit pattern and must come back signed, as "21,-3".
  net::put_u32(hover.data() + 11, 21);
  net::put_u32(hover.data() + 15, static_cast<std::uint32_t>(-3));
  Bytes typing(net::kPositionCommandSize);
  net::make_long_command(typing.data(), 2736, 20, 20, 0, "");
  // The field at offset 11 is 1 when typing starts and 0 when it stops.
  net::put_u32(typing.data() + 11, 1);
  Bytes stopped = typing;
  net::put_u32(stopped.data() + 11, 0);
  Bytes cut = hover;
  // The y takes bytes 15 to 18, so a whole request needs at least 19 bytes. At 18 it is one byte
  // short.
  cut.resize(18);
  for (const Bytes& m : {hover, typing, stopped, cut}) {
    const dw::Reply reply = world.service.handle(conn, m, 1000);
    EXPECT_FALSE(reply.close);
    EXPECT_TRUE(reply.messages.empty());
  }
  EXPECT_EQ(world.record.lines(), (std::vector<std::string>{"hover item at 21,-3 served", "typing started",
                                                            "typing stopped", "hover refused: 18 bytes"}));
}

TEST_F(GamePlay, TheArrivalCommandOfEachMapEnterIsServedWithoutAnAnswer) {
  dw::GameConnection conn = player_at({20, 20});
  Bytes arrival(net::kPositionCommandSize);
  net::make_long_command(arrival.data(), 2688, 20, 20, 6, "");
  // Sent twice because it is recorded on each arrival, unlike the requests that are not handled,
  // which are recorded once.
  for (int round = 0; round < 2; ++round) {
    const dw::Reply reply = world.service.handle(conn, arrival, 1000);
    EXPECT_FALSE(reply.close);
    EXPECT_TRUE(reply.messages.empty());
  }
  EXPECT_EQ(world.record.lines(), (std::vector<std::string>{"pet arrival served", "pet arrival served"}));
}

}  // namespace

namespace {

// A cast request is recorded with its tile and answered with the first demo
// spell's cooldown, ten seconds of ten; a skill start is recorded with the
// skill and needs no answer.
TEST_F(GamePlay, CastsGetACooldownAndSkillStartsAreRecorded) {
  dw::GameConnection conn = player_at({20, 21});
  Bytes cast(net::kCommonCommandSize);
  make_common_command(cast.data(), 2571, 20, 21, 0, 1234);
  const dw::Reply reply = world.service.handle(conn, cast, 1000);
  // Needed before the reference below is taken to the first message.
  ASSERT_EQ(reply.messages.size(), 1u);
  const Bytes& cooldown = reply.messages[0];
  EXPECT_EQ(net::get_u32(cooldown.data()), 0x0FA314D0u);
  EXPECT_EQ(net::get_u16(cooldown.data() + 4), 3599);
  EXPECT_EQ(net::get_u16(cooldown.data() + 6), static_cast<std::uint16_t>(dw::kDemoSpells[0].id));
  // Two fields of the same value: the cooldown has just begun, so the time left equals its full
  // length.
  EXPECT_EQ(net::get_u16(cooldown.data() + 8), 10);
  EXPECT_EQ(net::get_u16(cooldown.data() + 10), 10);
  EXPECT_EQ(world.record.lines().back(), "cast 20 21");

  Bytes skill(net::kCommonCommandSize);
  make_common_command(skill.data(), 2578, 20, 21, 0, 1234);
  // The skill's id goes at offset 11, over what the builder wrote, and is the 1 in the record
  // line.
  net::put_u32(skill.data() + 11, 1);
  EXPECT_TRUE(world.service.handle(conn, skill, 1000).messages.empty());
  EXPECT_EQ(world.record.lines().back(), "skill 1");
  // The first 8 bytes are still recognised as a cast, but they do not hold the whole request, so
  // the record gives the size in place of a tile.
  const Bytes short_cast(cast.begin(), cast.begin() + 8);
  world.service.handle(conn, short_cast, 1000);
  EXPECT_EQ(world.record.lines().back(), "cast of 8 bytes");
}

}  // namespace
