// The city hall through the game service: the demo map's gate takes the
// player into the hall with the class book, the hall is walked by its own
// walls with nobody else in it, and its gate brings the player home.
#include "tools/dev_world/city_hall.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "client/net/map_enter.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tools/dev_world/city_hall_visit.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

constexpr std::uint16_t kWalk = 1;
constexpr std::uint8_t kSouthEast = 4;
constexpr std::uint8_t kWest = 7;
constexpr std::uint8_t kNorth = 1;

Bytes step(dw::Tile from, std::uint8_t direction) {
  MotionMessage m{};
  make_motion_message(m, kWalk, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), direction, 0,
                      0, 0, 77);
  return Bytes(m.begin(), m.end());
}

// The map key and the player's tile of the map enter among `reply`, if any.
std::optional<net::MapEnterMessage> map_enter_of(const dw::Reply& reply) {
  for (const Bytes& m : reply.messages) {
    if (m.size() >= 4 && net::get_u32(m.data()) == net::kMsgMapEnter) return net::read_map_enter(m.data(), m.size());
  }
  return std::nullopt;
}

class CityHall : public ::testing::Test {
 protected:
  // Alba one step north-west of the demo map's gate, home on (30, 30).
  void SetUp() override {
    conn.home = {30, 30};
    conn.npcs = {{dw::kFirstDemoNpcId, 0, {dw::kCityHallArrival.x + 1, dw::kCityHallArrival.y}}};
  }
  dw::Reply walk(std::uint8_t direction) {
    return world.service.handle(conn, step({conn.tile_x, conn.tile_y}, direction), 1000);
  }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(dw::kDemoMapGate.x - 1, dw::kDemoMapGate.y - 1);
};

TEST_F(CityHall, TheDemoMapsGateTakesThePlayerIntoTheHallBesideTheBook) {
  const dw::Reply reply = walk(kSouthEast);
  ASSERT_EQ(reply.messages.size(), 3u) << "the step's confirmation, then the hall and its marks";
  // Nobody is marked in the hall: the demo map's quest officer mark goes.
  EXPECT_EQ(reply.messages[2], dw::npc_marks_bytes({}));
  const auto entered = map_enter_of(reply);
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kCityHallMapKey);
  EXPECT_EQ(conn.map_key, dw::kCityHallMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kCityHallArrival);
  EXPECT_EQ(dw::chebyshev(dw::kCityHallArrival, dw::kClassBookTile), 3) << "the book in view, a few steps east";
  EXPECT_EQ(world.record.lines().back(), "map-enter cityhall_1 33 33");
  EXPECT_EQ(net::map_file_path(dw::kCityHallMapKey).value_or(""), dw::kCityHallMapPath)
      << "the client opens the file the generator writes";
}

TEST_F(CityHall, TheHallIsWalkedByItsOwnWallsWithNobodyInIt) {
  walk(kSouthEast);
  // The demo map's NPC would stand east of the arrival tile: not in the hall.
  const dw::Reply east = world.service.handle(conn, step(dw::kCityHallArrival, 3), 1000);
  EXPECT_EQ(world.record.lines().back(), "walk 34 33");
  ASSERT_EQ(east.messages.size(), 1u);
  conn.tile_x = 5;
  conn.tile_y = 1;
  walk(kNorth);
  EXPECT_EQ(world.record.lines().back(), "walk-refused 5 0 blocked") << "the hall's wall";
}

TEST_F(CityHall, TheHallsGateBringsThePlayerHomeAmongTheNpcs) {
  walk(kSouthEast);
  conn.tile_x = dw::kCityHallGate.x + 1;
  conn.tile_y = dw::kCityHallGate.y;
  const dw::Reply reply = walk(kWest);
  const auto entered = map_enter_of(reply);
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kDemoMapKey);
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), conn.home);
  EXPECT_EQ(world.record.lines().back(), "map-enter huntzone1 30 30");
  // Home again, the quest officer is marked again.
  EXPECT_NE(std::find(reply.messages.begin(), reply.messages.end(), dw::npc_marks_bytes(conn.npcs)),
            reply.messages.end());
  // On the demo map the gate's tile is only a gate there: the arena's copy has none.
  conn.map_key = "fightzone9";
  conn.tile_x = dw::kDemoMapGate.x - 1;
  conn.tile_y = dw::kDemoMapGate.y - 1;
  EXPECT_FALSE(map_enter_of(walk(kSouthEast)).has_value());
}

// "/dev cityhall" puts the player in the hall with Bram two tiles away; a
// trade ask at him brings his request back and its accept opens the trade.
Bytes trade_command(std::uint16_t command, std::int32_t target, std::int32_t value) {
  Bytes m(net::kCommonCommandSize, 0);
  net::put_u32(m.data(), net::kMsgCommonCommand);
  net::put_u16(m.data() + 4, command);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(target));
  net::put_u32(m.data() + 15, static_cast<std::uint32_t>(value));
  return m;
}

TEST_F(CityHall, TheDevLineEntersTheHallWithBramWhoAnswersATradeAsk) {
  conn = alba_in_map(20, 20);
  const dw::Reply entered = world.service.handle(conn, make_chat_plain(20, 20, conn.character, "/dev cityhall"), 1000);
  const auto enter = map_enter_of(entered);
  ASSERT_TRUE(enter.has_value());
  EXPECT_EQ(enter->map_key, dw::kCityHallMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kCityHallArrival);
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*enter, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  ASSERT_EQ(sink.objects.size(), 2u) << "the player and Bram";
  const SeenObject& bram = sink.objects[1];
  EXPECT_EQ(bram.object.object_id, dw::kHallGuestObjectId);
  EXPECT_EQ(bram.object.name, "Bram");
  EXPECT_EQ(dw::chebyshev({bram.x, bram.y}, dw::kCityHallArrival), 2);

  struct Case {
    const char* what;
    Bytes message;
    std::size_t replies;
    const char* record;
  };
  const Case cases[] = {
      {"an ask at nobody here", trade_command(dw::kCmdAskTrade, 5, 0), 0, "trade ask refused"},
      {"an ask at Bram", trade_command(dw::kCmdAskTrade, dw::kHallGuestObjectId, 0), 1, "trade ask Bram"},
      {"a decline", trade_command(dw::kCmdAnswerTradeAsk, dw::kHallGuestObjectId, 0), 0, "trade ask declined"},
      {"an answer of the wrong length", Bytes(18, 0), 0, ""},
      {"an accept", trade_command(dw::kCmdAnswerTradeAsk, dw::kHallGuestObjectId, 1), 2,
       "trade ask accepted, open with Bram"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes message = c.message;
    if (message.size() == 18) {
      net::put_u32(message.data(), net::kMsgCommonCommand);
      net::put_u16(message.data() + 4, dw::kCmdAnswerTradeAsk);
    }
    const dw::Reply reply = world.service.handle(conn, message, 1000);
    ASSERT_EQ(reply.messages.size(), c.replies);
    if (*c.record != 0) {
      EXPECT_EQ(world.record.lines().back(), c.record);
    }
    if (std::string(c.what) == "an ask at Bram") {
      EXPECT_EQ(reply.messages[0], dw::trade_ask_bytes(dw::kHallGuestObjectId, "Bram"));
      EXPECT_EQ(reply.messages[0].size(), 22u);
      EXPECT_EQ(type_of(reply.messages[0]), 3216);
      EXPECT_EQ(net::get_u32(reply.messages[0].data() + 6), dw::kHallGuestObjectId);
      EXPECT_EQ(field(reply.messages[0], 10, 12), "Bram");
    }
  }
}

}  // namespace
