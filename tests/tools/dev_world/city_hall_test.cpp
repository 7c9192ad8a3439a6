// The city hall through the game service: the demo map's gate takes the
// player into the hall with the class book, the hall is walked by its own
// walls with nobody else in it, and its gate brings the player home.
#include "tools/dev_world/city_hall.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "client/net/map_enter.h"
#include "client/world/commands/motion_messages.h"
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

}  // namespace
