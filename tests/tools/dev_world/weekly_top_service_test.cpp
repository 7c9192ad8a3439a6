// The week's top players of the development world: sent at map enter beside
// the arrival, clear of the NPCs, Lucia, Cora and the crowd, and read by the
// client's own reader as ranks 1 and 2 on the demo map.
#include "tools/dev_world/weekly_top_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/weekly_top/weekly_top_list.h"
#include "common/message_reader.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;
using namespace dw::test_world;

// Checks where the week's top pair is placed and what a client reads about it at map entry. The
// placement test calls the placer directly on an open field and on a walled one. The fixture logs
// a character in through the game service, keeps the reply to the init data request, and its test
// searches that reply for the pair's message. Distances count a diagonal step as one: from 32,32
// to 34,33 is 2.
int distance(dw::Tile a, dw::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Matches the u32 message id at offset 0, then the u16 notify kind at offset 4. The result points
// into the given vector, so it is valid only while that vector is unchanged; null means no such
// message.
const Bytes* weekly_top_in(const std::vector<Bytes>& messages) {
  for (const Bytes& m : messages) {
    const qm::common::MessageReader r(m.data(), m.size());
    if (r.u32(0) == qm::shared::net::kMsgNotify && r.u16(4) == kNotifyWeeklyTop) return &m;
  }
  return nullptr;
}

TEST(WeeklyTopPlace, TwoNeighbouringOpenTilesClearOfOthersOrNone) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile arrival{32, 32};
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, arrival);
  const auto tops = dw::place_weekly_top(map, arrival, npcs);
  ASSERT_TRUE(tops.has_value());
  EXPECT_EQ(tops->second.x, tops->first.x + 1);
  EXPECT_EQ(tops->second.y, tops->first.y);
  for (const dw::Tile t : {tops->first, tops->second}) {
    EXPECT_GE(distance(t, arrival), 2);
    EXPECT_LE(distance(t, arrival), 6);
    // A distance of 2 leaves a free tile between the two, diagonals included.
    for (const dw::NpcPlace& n : npcs) EXPECT_GE(distance(n.tile, t), 2);
  }

  dw::DemoMap walled = dw::DemoMap::open_field(64, 64);
  // The loop covers 8 tiles each way from the arrival, more than the 6 the pair may stand off.
  // Just the 3 by 3 block around the arrival stays open, and its tiles are at distance 1 or less,
  // too near for the pair.
  for (int y = 24; y <= 40; ++y) {
    for (int x = 24; x <= 40; ++x) walled.set_blocked(x, y, distance({x, y}, arrival) >= 2);
  }
  EXPECT_FALSE(dw::place_weekly_top(walled, arrival, {}).has_value()) << "no room: nothing sent";
}

class WeeklyTopAtEntry : public ::testing::Test {
 protected:
  // The entry message must be accepted before the init data request, whose reply carries the
  // map-enter messages. A skip or a failed assertion here keeps the test body from running.
  void SetUp() override {
    if (!world.login_side_ready()) GTEST_SKIP() << "needs the account and ticket books";
    const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
    ASSERT_FALSE(service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
    entered = service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
    ASSERT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
  }

  // Declared before the service, whose initializer uses its members.
  GameWorld world;
  dw::GameService service{world.accounts, world.map, world.tickets, world.record, 30, true, true};
  dw::GameConnection connection;
  dw::Reply entered;
};

TEST_F(WeeklyTopAtEntry, TheClientReadsRanksOneAndTwoBesideTheArrival) {
  const Bytes* sent = weekly_top_in(entered.messages);
  std::string lines;
  // Gathered to be printed if the message is absent.
  for (const std::string& l : world.record.lines()) lines += l + "\n";
  ASSERT_NE(sent, nullptr) << lines;
  WeeklyTopList list;
  ASSERT_EQ(read_weekly_top(list, qm::common::MessageReader(sent->data(), sent->size())), 2u);
  const dw::Tile arrival{connection.tile_x, connection.tile_y};
  std::vector<dw::Tile> others;
  for (const dw::NpcPlace& n : connection.npcs) others.push_back(n.tile);
  // The neighbour and the rider count as obstacles only when present.
  if (connection.neighbour.present) others.push_back(connection.neighbour.tile);
  if (connection.rider.present) others.push_back(connection.rider.tile);
  for (const dw::CrowdMember& m : connection.crowd.members()) others.push_back(m.tile);
  for (std::size_t i = 0; i < 2; ++i) {
    const WeeklyTopEntry& e = list[i];
    ASSERT_TRUE(e.active);
    // Slots are in rank order: slot 0 holds rank 1.
    EXPECT_EQ(e.rank, i + 1);
    EXPECT_EQ(e.name, dw::kWeeklyTopNames[i]);
    EXPECT_TRUE(weekly_top_on_map(e, dw::kDemoMapKey));
    EXPECT_GE(e.look, 1);
    EXPECT_LE(e.look, 6);
    EXPECT_EQ(e.badge, i + 1);
    const dw::Tile t{e.tile_x, e.tile_y};
    EXPECT_GE(distance(t, arrival), 2);
    for (const dw::Tile o : others) EXPECT_GE(distance(o, t), 2) << "clear of everybody";
  }
  EXPECT_NE(list[0].look, list[1].look) << "each its own body";
  EXPECT_NE(list[0].appearance, list[1].appearance) << "and its own colours";
  EXPECT_FALSE(list[2].active);
}

}  // namespace
