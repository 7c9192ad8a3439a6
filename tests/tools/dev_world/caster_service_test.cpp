// "/dev caster": the monster of owner type 97 near the player, its breath
// at the player and its volley around the player, as the client reads them.
#include "tools/dev_world/caster_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/effects/sprite_fx/caster_fx.h"
#include "client/net/messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/slime_hits.h"

namespace {

namespace dw = qm::dev_world;
namespace fx = qm::client::viderid_fx;
namespace net = qm::shared::net;

// Covers the caster at two levels. The first three tests call the answering function directly with
// a caster, an open map, the player's tile and a test for free tiles, then read the messages, the
// record and the caster it leaves behind. The fixture after them types the line in chat, so that
// the service's answers run through the client and its effect records and map can be checked. The
// caster's state outlasts a call, so a second line moves the one that stands instead of adding
// another.
TEST(CasterService, StandsFacingThePlayerAndSendsTheBreathAndAFullVolley) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingCaster caster;
  const dw::CasterAnswer answer = dw::answer_caster_line(caster, map, {30, 30}, [](dw::Tile) { return true; });
  ASSERT_EQ(answer.messages.size(), 3u);
  // With the player at 30,30 the caster takes the tile four to the east in the same row.
  EXPECT_EQ(answer.record, "caster 34,30");
  EXPECT_TRUE(caster.present);
  EXPECT_EQ(caster.place, (dw::NpcPlace{dw::kCasterObjectId, dw::kCasterKind, {34, 30}}));

  // The order is fixed: the breath is the second message and the volley the third.
  const dw::Bytes& breath = answer.messages[1];
  ASSERT_EQ(breath.size(), fx::kBreathNoticeSize);
  EXPECT_EQ(net::get_u16(breath.data() + 4), fx::kNotifyCasterBreath);
  EXPECT_EQ(net::get_u16(breath.data() + 6), dw::kCasterObjectId);
  EXPECT_EQ(net::get_u16(breath.data() + 8), 34);
  // Byte 8 holds the caster's column, 34, and byte 12 the column of its target, 30.
  EXPECT_EQ(net::get_u16(breath.data() + 12), 30) << "aimed at the player";
  EXPECT_EQ(breath[16], 7) << "facing west, towards the player";

  const dw::Bytes& volley = answer.messages[2];
  ASSERT_EQ(volley.size(), fx::kVolleyNoticeSize);
  EXPECT_EQ(net::get_u16(volley.data() + 4), fx::kNotifyCasterVolley);
  // Eight strikes, the number the client's own record holds once it has read the notice.
  EXPECT_EQ(volley[12], 8);
}

TEST(CasterService, WithoutRoomNothingIsSentAndOneStandingStaysWhereItWas) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingCaster caster;
  // A test that calls no tile free stands for a map without room.
  dw::CasterAnswer answer = dw::answer_caster_line(caster, map, {30, 30}, [](dw::Tile) { return false; });
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_EQ(answer.record, "caster refused: no room");
  EXPECT_FALSE(caster.present);

  ASSERT_EQ(dw::answer_caster_line(caster, map, {30, 30}, [](dw::Tile) { return true; }).record, "caster 34,30");
  // A copy, because the call below receives the caster by reference and could move it.
  const dw::StandingCaster before = caster;
  // The player is now far from 34,30, so a caster moved in spite of the refusal would show in its
  // place.
  answer = dw::answer_caster_line(caster, map, {50, 50}, [](dw::Tile) { return false; });
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_TRUE(caster.present);
  EXPECT_EQ(caster.place, before.place) << "the client still shows it there";
}

TEST(CasterService, TypedAgainItMovesAndItsOwnTileCountsAsFree) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  dw::StandingCaster caster;
  // Free is every tile but the one a standing caster holds, as the game's
  // figure test has it.
  const auto free = [&](dw::Tile t) { return !(caster.present && caster.place.tile == t); };
  ASSERT_EQ(dw::answer_caster_line(caster, map, {30, 30}, free).record, "caster 34,30");
  // The free test says no to 34,30 now that the caster stands there, so getting the same tile
  // again shows that its own does not block it.
  EXPECT_EQ(dw::answer_caster_line(caster, map, {30, 30}, free).record, "caster 34,30");
  // From column 20 the same four tiles east give 24.
  EXPECT_EQ(dw::answer_caster_line(caster, map, {20, 30}, free).record, "caster 24,30");
  EXPECT_EQ(caster.place.tile, (dw::Tile{24, 30}));
}

class ClientCaster : public dw::test_world::ClientInWorld {
 protected:
  // The connection is set up as already entered, with its cache checked, before the client goes
  // into the world. The effect records are reached through a function and not through the fixture,
  // so what an earlier test left is cleared here.
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    fx::caster_fx().records.clear();
  }
  // The base's tear-down takes back the test clock, which reads this fixture.
  void TearDown() override {
    fx::caster_fx().records.clear();
    ClientInWorld::TearDown();
  }
};

TEST_F(ClientCaster, TheLineStandsTheCasterOnTheClientsMapAndStartsBothAttacks) {
  chat(std::string(dw::kCasterLine));
  const std::string line = world.record.lines().back();
  // Only the beginning is compared, since the tile depends on where the player stands. The service
  // puts "dev " before the caster's own record.
  ASSERT_EQ(line.rfind("dev caster ", 0), 0u) << line;
  const auto& records = fx::caster_fx().records;
  const auto it = records.find(dw::kCasterObjectId);
  // The iterator is used from here on, so a missing record has to stop the test.
  ASSERT_NE(it, records.end());
  EXPECT_TRUE(it->second.breath_active);
  EXPECT_TRUE(it->second.ring_active);
  EXPECT_EQ(it->second.strikes.size(), 8u);

  // The origin is in pixels at 32 to a tile. Whole division drops the part within the tile: 1088
  // and 1104 both give column 34.
  const int x = static_cast<int>(it->second.origin_x) / 32;
  const int y = static_cast<int>(it->second.origin_y) / 32;
  const MapCell* cell = game.map_data->cell_at(x, y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, dw::kCasterObjectId);
  EXPECT_EQ(cell->object_type, fx::kCasterType);
}

// The server lists it with the NPCs while it stands: its tile is taken and
// the view blocks after the line keep it on the client's map.
TEST_F(ClientCaster, TheStandingCasterIsAmongTheMapsNpcsAndStaysOnTheClientsMap) {
  chat(std::string(dw::kCasterLine));
  ASSERT_TRUE(connection.caster.present);
  // Taken from the server's side, so that the client's map is later compared with where the server
  // has the caster.
  const dw::Tile at = connection.caster.place.tile;
  const auto casters = [&] {
    const std::vector<dw::NpcPlace> npcs = dw::npcs_on_map(connection);
    return std::count_if(npcs.begin(), npcs.end(), [](const dw::NpcPlace& n) { return n.object_id == dw::kCasterObjectId; });
  };
  EXPECT_EQ(casters(), 1);
  EXPECT_TRUE(dw::figure_on(connection, at));

  // An attack at nothing answers with a view block.
  MotionMessageEx m{};
  // Aimed one tile east of the player, where nothing stands.
  make_motion_message_ex(m, dw::kAttackMotion, static_cast<std::int16_t>(connection.tile_x),
                         static_cast<std::int16_t>(connection.tile_y), 3, static_cast<std::int16_t>(connection.tile_x + 1),
                         static_cast<std::int16_t>(connection.tile_y), 1, 0, 0);
  to_client(service->handle(connection, dw::Bytes(m.begin(), m.end()), 7000));
  // A view block that left the caster out would have emptied this cell.
  const MapCell* cell = game.map_data->cell_at(at.x, at.y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, dw::kCasterObjectId) << "still where the server has it";

  // Typed again it is listed once.
  chat(std::string(dw::kCasterLine));
  EXPECT_TRUE(connection.caster.present);
  // Still one, so the second line replaced the listed caster.
  EXPECT_EQ(casters(), 1);
}

}  // namespace
