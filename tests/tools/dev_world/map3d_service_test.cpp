// The 3D map trips through the game service: "/dev map3d", "/dev map3d hill",
// "/dev map3d quarry", "/dev map3d chasm", "/dev map3d frost",
// "/dev map3d board" and "/dev map3d back" each send one map enter naming
// their map and tile,
// the server then walks that map by its own ground, and the client's own map
// enter lands on the same map the server walks.
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/map3d_service.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/portal_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/net/map_enter.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

constexpr std::uint16_t kWalk = 1;
constexpr std::uint8_t kNorth = 1;
constexpr std::uint8_t kEast = 3;
constexpr std::uint8_t kSouthEast = 4;

Bytes step(dw::Tile from, std::uint8_t direction) {
  MotionMessage m{};
  make_motion_message(m, kWalk, static_cast<std::int16_t>(from.x), static_cast<std::int16_t>(from.y), direction, 0,
                      0, 0, 77);
  return Bytes(m.begin(), m.end());
}

Bytes chat_line(const dw::GameConnection& c, const std::string& line) {
  return make_chat_plain(static_cast<std::int16_t>(c.tile_x), static_cast<std::int16_t>(c.tile_y), c.character, line);
}

std::optional<net::MapEnterMessage> map_enter_of(const dw::Reply& reply) {
  const Bytes* m = map_enter_in(reply.messages);
  if (m == nullptr) return std::nullopt;
  return net::read_map_enter(m->data(), m->size());
}

class Map3dTrips : public ::testing::Test {
 protected:
  dw::Reply say(const std::string& line) { return world.service.handle(conn, chat_line(conn, line), 1000); }
  dw::Reply walk(std::uint8_t direction) {
    return world.service.handle(conn, step({conn.tile_x, conn.tile_y}, direction), 1000);
  }
  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 21);
};

TEST_F(Map3dTrips, EachLineEntersItsMapOnItsTileWithThePeopleOfThatMap) {
  struct Case {
    const char* line;
    const char* map;
    dw::Tile tile;
    // Figures in the view block besides the player.
    std::size_t others;
    const char* record;
    // Rain on the 3D hunting ground lays the weather's puddles on its ground.
    std::uint8_t weather;
  };
  const std::vector<dw::NpcPlace> npcs = {{dw::kFirstDemoNpcId, 0, {23, 21}}, {dw::kFirstDemoNpcId + 1, 1, {20, 25}}};
  const Case cases[] = {
      {"/dev map3d", dw::kDemo3dMapKey, {20, 21}, npcs.size(), "dev map3d huntzone3d 20 21", 2},
      {"/dev map3d chasm", dw::kChasmMapKey, dw::kChasmArrival, 0, "dev map3d chasm3d 14 24", 0},
      {"/dev map3d frost", dw::kFrostMapKey, dw::kFrostArrival, 0, "dev map3d frost3d 15 17", 0},
      {"/dev map3d board", dw::kMiddleLandMapKey, dw::kBoardArrival, npcs.size(), "dev map3d 2ndmiddle 81 107", 0},
      {"/dev map3d back", dw::kDemoMapKey, {20, 21}, npcs.size(), "dev map3d huntzone1 20 21", 0},
  };
  const auto npc_types = demo_npc_types();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    conn = alba_in_map(20, 21);
    conn.npcs = npcs;
    const dw::Reply reply = say(c.line);
    ASSERT_EQ(reply.messages.size(), 1u) << "the map enter alone, no chat echo";
    EXPECT_FALSE(reply.close);
    const auto entered = map_enter_of(reply);
    ASSERT_TRUE(entered.has_value());
    EXPECT_EQ(entered->map_key, c.map);
    EXPECT_EQ(entered->location_key, c.map);
    EXPECT_EQ(entered->object_id, dw::kPlayerObjectId);
    EXPECT_EQ(entered->weather, c.weather);
    EXPECT_EQ((dw::Tile{entered->view_x + dw::kMapEnterPlayerX, entered->view_y + dw::kMapEnterPlayerY}), c.tile);
    EXPECT_EQ(net::map_file_path(c.map).value_or(""), "mapdata/" + std::string(c.map) + ".amd")
        << "the client opens the file the generator writes";

    RecordingSink sink;
    ASSERT_EQ(decode_map_enter_view(*entered, npc_types.data(), sink), net::ViewBlockResult::kComplete);
    ASSERT_EQ(sink.objects.size(), 1 + c.others);
    EXPECT_EQ(sink.objects[0].object.object_id, dw::kPlayerObjectId);
    EXPECT_EQ((dw::Tile{sink.objects[0].x, sink.objects[0].y}), c.tile);

    EXPECT_EQ(conn.map_key, c.map) << "the server walks the map the client entered";
    EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), c.tile);
    EXPECT_EQ(world.record.lines().back(), c.record);
  }
}

// A house south of the player, its tiles blocked as the map file has them.
void build_house(dw::DemoMap& map, const dw::MapHouse& house) {
  const dw::BuildingFootprint fp = dw::building_footprint(house.frame);
  for (int y = house.y - fp.depth; y <= house.y; ++y) {
    for (int x = house.x - fp.left; x <= house.x + fp.right; ++x) map.set_blocked(x, y, true);
  }
  map.add_house(house);
}

TEST_F(Map3dTrips, TheHouseWatchStandsByTheNearestHouseOnTheThreeDCopyOnly) {
  build_house(world.map, {20, 26, 0});  // tiles 19..21 x 25..26
  const dw::NpcPlace lookout{dw::kFirstDemoNpcId + dw::kLookoutKind, dw::kLookoutKind, {20, 24}};
  const dw::NpcPlace sentry{dw::kFirstDemoNpcId + dw::kSentryKind, dw::kSentryKind, {20, 27}};
  const dw::NpcPlace lurker{dw::kLurkerObjectId, 0, {19, 24}};
  conn.npcs = {{dw::kFirstDemoNpcId, 0, {23, 21}}};
  const auto npc_types = demo_npc_types();
  const auto figures = [&](const dw::Reply& reply) {
    std::vector<std::pair<std::uint16_t, dw::Tile>> out;
    const auto entered = map_enter_of(reply);
    if (!entered) return out;
    RecordingSink sink;
    if (decode_map_enter_view(*entered, npc_types.data(), sink) != net::ViewBlockResult::kComplete) return out;
    for (const auto& o : sink.objects) out.push_back({o.object.object_id, dw::Tile{o.x, o.y}});
    return out;
  };
  const std::vector<std::pair<std::uint16_t, dw::Tile>> with_watch = {
      {dw::kPlayerObjectId, {20, 21}}, {dw::kFirstDemoNpcId, {23, 21}}, {lookout.object_id, lookout.tile},
      {sentry.object_id, sentry.tile}, {lurker.object_id, lurker.tile}};
  EXPECT_EQ(figures(say("/dev map3d")), with_watch);
  EXPECT_EQ(conn.house_watch, (std::vector<dw::NpcPlace>{lookout, sentry, lurker}));

  // The Slime behind the house is the one that casts there.
  const dw::Reply cast = say(std::string(dw::kMonsterMagicLine));
  ASSERT_EQ(cast.messages.size(), 2u);
  EXPECT_EQ(cast.messages[0], dw::monster_attack_bytes(lurker.object_id, lurker.tile, {20, 21}));
  EXPECT_EQ(world.record.lines().back(), "dev magic at 20 21");

  // The steps' answers name them as they name the others, and their tiles
  // are taken.
  const dw::Reply stepped = walk(kEast);
  ASSERT_EQ(stepped.messages.size(), 1u);
  EXPECT_EQ(stepped.messages[0],
            dw::motion_confirm_bytes({21, 21}, kEast, 77, {conn.npcs[0], lookout, sentry, lurker}));
  conn.tile_x = sentry.tile.x - 1;
  conn.tile_y = sentry.tile.y;
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk-refused 20 27 occupied");

  // Home, the demo map has no watch.
  conn.tile_x = 20;
  conn.tile_y = 21;
  EXPECT_EQ(figures(say("/dev map3d back")), (std::vector<std::pair<std::uint16_t, dw::Tile>>{
                                                 {dw::kPlayerObjectId, {20, 21}}, {dw::kFirstDemoNpcId, {23, 21}}}));
  // Home, the demo map's own Slime casts.
  const dw::Reply home_cast = say(std::string(dw::kMonsterMagicLine));
  ASSERT_EQ(home_cast.messages.size(), 2u);
  EXPECT_EQ(home_cast.messages[0], dw::monster_attack_bytes(dw::kFirstDemoNpcId, {23, 21}, {20, 21}));
  conn.tile_x = sentry.tile.x - 1;
  conn.tile_y = sentry.tile.y;
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk 20 27");
  EXPECT_TRUE(conn.house_watch.empty());
}

// The hill trip lands on the slope below the top, whose sentry stands in
// view; without a hill (a world written before the hill file) it is no trip.
TEST_F(Map3dTrips, TheHillTripLandsOnTheSlopeWithTheSentryOnTheTop) {
  conn.npcs = {{dw::kFirstDemoNpcId, 0, {23, 21}}};
  EXPECT_FALSE(map_enter_of(say("/dev map3d hill")).has_value());
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);

  world.map.set_hill_top({14, 14});
  world.map.set_blocked(14, 14, true);  // a tree on the very top
  const auto entered = map_enter_of(say("/dev map3d hill"));
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kDemo3dMapKey);
  const dw::Tile arrival{14, 14 + dw::kHillArrivalRows};
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), arrival);
  EXPECT_EQ(world.record.lines().back(), "dev map3d huntzone3d 14 18");
  ASSERT_EQ(conn.house_watch.size(), 1u) << "the sentry alone, no lookout";
  const dw::NpcPlace& sentry = conn.house_watch[0];
  EXPECT_EQ(sentry.kind, dw::kSentryKind);
  EXPECT_EQ(dw::chebyshev(sentry.tile, {14, 14}), 1) << "the open tile nearest the top";
  EXPECT_TRUE(world.map.walkable(sentry.tile.x, sentry.tile.y));

  // The plain trip from there puts the house watch back in its place.
  say("/dev map3d");
  EXPECT_NE(conn.house_watch.size(), 1u);
}

// The quarry trip lands south of the quarry's middle, its features in
// view to the north; a world written before the quarry file has no trip.
TEST_F(Map3dTrips, TheQuarryTripLandsSouthOfTheQuarrysMiddle) {
  EXPECT_FALSE(map_enter_of(say("/dev map3d quarry")).has_value());
  EXPECT_EQ(conn.map_key, dw::kDemoMapKey);

  world.map.set_quarry({24, 40});
  const auto entered = map_enter_of(say("/dev map3d quarry"));
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kDemo3dMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), (dw::Tile{24, 40 + dw::kQuarryArrivalRows}));
  EXPECT_EQ(world.record.lines().back(), "dev map3d huntzone3d 24 42");
}

// On the 3D copy the quarry's middle is a gate to the frost map: the map
// enter is followed by the gate's tile notice naming it, and two steps north
// walk through it. Without a quarry there is neither.
TEST_F(Map3dTrips, TheQuarrysGateIsNamedOnEntryAndLeadsToTheFrostMap) {
  const dw::Reply plain = say("/dev map3d");
  EXPECT_EQ(plain.messages.size(), 1u) << "no quarry, no gate";

  world.map.set_quarry({24, 40});
  const dw::Reply reply = say("/dev map3d quarry");
  ASSERT_EQ(reply.messages.size(), 2u) << "the map enter, then the gate";
  const dw::Bytes& notice = reply.messages[1];
  ASSERT_GE(notice.size(), 147u);
  EXPECT_EQ(net::get_u16(notice.data() + 4), dw::kPortalTilesNotice);
  EXPECT_EQ(notice[6], 1) << "a new table";
  EXPECT_EQ(notice[7], 1);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(notice.data() + 8)), 24);
  EXPECT_EQ(static_cast<std::int16_t>(net::get_u16(notice.data() + 72)), 40);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(notice.data() + 136)), dw::kFrostMapKey);
  EXPECT_LT(notice.size(), 520u) << "plain teleport tiles, no kind bytes";

  walk(kNorth);
  EXPECT_EQ(conn.map_key, dw::kDemo3dMapKey);
  const dw::Reply through = walk(kNorth);
  const auto entered = map_enter_of(through);
  ASSERT_TRUE(entered.has_value()) << "the gate at the quarry's middle";
  EXPECT_EQ(entered->map_key, dw::kFrostMapKey);
  EXPECT_EQ(conn.map_key, dw::kFrostMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kFrostArrival);
  EXPECT_EQ(world.record.lines().back(), "dev map3d frost3d 15 17");
}

TEST_F(Map3dTrips, OtherLinesAreNoTrip) {
  for (const char* line : {"/dev map3d north", "/dev map3dchasm", "/dev map3d hill ", "/dev map3dhill", "/dev map3d chasm ", "/dev map3d  back",
                           "/dev map3d quarry ", "/dev map3dfrost",
                           "dev map3d", "/dev  map3d", "/DEV MAP3D", "/dev map 3"}) {
    SCOPED_TRACE(line);
    conn = alba_in_map(20, 21);
    const dw::Reply reply = say(line);
    EXPECT_FALSE(map_enter_of(reply).has_value());
    EXPECT_EQ(conn.map_key, dw::kDemoMapKey);
    EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), (dw::Tile{20, 21}));
  }
}

TEST_F(Map3dTrips, TheWayHomeFromTheChasmLandsOnOpenGround) {
  say("/dev map3d chasm");
  // The arrival tile is a wall at home: the nearest open tile is taken.
  world.map.set_blocked(dw::kChasmArrival.x, dw::kChasmArrival.y, true);
  const auto entered = map_enter_of(say("/dev map3d back"));
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kDemoMapKey);
  const dw::Tile home{conn.tile_x, conn.tile_y};
  EXPECT_NE(home, dw::kChasmArrival);
  EXPECT_EQ(dw::chebyshev(home, dw::kChasmArrival), 1);
  EXPECT_TRUE(world.map.walkable(home.x, home.y));
  EXPECT_EQ(world.record.lines().back(), "dev map3d huntzone1 " + std::to_string(home.x) + " " + std::to_string(home.y));
}

TEST_F(Map3dTrips, TheChasmIsWalkedByItsOwnGroundWithNobodyElseOnIt) {
  // A demo NPC would stand right in the way on the demo map.
  conn.npcs = {{dw::kFirstDemoNpcId, 0, {dw::kChasmArrival.x + 1, dw::kChasmArrival.y}}};
  say("/dev map3d chasm");
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk 15 24") << "no NPC on the chasm map";

  // Along the bridge row the band is crossed.
  int band_start = 0;
  while (!dw::chasm_tile(band_start, dw::kChasmBridgeRow)) ++band_start;
  conn.tile_x = band_start - 1;
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk " + std::to_string(band_start) + " 24") << "the bridge";

  // A row off the bridge the band is a drop, although the demo map is open there.
  const int row = dw::kChasmBridgeRow - 1;
  int edge = 0;
  while (!dw::chasm_tile(edge, row)) ++edge;
  ASSERT_TRUE(world.map.walkable(edge, row));
  conn.tile_x = edge - 1;
  conn.tile_y = row;
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk-refused " + std::to_string(edge) + " " + std::to_string(row) + " blocked");
  EXPECT_EQ(conn.tile_x, edge - 1);
}

// The middle land runs past the demo map's edge: the server walks it there
// by its own ground, the board's tiles in the way, and the fishing trip home
// from beyond the demo map lands on the demo map's nearest open tile.
TEST_F(Map3dTrips, TheMiddleLandIsWalkedPastTheDemoMapAndItsBoardStandsInTheWay) {
  say("/dev map3d board");
  ASSERT_EQ(conn.map_key, dw::kMiddleLandMapKey);
  ASSERT_GE(dw::kBoardArrival.x, world.map.width()) << "beyond the demo map";
  walk(kEast);
  EXPECT_EQ(world.record.lines().back(), "walk 82 107");
  conn.tile_x = dw::kBoardX0 + 1;
  conn.tile_y = dw::kBoardY1 + 1;
  walk(kNorth);
  EXPECT_EQ(world.record.lines().back(),
            "walk-refused " + std::to_string(dw::kBoardX0 + 1) + " " + std::to_string(dw::kBoardY1) + " blocked");

  const auto home = map_enter_of(say(std::string(dw::kFishLine)));
  ASSERT_TRUE(home.has_value());
  EXPECT_EQ(home->map_key, dw::kDemoMapKey);
  const dw::Tile at{conn.tile_x, conn.tile_y};
  EXPECT_TRUE(world.map.inside(at.x, at.y) && world.map.walkable(at.x, at.y)) << at.x << "," << at.y;
  EXPECT_EQ((dw::Tile{home->view_x + dw::kMapEnterPlayerX, home->view_y + dw::kMapEnterPlayerY}), at);
  // And back to the same tile, now inside the demo map's corner.
  const auto again = map_enter_of(say(std::string(dw::kFishLine)));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->map_key, dw::kMiddleLandMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), at);
}

TEST_F(Map3dTrips, TheThreeDCopyKeepsTheDemoMapsGateToTheHall) {
  conn.tile_x = dw::kDemoMapGate.x - 1;
  conn.tile_y = dw::kDemoMapGate.y - 1;
  say("/dev map3d");
  ASSERT_EQ(conn.map_key, dw::kDemo3dMapKey);
  const auto entered = map_enter_of(walk(kSouthEast));
  ASSERT_TRUE(entered.has_value());
  EXPECT_EQ(entered->map_key, dw::kCityHallMapKey);
  EXPECT_EQ((dw::Tile{conn.tile_x, conn.tile_y}), dw::kCityHallArrival);
}

TEST(Map3dChasmGround, TheServersChasmMapIsTheFileTheGeneratorWrites) {
  qm::test::TempDir dir;
  dw::write_3d_maps(dir.path(), 5);
  qm::test::ScopedWorkingDir cwd{dir.path()};
  auto file = std::make_unique<CMapData>(nullptr);
  file->open_map_data_file(dw::kChasmMapPath);
  const dw::DemoMap served = dw::chasm_map();
  ASSERT_EQ(served.width(), file->map_size_x);
  ASSERT_EQ(served.height(), file->map_size_y);
  int open = 0;
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = file->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(served.walkable(x, y), tile->walkable != 0) << x << "," << y;
      open += served.walkable(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(open, served.width() * served.height() / 2);
  EXPECT_TRUE(served.walkable(dw::kChasmArrival.x, dw::kChasmArrival.y));
  EXPECT_FALSE(dw::chasm_tile(dw::kChasmArrival.x, dw::kChasmArrival.y)) << "solid ground, not the bridge";
}

// The middle land's file is the ground the server walks: the demo map's in
// its corner, open land beyond, the board's tiles blocked.
TEST(Map3dMiddleLandGround, TheServersMiddleLandIsTheFileTheGeneratorWrites) {
  qm::test::TempDir dir;
  dw::generate_demo_world(dir.path(), 5);
  const dw::DemoMap demo = dw::DemoMap::load(dir.path());
  qm::test::ScopedWorkingDir cwd{dir.path()};
  auto file = std::make_unique<CMapData>(nullptr);
  file->open_map_data_file(dw::kMiddleLandMapPath);
  const dw::DemoMap served = dw::middle_land_map(demo);
  ASSERT_EQ(served.width(), file->map_size_x);
  ASSERT_EQ(served.height(), file->map_size_y);
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = file->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      ASSERT_EQ(served.walkable(x, y), tile->walkable != 0) << x << "," << y;
      if (demo.inside(x, y)) {
        ASSERT_EQ(served.walkable(x, y), demo.walkable(x, y)) << x << "," << y;
      }
    }
  }
  for (int y = dw::kBoardY0; y <= dw::kBoardY1; ++y) {
    for (int x = dw::kBoardX0; x <= dw::kBoardX1; ++x) EXPECT_FALSE(served.walkable(x, y)) << x << "," << y;
  }
  EXPECT_TRUE(served.walkable(dw::kBoardArrival.x, dw::kBoardArrival.y));
  EXPECT_FALSE(served.walkable(served.width() - 1, dw::kBoardArrival.y)) << "a blocked border";
}

// The game's own map enter takes the trips in the generated world.
class ClientMap3dTrips : public ClientWithBag {
 protected:
  void take(const dw::Reply& reply) {
    ASSERT_FALSE(reply.close);
    for (const Bytes& m : reply.messages) {
      if (id_of(m) == net::kMsgMapEnter) {
        game.on_map_enter(m.data(), m.size());
      } else {
        game.on_game_message(m.size(), m.data());
      }
    }
  }
  void say(const std::string& line) { take(service->handle(connection, chat_line(connection, line), 6000)); }
};

TEST_F(ClientMap3dTrips, TheClientStandsOnTheMapAndTileTheServerWalks) {
  say("/dev map3d chasm");
  EXPECT_EQ(game.map_key, dw::kChasmMapKey);
  ASSERT_NE(game.map_data, nullptr);
  ASSERT_EQ(game.map_data->map_size_x, dw::kChasmMapSize);
  const dw::DemoMap served = dw::chasm_map();
  for (int y = 0; y < served.height(); ++y) {
    for (int x = 0; x < served.width(); ++x) {
      const MapTile* tile = game.map_data->tile_at(x, y);
      ASSERT_NE(tile, nullptr);
      EXPECT_EQ(tile->walkable != 0, served.walkable(x, y)) << x << "," << y;
    }
  }

  say("/dev map3d");
  EXPECT_EQ(game.map_key, dw::kDemo3dMapKey);
  EXPECT_EQ(game.map_data->map_size_x, dw::kDemoMapSize);
  const dw::Tile here{connection.tile_x, connection.tile_y};
  EXPECT_TRUE(map->walkable(here.x, here.y));
  const MapTile* tile = game.map_data->tile_at(here.x, here.y);
  ASSERT_NE(tile, nullptr);
  EXPECT_NE(tile->walkable, 0) << "the client's copy agrees the tile is open";

  say("/dev map3d back");
  EXPECT_EQ(game.map_key, dw::kDemoMapKey);
  EXPECT_EQ((dw::Tile{connection.tile_x, connection.tile_y}), here);
}

}  // namespace
