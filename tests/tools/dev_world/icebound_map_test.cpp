// The ice map: "/dev ice" takes the player onto it among two wandering
// Slimes and back to where they stood, the server walks it by the file the
// generator writes, and the client stands on that file's ice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client/base/static_reset.h"
#include "client/effects/shaders/mob_ice_effect.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_living_ground.h"
#include "tools/dev_world/art_palette.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/icebound_map.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

class IceTrip : public ::testing::Test {
 protected:
  dw::Reply chat(const std::string& line) { return world.service.handle(conn, make_chat_plain(20, 20, "Alba", line), 1000); }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(IceTrip, TheIceLineEntersTheFrozenMapAmongTwoSlimesAndTypedAgainReturnsWhereThePlayerStood) {
  const dw::Tile before{conn.tile_x, conn.tile_y};
  const dw::Reply in = chat("/dev ice");
  ASSERT_FALSE(in.close);
  const Bytes* enter = map_enter_in(in.messages);
  ASSERT_NE(enter, nullptr);
  const std::optional<net::MapEnterMessage> entered = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, "icebound");
  EXPECT_TRUE(is_icebound_map(entered->map_key)) << "the name the client draws monsters frozen on";
  EXPECT_EQ(conn.map_key, dw::kIceboundMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kIceboundArrival);
  EXPECT_EQ(world.record.lines().back(), "dev ice icebound 16 16");

  // The block holds the player and the two Slimes on their homes, nobody else.
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*entered, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  std::vector<dw::Tile> slimes;
  for (const SeenObject& seen : sink.objects) {
    if (!seen.object.is_npc) continue;
    EXPECT_EQ(seen.object.npc_type, dw::kDemoNpcKinds[0].npc_type) << "a Slime";
    EXPECT_TRUE(is_hostile_monster_type(dw::kDemoNpcKinds[0].owner_type));
    slimes.push_back({seen.x, seen.y});
  }
  ASSERT_EQ(slimes.size(), std::size(dw::kIceSlimeHomes));
  for (const dw::Tile home : dw::kIceSlimeHomes) {
    EXPECT_NE(std::find(slimes.begin(), slimes.end(), home), slimes.end()) << home.x << "," << home.y;
    const int away = dw::chebyshev(home, dw::kIceboundArrival);
    EXPECT_GE(away, 3);
    EXPECT_LE(away, 6) << "in sight of the arrival";
  }

  // The server's turns walk them, step by step, on open ice near home.
  const dw::DemoMap ice = dw::icebound_map();
  std::size_t moves = 0;
  std::set<std::uint16_t> movers;
  for (std::uint64_t now = 2000; now < 2000 + 60 * dw::kCrowdStepMs; now += 100) {
    const dw::Reply said = world.service.tick(conn, now);
    for (const Bytes& m : said.messages) {
      ASSERT_GE(m.size(), 12u);
      ASSERT_EQ(net::get_u32(m.data()), dw::kObjectEventId);
      EXPECT_EQ(net::get_u16(m.data() + 4), dw::kObjectEventMove);
      movers.insert(net::get_u16(m.data() + 6));
      ++moves;
    }
  }
  EXPECT_GT(moves, 2u);
  EXPECT_EQ(movers.size(), 2u) << "both Slimes walk";
  for (const dw::CrowdMember& m : conn.ice_slimes.members()) {
    EXPECT_TRUE(ice.walkable(m.tile.x, m.tile.y));
    EXPECT_LE(dw::chebyshev(m.tile, m.home), dw::kCrowdLeash);
  }

  // The player cannot step onto a Slime, nor through the wall.
  const dw::CrowdMember slime = conn.ice_slimes.members().front();
  conn.tile_x = slime.tile.x - 1;
  conn.tile_y = slime.tile.y;
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y), 3, 0, 0,
                      0, 77);
  world.service.handle(conn, Bytes(step.begin(), step.end()), 9000);
  EXPECT_NE(world.record.lines().back().find("occupied"), std::string::npos) << world.record.lines().back();
  conn.tile_x = 1;
  conn.tile_y = 5;
  make_motion_message(step, 1, 1, 5, 7, 0, 0, 0, 78);
  world.service.handle(conn, Bytes(step.begin(), step.end()), 9100);
  EXPECT_EQ(world.record.lines().back(), "walk-refused 0 5 blocked") << "the field's wall";

  const dw::Reply out = chat("/dev ice");
  const Bytes* home = map_enter_in(out.messages);
  ASSERT_NE(home, nullptr);
  const std::optional<net::MapEnterMessage> back = net::read_map_enter(home->data(), home->size());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->map_key, dw::kDemoMapKey);
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), before);
  EXPECT_TRUE(conn.ice_slimes.empty());
  EXPECT_TRUE(world.service.tick(conn, 40000).messages.empty()) << "no Slime walks once the player left";
  EXPECT_EQ(world.record.lines().back(),
            "dev ice huntzone1 " + std::to_string(before.x) + " " + std::to_string(before.y));
}

TEST_F(IceTrip, FromTheCaveTheWayBackLeadsToTheArrivalTile) {
  chat("/dev cave");
  ASSERT_EQ(conn.map_key, dw::kCaveMapKey);
  chat("/dev ice");
  ASSERT_EQ(conn.map_key, dw::kIceboundMapKey);
  chat("/dev ice");
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), conn.home);
}

TEST(IceboundGround, TheServersFieldIsTheFileTheGeneratorWritesIceWithSnowAlongTheWall) {
  qm::test::TempDir dir;
  dw::write_icebound_map(dir.path());
  EXPECT_LT(std::filesystem::file_size(dir.path() / dw::kIceboundMapPath), 16u * 1024u);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  auto file = std::make_unique<CMapData>(nullptr);
  file->open_map_data_file(dw::kIceboundMapPath);
  const dw::DemoMap served = dw::icebound_map();
  ASSERT_EQ(served.width(), file->map_size_x);
  ASSERT_EQ(served.height(), file->map_size_y);
  int ice = 0;
  int snow = 0;
  int earth = 0;
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = file->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(served.walkable(x, y), tile->walkable != 0) << x << "," << y;
      EXPECT_TRUE(tile->tile_sprite == dw::kIceSheet || tile->tile_sprite == dw::kSnowSheet ||
                  tile->tile_sprite == dw::kFrozenEarthSheet)
          << x << "," << y;
      EXPECT_GE(tile->tile_frame, 0);
      EXPECT_LT(tile->tile_frame, dw::kGroundShades);
      (tile->tile_sprite == dw::kIceSheet ? ice : tile->tile_sprite == dw::kSnowSheet ? snow : earth) += 1;
    }
  }
  EXPECT_GT(ice + earth, snow) << "mostly frozen ground";
  EXPECT_GT(ice, 0);
  EXPECT_GT(snow, 0);
  EXPECT_GT(earth, 0);
  EXPECT_FALSE(served.walkable(0, 0));
  // The arrival stands on open ice, the Slimes' reach on open frozen earth.
  for (const dw::Tile at : {dw::kIceboundArrival, dw::kIceSlimeHomes[0], dw::kIceSlimeHomes[1]}) {
    const int reach = at == dw::kIceboundArrival ? 0 : dw::kCrowdLeash + 1;
    for (int y = at.y - reach; y <= at.y + reach; ++y) {
      for (int x = at.x - reach; x <= at.x + reach; ++x) {
        EXPECT_TRUE(served.walkable(x, y)) << x << "," << y;
        EXPECT_EQ(file->tile_at(x, y)->tile_sprite, reach == 0 ? dw::kIceSheet : dw::kFrozenEarthSheet)
            << x << "," << y;
      }
    }
  }
}

// The game's own map enter takes the trip in the generated world.
class ClientIceTrip : public ClientWithBag {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    ClientWithBag::SetUp();
  }
  void TearDown() override {
    ClientWithBag::TearDown();
    qm::shared::reset_process_statics();
  }
  void say(const std::string& line) {
    const dw::Reply reply = service->handle(
        connection,
        make_chat_plain(static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                        "Alba", line),
        6000);
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      if (id_of(m) == net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
};

TEST_F(ClientIceTrip, TheClientStandsOnTheServersIceAndComesBack) {
  const dw::Tile before{connection.tile_x, connection.tile_y};
  say("/dev ice");
  EXPECT_EQ(game.map_key, dw::kIceboundMapKey);
  EXPECT_TRUE(is_icebound_map(game.map_key));
  ASSERT_NE(game.map_data, nullptr);
  ASSERT_EQ(game.map_data->map_size_x, dw::kIceboundMapSize);
  const dw::DemoMap served = dw::icebound_map();
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = game.map_data->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->walkable != 0, served.walkable(x, y)) << x << "," << y;
    }
  }
  EXPECT_EQ(game.map_data->tile_at(dw::kIceboundArrival.x, dw::kIceboundArrival.y)->tile_sprite, dw::kIceSheet);

  say("/dev ice");
  EXPECT_EQ(game.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{connection.tile_x, connection.tile_y}), before);
}

}  // namespace
