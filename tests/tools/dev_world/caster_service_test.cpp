// "/dev caster": the monster of owner type 97 near the player, its breath
// at the player and its volley around the player, as the client reads them.
#include "tools/dev_world/caster_service.h"

#include <gtest/gtest.h>

#include <string>

#include "client/effects/sprite_fx/caster_fx.h"
#include "client/net/messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
namespace fx = qm::client::viderid_fx;
namespace net = qm::shared::net;

TEST(CasterService, StandsFacingThePlayerAndSendsTheBreathAndAFullVolley) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::CasterAnswer answer = dw::answer_caster_line(map, {30, 30}, [](dw::Tile) { return true; });
  ASSERT_EQ(answer.messages.size(), 3u);
  EXPECT_EQ(answer.record, "caster 34,30");

  const dw::Bytes& breath = answer.messages[1];
  ASSERT_EQ(breath.size(), fx::kBreathNoticeSize);
  EXPECT_EQ(net::get_u16(breath.data() + 4), fx::kNotifyCasterBreath);
  EXPECT_EQ(net::get_u16(breath.data() + 6), dw::kCasterObjectId);
  EXPECT_EQ(net::get_u16(breath.data() + 8), 34);
  EXPECT_EQ(net::get_u16(breath.data() + 12), 30) << "aimed at the player";
  EXPECT_EQ(breath[16], 7) << "facing west, towards the player";

  const dw::Bytes& volley = answer.messages[2];
  ASSERT_EQ(volley.size(), fx::kVolleyNoticeSize);
  EXPECT_EQ(net::get_u16(volley.data() + 4), fx::kNotifyCasterVolley);
  EXPECT_EQ(volley[12], 8);
}

TEST(CasterService, WithoutRoomNothingIsSent) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::CasterAnswer answer = dw::answer_caster_line(map, {30, 30}, [](dw::Tile) { return false; });
  EXPECT_TRUE(answer.messages.empty());
  EXPECT_EQ(answer.record, "caster refused: no room");
}

class ClientCaster : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    enter_world();
    fx::caster_fx().records.clear();
  }
  void TearDown() override { fx::caster_fx().records.clear(); }
};

TEST_F(ClientCaster, TheLineStandsTheCasterOnTheClientsMapAndStartsBothAttacks) {
  chat(std::string(dw::kCasterLine));
  const std::string line = world.record.lines().back();
  ASSERT_EQ(line.rfind("dev caster ", 0), 0u) << line;
  const auto& records = fx::caster_fx().records;
  const auto it = records.find(dw::kCasterObjectId);
  ASSERT_NE(it, records.end());
  EXPECT_TRUE(it->second.breath_active);
  EXPECT_TRUE(it->second.ring_active);
  EXPECT_EQ(it->second.strikes.size(), 8u);

  const int x = static_cast<int>(it->second.origin_x) / 32;
  const int y = static_cast<int>(it->second.origin_y) / 32;
  const MapCell* cell = game.map_data->cell_at(x, y);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->object_id, dw::kCasterObjectId);
  EXPECT_EQ(cell->object_type, fx::kCasterType);
}

}  // namespace
