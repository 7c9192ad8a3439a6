// The dev world's game master and the tester menu's requests: cora enters and
// stays in game-master mode in every message that carries the mode, alba
// never; the game master's map list and tester commands are answered and
// recorded, anyone else's recorded as refused and left unanswered.
#include "tools/dev_world/gm_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/core/map_names.h"
#include "client/net/messages.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/gm_service_fixtures.h"
#include "tools/dev_world/cave_map.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Counted from the start of the status block, not of the message. In the reject it is byte 93 + 28
// = 121 and in the refresh byte 94 + 28 = 122.
constexpr std::size_t kGameMasterByte = 28;
// Where each message carries the player's status block.
constexpr std::size_t kRejectStatusAt = 93;
constexpr std::size_t kRefreshStatusAt = 94;
constexpr std::uint32_t kObjectEventId = 0x0FA314D7;
constexpr std::uint32_t kPlayerStatsId = 0x0FA40000;
constexpr std::size_t kStatsLevelAt = 26;
constexpr std::uint16_t kWalk = 1;
constexpr std::uint8_t kWest = 7;

// The common form of a command, 27 bytes long. The tile has a default because the list that comes
// back does not depend on where the player stands.
Bytes map_list_request(std::int16_t x = 20, std::int16_t y = 21) {
  Bytes out(net::kCommonCommandSize);
  make_common_command(out.data(), dw::kCmdMapList, x, y, 0, 1234);
  return out;
}

// The long form, 69 bytes, with two numbers and a text whose meaning depends on the operation: 7
// takes the level as its first number, 11 takes x, y and the map key, and 9 takes the key alone.
Bytes tester_command(std::int32_t operation, std::int32_t first = 0, std::int32_t second = 0,
                     std::string_view text = {}) {
  Bytes out(net::kLongCommandSize);
  make_long_common_command(out.data(), dw::kCmdTesterCommand, 20, 21, 0, operation, first, second, text, 0);
  return out;
}

std::int32_t stats_level(const Bytes& stats) {
  return static_cast<std::int32_t>(net::get_u32(stats.data() + kStatsLevelAt));
}

// ---- The game master's mode in the three messages that carry it ----

class DevGameMasterMode : public ::testing::Test {
 protected:
  DevGameMasterMode() { world.accounts.add_line(dw::account_line("cora", "cora-dev", 3)); }

  // Entered through the ticket and the init-data request, as the client does.
  Bytes enter(dw::GameConnection& connection, const std::string& account, const std::string& character) {
    // The ticket is issued straight from the store, without going through the login service. The
    // entry message has to come before the init-data request, because it is what ties this
    // connection to the account and its rank.
    const std::string ticket = world.tickets.issue(account, character, 1000);
    world.service.handle(connection, entry_message(character, account, ticket), 2000);
    const dw::Reply entered =
        world.service.handle(connection, init_data_request(character, account, dw::server_tables().hashes), 2000);
    // The answer holds several kinds of message, so the map enter is looked up among them. If
    // there is none, the empty result makes the caller's read fail on its fatal check.
    const Bytes* map_enter = map_enter_in(entered.messages);
    return map_enter != nullptr ? *map_enter : Bytes{};
  }

  GameWorld world;
};

TEST_F(DevGameMasterMode, CoraCarriesByte28InTheMapEnterTheRejectAndHerRefreshesAndAlbaNever) {
  SKIP_UNLESS_LOGIN_SIDE(world);
  struct Case {
    const char* account;
    const char* character;
    std::uint8_t mode;
  };
  // The two accounts go through identical steps, so the mode byte is the one value expected to
  // differ. Alba's zeros show that the byte is not simply set for everyone.
  for (const Case& c : {Case{"cora", "Cora", 1}, Case{"alba", "Alba", 0}}) {
    SCOPED_TRACE(c.account);
    dw::GameConnection connection;
    const Bytes map_enter = enter(connection, c.account, c.character);
    const auto read = net::read_map_enter(map_enter.data(), map_enter.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->status[kGameMasterByte], c.mode) << "as the client reads it";

    // The border west of (1, 5) is a wall: the step is refused.
    connection.tile_x = 1;
    // Placed directly on the server's side so that the step's starting tile, (1, 5), agrees with
    // where the server has the player. The refusal then comes from the wall.
    connection.tile_y = 5;
    MotionMessage step{};
    make_motion_message(step, kWalk, 1, 5, kWest, 0, 0, 0, 77);
    const dw::Reply refused = world.service.handle(connection, Bytes(step.begin(), step.end()), 3000);
    ASSERT_FALSE(refused.messages.empty());
    const Bytes& reject = refused.messages.front();
    ASSERT_EQ(type_of(reject), dw::kMotionReject);
    // Fatal, since the next line reads byte 121 and a shorter message would be read past its end.
    ASSERT_GT(reject.size(), kRejectStatusAt + kGameMasterByte);
    EXPECT_EQ(reject[kRejectStatusAt + kGameMasterByte], c.mode);

    // The player's own refresh, twice: the condition on, then off.
    for (int turn = 0; turn < 2; ++turn) {
      // The same chat line is sent on both turns and switches the condition over each time. The
      // refresh has to carry the mode byte in both directions, as leaving it out of one would drop
      // the client out of the mode.
      const dw::Reply frozen =
          world.service.handle(connection, make_chat_plain(1, 5, c.character, std::string(dw::kFreezeLine)), 4000);
      ASSERT_EQ(frozen.messages.size(), 1u);
      const Bytes& refresh = frozen.messages.front();
      ASSERT_EQ(id_of(refresh), kObjectEventId);
      // Makes sure the status block examined below belongs to this player and not to some other
      // figure in view.
      ASSERT_EQ(net::get_u16(refresh.data() + 6), connection.object_id) << "the player's own object";
      ASSERT_GT(refresh.size(), kRefreshStatusAt + kGameMasterByte);
      EXPECT_EQ(refresh[kRefreshStatusAt + kGameMasterByte], c.mode) << "turn " << turn;
    }
    // The connection is destroyed at the end of this pass, so the service is told that it is gone
    // before the next account enters.
    world.service.closed(connection);
  }
}

// ---- The map list ----

TEST(DevGmMapList, HoldsTheDemoMapTheArenaAndThreeKeysTheClientHasNoNameFor) {
  const Bytes notice = dw::map_list_bytes();
  // An eight-byte head and 100 slots of 11 bytes each: 8 + 100 * 11 = 1108. The size is the same
  // however many slots are filled.
  ASSERT_EQ(notice.size(), 1108u);
  EXPECT_EQ(net::get_u32(notice.data()), net::kMsgNotify);
  EXPECT_EQ(net::get_u16(notice.data() + 4), 2667);
  // The number of slots in use; the keys follow from byte 8.
  EXPECT_EQ(i16_at(notice, 6), 5);

  struct Slot {
    const char* key;
    bool named;
  };
  constexpr std::array<Slot, 5> kSlots = {
      {{"huntzone1", true}, {"fightzone9", true}, {"sandbox1", false}, {"gmvault", false}, {"oldruins", false}}};
  for (std::size_t n = 0; n < kSlots.size(); ++n) {
    // Slot n starts at 8 + 11 * n, so the second key, "fightzone9", starts at byte 19. Its ten
    // characters fill the slot up to the last byte, which has to stay zero.
    const std::string key = field(notice, 8 + 11 * n, 11);
    EXPECT_EQ(key, kSlots[n].key) << n;
    EXPECT_EQ(notice[8 + 11 * n + 10], 0) << "NUL-padded within its slot";
    char name[kMapDisplayNameMax + 1] = {};
    // For a key it does not know, the client's lookup gives the key itself as the name. The
    // comparison below uses that to tell named maps from unnamed ones.
    get_builtin_map_display_name(key.c_str(), name);
    EXPECT_EQ(std::string(name) != key, kSlots[n].named) << key;
  }
  // Five slots end at 8 + 55 = 63, and from there to the end the notice must be zero.
  for (std::size_t at = 8 + 11 * kSlots.size(); at < notice.size(); ++at) {
    ASSERT_EQ(notice[at], 0) << "the slots past the count are empty, at " << at;
  }
}


TEST_F(DevGmRequests, TheMapListRequestIsAnsweredWithTheList) {
  const dw::Reply reply = send(map_list_request());
  ASSERT_EQ(reply.messages.size(), 1u);
  // Compared byte for byte with the list checked in the test above, so its layout need not be
  // checked again here.
  EXPECT_EQ(reply.messages[0], dw::map_list_bytes());
  EXPECT_FALSE(reply.close);
  EXPECT_EQ(last_line(), "gm map list 5 maps");

  // Asked again (a new session of the window), answered again.
  EXPECT_EQ(send(map_list_request(3, 4)).messages.size(), 1u);
}

// ---- The tester command ----

TEST_F(DevGmRequests, EveryCardOperationIsRecordedAndLeftUnanswered) {
  struct Case {
    std::int32_t operation;
    std::int32_t first;
    std::string_view text;
    std::string record;
  };
  // Operations 7, 9 and 11 are missing because they change the level or the map and have tests of
  // their own. The last three rows lie outside the known operations and are recorded as unknown,
  // including the negative one.
  const std::vector<Case> cases = {
      {0, 0, {}, "gm tester 0"},         {1, 0, {}, "gm tester 1"},
      {2, 0, {}, "gm tester 2"},         {3, 0, {}, "gm tester 3"},
      {4, 0, {}, "gm tester 4"},         {5, 0, {}, "gm tester 5"},
      {6, 0, {}, "gm tester 6"},         {10, 0, {}, "gm tester 10"},
      {8, 0, {}, "gm tester 8 unknown"}, {-1, 0, {}, "gm tester -1 unknown"},
      {12, 0, {}, "gm tester 12 unknown"},
  };
  for (const Case& c : cases) {
    // The second number is 40 in each request, yet the expected lines do not show it: these
    // operations take no arguments into the record.
    const dw::Reply reply = send(tester_command(c.operation, c.first, 40, c.text));
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  // Checked once after all the cases, since a change made by any of them would remain on the
  // sheet.
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel) << "no operation but 7 touches the level";
}

TEST_F(DevGmRequests, SettingTheLevelChangesTheSheetAndAnswersTheStats) {
  const dw::Reply reply = send(tester_command(dw::kTesterSetLevel, 50));
  EXPECT_EQ(last_line(), "gm tester 7 50");
  EXPECT_EQ(conn.sheet.level, 50);
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(id_of(reply.messages[0]), kPlayerStatsId);
  EXPECT_EQ(stats_level(reply.messages[0]), 50);
  // The whole message is compared with one built from the changed sheet, so the level must be set
  // before the answer is built.
  EXPECT_EQ(reply.messages[0], dw::player_stats_bytes(conn.sheet)) << "the stats \"/dev level\" answers with";

  // The level stays for the visit: the level-up answer later says the same.
  Bytes spend(18, 0);
  // A different request, whose answer also carries the stats. It shows that the level was stored
  // on the sheet and not merely echoed in the first reply.
  net::put_u32(spend.data(), 0x11A01000);
  const dw::Reply later = send(spend);
  ASSERT_EQ(later.messages.size(), 1u);
  EXPECT_EQ(stats_level(later.messages[0]), 50);
}

TEST_F(DevGmRequests, ALevelOutsideOneToTheCapIsRefusedAndKeepsTheSheet) {
  struct Case {
    std::int32_t level;
    std::string record;
  };
  // 1 and 180 are the two ends of the range and are taken; 0 and 181 lie one step outside it. The
  // largest 32-bit number must be refused as it stands, without being narrowed to something that
  // fits.
  const std::vector<Case> cases = {
      {1, "gm tester 7 1"},
      {dw::kDemoMaxLevel, "gm tester 7 180"},
      {0, "gm tester 7 0 refused: level is 1 to 180"},
      {181, "gm tester 7 181 refused: level is 1 to 180"},
      {-5, "gm tester 7 -5 refused: level is 1 to 180"},
      {2147483647, "gm tester 7 2147483647 refused: level is 1 to 180"},
  };
  for (const Case& c : cases) {
    // Set anew for each case to a level no case asks for. Otherwise a level accepted earlier could
    // hide whether a refusal kept the sheet.
    conn.sheet.level = 33;
    const dw::Reply reply = send(tester_command(dw::kTesterSetLevel, c.level));
    EXPECT_EQ(last_line(), c.record);
    const bool taken = c.level >= 1 && c.level <= dw::kDemoMaxLevel;
    EXPECT_EQ(conn.sheet.level, taken ? c.level : 33) << c.record;
    // A taken level is answered with one stats message and a refused one with none, so the record
    // line is the only trace of a refusal.
    EXPECT_EQ(reply.messages.size(), taken ? 1u : 0u) << c.record;
  }
}

TEST_F(DevGmRequests, AShortRequestIsRefusedUnread) {
  struct Case {
    Bytes message;
    std::string record;
  };
  Bytes short_tester(net::kCommonCommandSize);
  // A tester command in the common form has the right type but is 27 bytes long, too short to hold
  // the operation's numbers and text.
  make_common_command(short_tester.data(), dw::kCmdTesterCommand, 20, 21, 0, 0);
  Bytes cut_tester = tester_command(7, 50);
  // One byte short of the full 69. The level 50 is still complete inside it, so the unchanged
  // sheet at the end shows that the service checks the length before it acts on any field.
  cut_tester.pop_back();
  Bytes bare_list = map_list_request();
  // Cuts the request down to its message id and type, the least from which the service can still
  // tell which request it was.
  bare_list.resize(6);
  const std::vector<Case> cases = {
      {short_tester, "gm tester refused: 27 bytes"},
      {cut_tester, "gm tester refused: 68 bytes"},
      {bare_list, "gm map list refused: 6 bytes"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel);
}

TEST_F(DevGmRequests, AnyoneButTheGameMasterIsRecordedAsRefusedAndGetsNothing) {
  conn.game_master = false;
  struct Case {
    Bytes message;
    std::string record;
  };
  // The refused line still names the operation and its arguments, so the record shows what was
  // tried. For 11 the key comes before the two numbers, while 9 leaves them out.
  const std::vector<Case> cases = {
      {map_list_request(), "gm map list refused: not a game master"},
      {tester_command(4), "gm tester 4 refused: not a game master"},
      {tester_command(7, 50), "gm tester 7 50 refused: not a game master"},
      {tester_command(11, 3, 4, "huntzone1"), "gm tester 11 huntzone1 3 4 refused: not a game master"},
      {tester_command(9, 0, 0, "fightzone9"), "gm tester 9 fightzone9 refused: not a game master"},
  };
  for (const Case& c : cases) {
    const dw::Reply reply = send(c.message);
    EXPECT_TRUE(reply.messages.empty()) << c.record;
    EXPECT_FALSE(reply.close) << c.record;
    EXPECT_EQ(last_line(), c.record);
  }
  EXPECT_EQ(conn.sheet.level, dw::kDemoLevel);
}

// ---- Teleports ----

// The map key and the player's tile a map enter carries, as the client reads them.
struct Landing {
  std::string map_key;
  int x = 0;
  int y = 0;
};

// Gives nothing both when no map enter was sent and when one was sent but cannot be read, so a
// caller has to check it before use.
std::optional<Landing> landing_in(const std::vector<Bytes>& messages) {
  const Bytes* enter = map_enter_in(messages);
  if (enter == nullptr) return std::nullopt;
  const auto m = net::read_map_enter(enter->data(), enter->size());
  if (!m) return std::nullopt;
  // A map enter carries the corner of the view and not the player's tile. The client finds the
  // player at a fixed distance from that corner, and the same sum is done here.
  return Landing{m->map_key, m->view_x + dw::kMapEnterPlayerX, m->view_y + dw::kMapEnterPlayerY};
}

TEST_F(DevGmRequests, ATeleportToAMapWithGroundEntersItAndAnyOtherIsRefused) {
  // Operation 9 names a map but no tile. On the demo map the player then lands on this home tile,
  // as the first case expects.
  conn.home = {20, 21};
  struct Case {
    std::int32_t operation;
    std::int32_t x;
    std::int32_t y;
    std::string_view key;
    std::string record;
    // Empty: refused, nothing sent and the player stays.
    std::string lands_on;
    dw::Tile tile;
  };
  // Keys must match in full: "huntzone" is refused although "huntzone1" exists. A key that is
  // empty or holds a line break is recorded as "?", so it cannot split a line of the record.
  // "sandbox1" and "oldruins" stand in the map list but have no ground here, so being listed is
  // not enough.
  const std::vector<Case> cases = {
      {9, 0, 0, "huntzone1", "gm tester 9 huntzone1", "huntzone1", {20, 21}},
      {11, 30, 30, "huntzone1", "gm tester 11 huntzone1 30 30", "huntzone1", {30, 30}},
      {9, 0, 0, "fightzone9", "gm tester 9 fightzone9", "fightzone9", {12, 13}},
      {11, 25, 26, "fightzone9", "gm tester 11 fightzone9 25 26", "fightzone9", {25, 26}},
      {11, 64, 30, "huntzone1", "gm tester 11 huntzone1 64 30 refused: not an open tile", {}, {}},
      {11, -3, 30, "fightzone9", "gm tester 11 fightzone9 -3 30 refused: not an open tile", {}, {}},
      {9, 0, 0, "sandbox1", "gm tester 9 sandbox1 refused: no such map here", {}, {}},
      {11, 30, 30, "oldruins", "gm tester 11 oldruins 30 30 refused: no such map here", {}, {}},
      {9, 0, 0, "huntzone", "gm tester 9 huntzone refused: no such map here", {}, {}},
      {9, 0, 0, {}, "gm tester 9 ? refused: no such map here", {}, {}},
      {9, 0, 0, "hunt\nzone", "gm tester 9 ? refused: no such map here", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Earlier cases may have moved the player, so map and tile are put back each time. The refused
    // cases compare against exactly these values.
    conn.map_key = dw::kDemoMapKey;
    conn.tile_x = 12;
    conn.tile_y = 13;
    const dw::Reply reply = send(tester_command(c.operation, c.x, c.y, c.key));
    const std::vector<std::string>& lines = world.record.lines();
    // Searched for among all the lines, because a successful teleport adds a map-enter line after
    // it. On a refusal it is also the last line, which is checked below.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.record), lines.end());
    EXPECT_FALSE(reply.close);
    if (c.lands_on.empty()) {
      EXPECT_TRUE(reply.messages.empty());
      EXPECT_EQ(last_line(), c.record);
      EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
      EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), (dw::Tile{12, 13}));
      continue;
    }
    const std::optional<Landing> landing = landing_in(reply.messages);
    ASSERT_TRUE(landing.has_value());
    EXPECT_EQ(landing->map_key, c.lands_on);
    // The reply and the server's own position are checked separately: if they differed, the client
    // would draw the player on one tile while the server judged steps from another.
    EXPECT_EQ((dw::Tile{landing->x, landing->y}), c.tile) << "where the client places the player";
    EXPECT_EQ(conn.map_key, c.lands_on);
    EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), c.tile);
    EXPECT_EQ(last_line(), "map-enter " + c.lands_on + " " + std::to_string(c.tile.x) + " " + std::to_string(c.tile.y));
  }
}

TEST_F(DevGmRequests, ATeleportOntoAFigureOrABlockedTileLandsOnTheNearestOpenOne) {
  // The NPC stands on open ground, so it is the figure that takes the tile and not the map.
  conn.npcs = {{dw::kFirstDemoNpcId, 0, {31, 30}}};
  world.map.set_blocked(33, 30, true);
  // An NPC, a blocked tile and the map's border wall.
  for (const dw::Tile t : {dw::Tile{31, 30}, dw::Tile{33, 30}, dw::Tile{0, 5}}) {
    SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
    conn.map_key = dw::kDemoMapKey;
    const dw::Reply reply = send(tester_command(11, t.x, t.y, "huntzone1"));
    const std::optional<Landing> landing = landing_in(reply.messages);
    ASSERT_TRUE(landing.has_value());
    const dw::Tile at{landing->x, landing->y};
    // The larger of the two distances counts, so a diagonal neighbour is also one ring out. Asking
    // for (33, 30) may land on (32, 29) but not on (31, 30).
    EXPECT_EQ(std::max(std::abs(at.x - t.x), std::abs(at.y - t.y)), 1) << "one ring out";
    EXPECT_TRUE(world.map.walkable(at.x, at.y));
    // The map's own check knows ground and walls but not figures, so the NPC's tile is ruled out
    // separately.
    EXPECT_NE(at, (dw::Tile{31, 30}));
    const std::string asked = "gm tester 11 huntzone1 " + std::to_string(t.x) + " " + std::to_string(t.y);
    const std::vector<std::string>& lines = world.record.lines();
    // When the tile differs from the one asked for, the record adds where the player landed, so
    // both can be read from one line.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        asked + " lands " + std::to_string(at.x) + " " + std::to_string(at.y)),
              lines.end());
  }
  // Walled in all around: refused.
  for (int dy = -3; dy <= 3; ++dy) {
    // Blocks a square of seven by seven tiles, x from 17 to 23 and y from 37 to 43, so an open
    // tile would be at least four rings away from the one asked for.
    for (int dx = -3; dx <= 3; ++dx) world.map.set_blocked(20 + dx, 40 + dy, true);
  }
  EXPECT_TRUE(send(tester_command(11, 20, 40, "huntzone1")).messages.empty());
  EXPECT_EQ(last_line(), "gm tester 11 huntzone1 20 40 refused: not an open tile");
  // From the cave the demo map is entered all the same, with its people.
  conn.map_key = dw::kCaveMapKey;
  // (32, 30) lies between the NPC and the tile blocked above and is open itself. It is close
  // enough to the NPC for him to be in the view that is sent.
  const dw::Reply reply = send(tester_command(11, 32, 30, "huntzone1"));
  const std::optional<Landing> landing = landing_in(reply.messages);
  ASSERT_TRUE(landing.has_value());
  EXPECT_EQ(landing->map_key, dw::kDemoMapKey);
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
  const auto m = net::read_map_enter(map_enter_in(reply.messages)->data(), map_enter_in(reply.messages)->size());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  // The view is decoded as the client does it and must come out complete; a block that broke off
  // early could lose the NPC without any other sign.
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  EXPECT_TRUE(std::any_of(sink.objects.begin(), sink.objects.end(), [](const SeenObject& o) {
    return o.object.object_id == dw::kFirstDemoNpcId && o.x == 31 && o.y == 30;
  })) << "the NPC stands where it did";
}

// ---- Through the client: the game's own request builders and readers ----


TEST_F(ClientGameMaster, TheLevelTheTesterCommandSetsReachesTheCharacter) {
  // The level the client holds before the command. This record is the client's character, while
  // world.record below is the server's log.
  ASSERT_EQ(record.level, dw::kDemoLevel);
  Bytes set(net::kLongCommandSize);
  make_long_common_command(set.data(), dw::kCmdTesterCommand, static_cast<std::int16_t>(start.x),
                           static_cast<std::int16_t>(start.y), 0, dw::kTesterSetLevel, 50, 0, {}, 0);
  // Hands the service's answer to the client's own readers, so the new level reaches the character
  // through the stats message and is not set by the test.
  to_client(service->handle(connection, set, 6000));
  EXPECT_EQ(world.record.lines().back(), "gm tester 7 50");
  EXPECT_EQ(record.level, 50);
}

}  // namespace
