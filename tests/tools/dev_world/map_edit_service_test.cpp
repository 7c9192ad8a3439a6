// The dev world's game master: cora's character (or the one the server is
// told) enters in game-master mode, and the four map commands the editor's
// relay sends are recorded, "/settile" changing where the player may walk on
// the player's own map, and echoed like any line.
#include "tools/dev_world/map_edit_service.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/net/map_enter.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/core/player_flags.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Motion type and direction codes as they go into the motion message: direction 3 raises x by one,
// as 7, used further down, lowers it.
constexpr std::uint16_t kWalk = 1;
constexpr std::uint8_t kEast = 3;
// Where the motion reject carries the player's status block.
constexpr std::size_t kRejectStatusAt = 93;
// An offset within the status block, not the message: in a motion reject the byte sits at 93 + 28
// = 121.
constexpr std::size_t kGameMasterByte = 28;

// The tile is the one the walker steps from, so it has to match where the connection stands; the
// target follows from the direction. From (20, 21) with direction 3 the server judges tile (21,
// 21).
Bytes step(dw::Tile from, std::uint8_t direction) {
  MotionMessage m{};
  make_motion_message(m, kWalk, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), direction, 0,
                      0, 0, 77);
  return Bytes(m.begin(), m.end());
}

// Position and speaker come from the connection, so a test that moves the player by setting its
// tile also moves where the line is spoken.
Bytes chat_line(const dw::GameConnection& c, const std::string& line) {
  return make_chat_plain(static_cast<std::int16_t>(c.tile_x), static_cast<std::int16_t>(c.tile_y), c.character, line);
}

dw::AccountBook demo_book() {
  dw::AccountBook book;
  for (const char* name : {"alba", "bram", "cora"}) book.add_line(dw::account_line(name, std::string(name) + "-dev", 3));
  return book;
}

// An account without a character counts as no game master, so a false result alone does not show
// that the account exists.
bool game_master(const dw::AccountBook& book, const char* account) {
  const dw::DemoCharacter* c = book.character_of(account);
  return c != nullptr && c->game_master;
}

TEST(DevGameMaster, CoraUnlessTheServerIsToldAnotherOrNobody) {
  dw::AccountBook book = demo_book();
  EXPECT_TRUE(game_master(book, "cora"));
  EXPECT_FALSE(game_master(book, "alba"));
  EXPECT_FALSE(game_master(book, "bram"));

  // The account is stored as "alba": the name is matched without regard to case. Naming a new game
  // master also takes the mode from the previous one, so at most one of these accounts holds it.
  EXPECT_TRUE(book.set_game_master("Alba"));
  EXPECT_TRUE(game_master(book, "alba"));
  EXPECT_FALSE(game_master(book, "cora"));

  EXPECT_FALSE(book.set_game_master("dana")) << "no such account";
  EXPECT_TRUE(game_master(book, "alba")) << "an unknown name changes nothing";

  // "none" is accepted although no account has that name, and clears the mode everywhere. The
  // account added afterwards shows that the default, cora, does not come back with a later
  // addition.
  EXPECT_TRUE(book.set_game_master("none"));
  for (const char* name : {"alba", "bram", "cora"}) EXPECT_FALSE(game_master(book, name)) << name;
  ASSERT_EQ(book.add_account("dana", "danadev"), dw::AccountAdd::added);
  EXPECT_FALSE(game_master(book, "dana"));
}

// Both values are sent through both messages, so a byte stuck at 0 or 1 fails one of the two
// turns. The map enter is checked through the client's reader, the reject by its raw offset.
TEST(DevGameMaster, StatusByte28RidesTheMapEnterAndTheMotionReject) {
  for (const bool gm : {false, true}) {
    dw::PlayerView view;
    view.name = "Cora";
    view.tile = {20, 21};
    view.game_master = gm;
    const Bytes enter = dw::map_enter_bytes(view, {});
    const auto read = net::read_map_enter(enter.data(), enter.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->game_master(), gm ? 1 : 0);
    const Bytes reject = dw::motion_reject_bytes(view, 5);
    ASSERT_GT(reject.size(), kRejectStatusAt + kGameMasterByte);
    EXPECT_EQ(reject[kRejectStatusAt + kGameMasterByte], gm ? 1 : 0);
  }
}

// The mode is followed from the account book to the wire: a ticket is issued, the entry message
// presents it, and the answer to the init data request carries the map enter. The ticket has to be
// issued first, and both messages go over the same connection.
TEST(DevGameMaster, CorasEntryEntersInGameMasterModeAndAlbasDoesNot) {
  GameWorld world;
  world.accounts.add_line(dw::account_line("cora", "cora-dev", 3));
  SKIP_UNLESS_LOGIN_SIDE(world);
  for (const auto& [account, character, gm] :
       std::vector<std::tuple<std::string, std::string, int>>{{"cora", "Cora", 1}, {"alba", "Alba", 0}}) {
    dw::GameConnection connection;
    const std::string ticket = world.tickets.issue(account, character, 1000);
    world.service.handle(connection, entry_message(character, account, ticket), 2000);
    const dw::Reply entered =
        world.service.handle(connection, init_data_request(character, account, dw::server_tables().hashes), 2000);
    const Bytes* enter = map_enter_in(entered.messages);
    ASSERT_NE(enter, nullptr) << account;
    EXPECT_EQ(net::read_map_enter(enter->data(), enter->size())->game_master(), gm) << account;
    EXPECT_EQ(connection.game_master, gm == 1);
    world.service.closed(connection);
  }
}

// Starts from alba already in the map and sets the mode and map key directly, without an entry.
// The member initialiser of conn runs before the constructor body, so these two settings override
// what alba_in_map gave.
class MapCommands : public ::testing::Test {
 protected:
  MapCommands() {
    conn.game_master = true;
    conn.map_key = dw::kDemo3dMapKey;
  }
  dw::Reply say(const std::string& line) { return world.service.handle(conn, chat_line(conn, line), 1000); }
  dw::Reply walk_east() { return world.service.handle(conn, step({conn.tile_x, conn.tile_y}, kEast), 1000); }
  // Needs at least one recorded line, since back() on an empty list is undefined.
  std::string last_line() const { return world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 21);
};

TEST_F(MapCommands, SetTileBlocksAndOpensATileOfThePlayersMapAndEchoesTheLine) {
  const dw::Reply blocked = say("/settile huntzone3d 21 21 0");
  EXPECT_EQ(last_line(), "map-command settile huntzone3d 21 21 0 applied: blocked");
  ASSERT_EQ(blocked.messages.size(), 1u);
  EXPECT_EQ(id_of(blocked.messages[0]), kMsgChatPlain);
  // The text follows the chat header and is compared up to its first NUL; without one, find gives
  // npos and substr keeps the whole rest.
  const std::string echoed(blocked.messages[0].begin() + kChatHeaderSize, blocked.messages[0].end());
  EXPECT_EQ(echoed.substr(0, echoed.find('\0')), "/settile huntzone3d 21 21 0");

  const dw::Reply refused = walk_east();
  EXPECT_EQ(last_line(), "walk-refused 21 21 blocked");
  EXPECT_EQ(refused.messages.at(0)[kRejectStatusAt + kGameMasterByte], 1) << "the reject keeps game-master mode";
  // A refused step must leave the server's own position alone, or the next walk_east would start
  // from the wrong tile.
  EXPECT_EQ(conn.tile_x, 20);

  say("/settile huntzone3d 21 21 1");
  EXPECT_EQ(last_line(), "map-command settile huntzone3d 21 21 1 applied: walkable");
  walk_east();
  EXPECT_EQ(last_line(), "walk 21 21");

  // The demo map's border is a wall until a game master opens it.
  conn.tile_x = 1;
  // The player is put beside the border by hand; a step west from (1, 5) then lands on (0, 5), the
  // tile just opened.
  conn.tile_y = 5;
  say("/settile huntzone3d 0 5 1");
  world.service.handle(conn, step({1, 5}, 7), 1000);  // west
  EXPECT_EQ(last_line(), "walk 0 5");
}

TEST_F(MapCommands, WhatEachLineLeavesInTheRecord) {
  struct Case {
    std::string line;
    bool game_master;
    std::string record;
  };
  // The expected text omits the "map-command " prefix, which the loop adds. A map name matches in
  // any case but is recorded as typed; a line from someone who is no game master loses its
  // arguments in the record. Malformed covers a missing number, a name with path characters and a
  // number such as 1e3.
  const std::vector<Case> cases = {
      {"/settile huntzone1 21 21 0", true, "settile huntzone1 21 21 0 recorded: not the player's map"},
      {"/settile HuntZone3D 30 30 0", true, "settile HuntZone3D 30 30 0 applied: blocked"},
      {"/settile huntzone3d 500 2 0", true, "settile huntzone3d 500 2 0 refused: off the map"},
      {"/settile huntzone3d 21 21 2", true, "settile huntzone3d 21 21 2 refused: walkable is 0 or 1"},
      {"/settile huntzone3d 21 21 0", false, "settile refused: not a game master"},
      {"/setsafe huntzone3d 10 12 4 3 1", true, "setsafe huntzone3d 10 12 4 3 1 recorded"},
      {"/setteleport huntzone3d 10 12 cityhall_1 5 6", true, "setteleport huntzone3d 10 12 cityhall_1 5 6 recorded"},
      {"/delteleport huntzone3d 10 12", true, "delteleport huntzone3d 10 12 recorded"},
      {"/delteleport huntzone3d 10", true, "delteleport malformed"},
      {"/setsafe ../x 1 2 3 4 1", true, "setsafe malformed"},
      {"/settile huntzone3d 1e3 2 0", true, "settile malformed"},
  };
  // The cases share one world, so their effects add up for the walks after the loop.
  for (const Case& c : cases) {
    conn.game_master = c.game_master;
    say(c.line);
    EXPECT_EQ(last_line(), "map-command " + c.record) << c.line;
  }
  // Only the player's own map changed, and only where a game master said so.
  conn.game_master = true;
  // Tile (30, 30) was blocked by the line with the mixed-case map name. Tile (21, 21) must still
  // be open, although three lines named it: one for another map, one with walkable 2 and one
  // without the mode.
  conn.tile_x = 29;
  conn.tile_y = 30;
  walk_east();
  EXPECT_EQ(last_line(), "walk-refused 30 30 blocked");
  conn.tile_x = 20;
  conn.tile_y = 21;
  walk_east();
  EXPECT_EQ(last_line(), "walk 21 21");
}

TEST_F(MapCommands, OtherSlashLinesAreNoMapCommand) {
  dw::MapEdits edits;
  // The mode is on and the map is the player's own, so only the wording can make the answer empty:
  // a longer word, a missing slash, a bare slash, an empty line and another slash command.
  for (const char* line : {"/settiles huntzone3d 1 2 0", "settile huntzone3d 1 2 0", "/", "", "/dev map3d"}) {
    EXPECT_FALSE(dw::answer_map_command(line, true, dw::kDemo3dMapKey, world.map, edits).has_value()) << line;
  }
}

// Through the client's own map-enter reader: the game master enters in
// game-master mode, and the reject of the step its own "/settile" blocked
// carries the mode again.
class GameMasterClient : public ClientInWorld {};

TEST_F(GameMasterClient, EntersInGameMasterModeAndTheBlockedStepsRejectKeepsIt) {
  prepare(dw::GameConnection::Phase::entered);
  connection.cache_checked = true;
  // Set before enter_world, so that the map enter the client reads already carries the mode.
  connection.game_master = true;
  enter_world();
  ASSERT_TRUE(player_is_game_master(game.player));
  const dw::Tile east{start.x + 1, start.y};
  const std::string tile = std::to_string(east.x) + " " + std::to_string(east.y);
  chat("/settile " + std::string(dw::kDemoMapKey) + " " + tile + " 0");
  EXPECT_EQ(world.record.lines().back(), "map-command settile " + std::string(dw::kDemoMapKey) + " " + tile +
                                             " 0 applied: blocked");
  const dw::Reply refused = service->handle(connection, step(start, kEast), 7000);
  ASSERT_EQ(type_of(refused.messages.at(0)), dw::kMotionReject);
  EXPECT_EQ(refused.messages.at(0)[kRejectStatusAt + kGameMasterByte], 1);
  EXPECT_EQ(world.record.lines().back(), "walk-refused " + tile + " blocked");
}

}  // namespace
