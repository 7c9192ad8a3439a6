// Riders of the development world: Cora on her warhorse near the start and
// every third crowd player on a mount, as the client's own decoders and
// mount queries read them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/render/entity_render_state.h"
#include "client/world/render/render_state_blocks.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/art_mounts.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The larger of the two axis gaps, so a diagonal step counts as one: from (32, 32) to (34, 31) is
// 2. The tiles at one distance form a square ring, eight of them at distance 1 and sixteen at
// distance 2.
int distance(dw::Tile a, dw::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// The mount the client's drawing would seat a player of `owner_type` with
// this appearance block on.
int mount_seen(std::uint16_t owner_type, const std::array<std::uint8_t, 68>& drawing) {
  // The blocks go through the client's own loader before the mount is asked for. The status block
  // is value-initialised, so the answer rests on the owner's type and the 68 appearance bytes
  // alone; 0 means on foot.
  CEntityRenderState state;
  state.owner_type = static_cast<std::int16_t>(owner_type);
  AppearanceBlock appearance{};
  std::copy(drawing.begin(), drawing.end(), appearance.begin());
  load_render_state_blocks(state, appearance, StatusBlock{});
  return mount_id_of(state);
}

// A set, so the crowd test can ask whether one id belongs to it and also compare it whole with the
// ids in use.
std::set<int> world_mount_ids() {
  std::set<int> ids;
  for (const dw::DemoMount& m : dw::demo_mounts()) ids.insert(m.id);
  return ids;
}

TEST(MountedRider, StandsTwoStepsFromTheStartClearOfOthers) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{32, 32};
  struct Case {
    const char* what;
    std::vector<dw::NpcPlace> taken;
    int ring;
  };
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, player);
  std::vector<dw::NpcPlace> whole_ring;
  // Collects the eight tiles round the player. The offset (0, 0) has distance 0 and the outer
  // offsets have distance 2, so both are passed over.
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (distance({dx, dy}, {0, 0}) == 1) whole_ring.push_back({900, 0, {player.x + dx, player.y + dy}});
    }
  }
  // The crowded case gives 3 because each tile of the second ring touches a figure of the first:
  // (34, 34) is 1 from (33, 33), while (35, 32) is 2 from (33, 32), its nearest, and so is free.
  const std::vector<Case> cases = {
      {"an empty field", {}, 2},
      {"beside the demo NPCs", npcs, 2},
      // Figures on the first ring crowd every tile of the second.
      {"the second ring crowded", whole_ring, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::MountedRider cora = dw::place_mounted_rider(map, player, c.taken);
    ASSERT_TRUE(cora.present);
    EXPECT_EQ(distance(cora.tile, player), c.ring);
    EXPECT_TRUE(map.walkable(cora.tile.x, cora.tile.y));
    // A distance of 2 leaves at least one tile between her and each figure already placed.
    for (const dw::NpcPlace& other : c.taken) EXPECT_GE(distance(other.tile, cora.tile), 2);
    EXPECT_TRUE(cora.stands_on(cora.tile));
  }

  // Nothing free near the player: she stays away.
  dw::DemoMap walled = dw::DemoMap::open_field(64, 64);
  // Blocks the whole field but the player's own tile, which is no place for a rider either, so the
  // search must end with nothing.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) walled.set_blocked(x, y, distance({x, y}, player) != 0);
  }
  const dw::MountedRider none = dw::place_mounted_rider(walled, player, {});
  // An absent rider still has a tile value, so stands_on must answer false even for that very
  // tile; otherwise a rider who is not there would hold a tile. She must add no entry to the list
  // either.
  EXPECT_FALSE(none.present);
  EXPECT_FALSE(none.stands_on(none.tile));
  std::vector<Bytes> entries;
  dw::append_rider_entry(entries, {0, 0}, none);
  EXPECT_TRUE(entries.empty());
}

TEST(MountedRider, TheCrowdsMountsAreTheWorldsOwn) {
  const std::set<int> ids = world_mount_ids();
  ASSERT_TRUE(ids.count(dw::kRiderMount)) << "Cora's mount is defined";
  const dw::Crowd crowd = dw::Crowd::place(dw::DemoMap::open_field(64, 64), {32, 32}, {}, 60);
  std::set<int> used;
  int players = 0;
  for (const dw::CrowdMember& m : crowd.members()) {
    if (!m.player) {
      EXPECT_EQ(m.mount, 0) << m.name;
      continue;
    }
    // Counts players, not members: NPCs were skipped above and do not move the turn on. The
    // remainder is 0 for the first player, so that one rides; with a turn of 3, players 0, 3, 6
    // and so on ride.
    const bool rides = players % dw::kCrowdRiderEvery == 0;
    ++players;
    EXPECT_EQ(m.mount != 0, rides) << m.name;
    if (m.mount != 0) {
      EXPECT_TRUE(ids.count(m.mount)) << m.name << " rides mount " << int(m.mount);
      used.insert(m.mount);
    }
  }
  // Equality works both ways: no rider has an unknown mount, and no mount is left over. It needs
  // at least as many riders in the crowd as there are mounts, so a new mount may call for a larger
  // crowd here.
  EXPECT_EQ(used, ids) << "the riders take every mount of the world in turn";
}

// A world whose service has Lucia and Cora, with Alba entered into the map.
class RiderInTheMap : public ::testing::Test {
 protected:
  // Enters Alba in the order the service expects: a ticket is issued, the entry message presents
  // it, then the init data request brings her into the map. A skip or a fatal failure here keeps
  // the test body from running.
  void SetUp() override {
    if (!world.login_side_ready()) GTEST_SKIP() << "needs the account and ticket books";
    const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
    ASSERT_FALSE(service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
    // The reply is kept because its messages hold the map enter that the tests decode.
    entered = service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
    ASSERT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
    ASSERT_TRUE(connection.rider.present);
  }

  // Must stay above the service: members are built in the order they are declared, and the
  // service's initialiser uses this world's accounts, map, tickets and record.
  GameWorld world;
  dw::GameService service{world.accounts, world.map, world.tickets, world.record, 30, true, true};
  dw::GameConnection connection;
  dw::Reply entered;
};

TEST_F(RiderInTheMap, TheClientSeesCoraOnHerMountAndTheCrowdsRiders) {
  const dw::Tile start{connection.tile_x, connection.tile_y};
  EXPECT_EQ(distance(connection.rider.tile, start), 2);
  EXPECT_GE(distance(connection.rider.tile, connection.neighbour.tile), 2) << "clear of Lucia";
  for (const dw::NpcPlace& npc : connection.npcs) EXPECT_GE(distance(npc.tile, connection.rider.tile), 2);

  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const auto m = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(m.has_value());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  // A complete result means the decoder got through the whole view, so an object not found below
  // was really not sent.
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  // Gives the end iterator for an id not in the view, so each use checks for that before reading
  // the object.
  const auto seen_of = [&](std::uint16_t id) {
    return std::find_if(sink.objects.begin(), sink.objects.end(),
                        [&](const SeenObject& o) { return o.object.object_id == id; });
  };
  const auto cora = seen_of(dw::kRiderObjectId);
  ASSERT_NE(cora, sink.objects.end());
  EXPECT_FALSE(cora->object.is_npc);
  EXPECT_EQ(cora->object.name, dw::kRiderName);
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ((dw::Tile{cora->x, cora->y}), connection.rider.tile);
  EXPECT_EQ(mount_seen(static_cast<std::uint16_t>(cora->object.sprite_type), cora->object.appearance),
            dw::kRiderMount);
  const auto player = seen_of(dw::kPlayerObjectId);
  ASSERT_NE(player, sink.objects.end());
  EXPECT_EQ(mount_seen(static_cast<std::uint16_t>(player->object.sprite_type), player->object.appearance), 0)
      << "the player herself walks";

  int riders = 0;
  for (const dw::CrowdMember& member : connection.crowd.members()) {
    SCOPED_TRACE(member.name);
    EXPECT_NE(member.tile, connection.rider.tile);
    const auto seen = seen_of(member.object_id);
    ASSERT_NE(seen, sink.objects.end());
    // NPCs are checked for their tile and their presence in the view, but have no mount to read.
    if (!member.player) continue;
    // Walkers are compared too: their mount is 0, and the client must read 0 from their
    // appearance.
    EXPECT_EQ(mount_seen(member.player_type, seen->object.appearance), member.mount);
    riders += member.mount != 0 ? 1 : 0;
  }
  // Without a single rider the loop above would pass and prove nothing about mounts.
  EXPECT_GT(riders, 0);
}

TEST_F(RiderInTheMap, CrowdRidersStayMountedAsTheyStepAndNobodyStepsOntoCora) {
  // Steps come as the client's full-form object events, whose appearance
  // block follows the name: a step keeps each rider's mount.
  std::size_t rider_steps = 0;
  // Forty ticks, one crowd step apart, give the members time to move about.
  for (std::uint64_t now = 3000; now < 3000 + 40 * dw::kCrowdStepMs; now += dw::kCrowdStepMs) {
    for (const Bytes& move : service.tick(connection, now).messages) {
      const std::uint16_t id = net::get_u16(move.data() + 6);
      const auto member = std::find_if(connection.crowd.members().begin(), connection.crowd.members().end(),
                                       [&](const dw::CrowdMember& c) { return c.object_id == id; });
      ASSERT_NE(member, connection.crowd.members().end());
      if (!member->player) continue;
      // Checked before the copy below, which reads bytes 26 to 93 of the message. The object's id
      // was read at byte 6, and the player's type is read at byte 12.
      ASSERT_EQ(move.size(), 165u);
      std::array<std::uint8_t, 68> drawing{};
      std::copy_n(move.begin() + 26, drawing.size(), drawing.begin());
      EXPECT_EQ(mount_seen(net::get_u16(move.data() + 12), drawing), member->mount) << member->name;
      rider_steps += member->mount != 0 ? 1 : 0;
    }
    // Asked after each tick, so a member who crosses her tile and moves on is still caught.
    ASSERT_FALSE(connection.crowd.occupies(connection.rider.tile)) << now;
  }
  // Shows that at least one rider moved, so the mount comparison above was really made on a rider.
  EXPECT_GT(rider_steps, 0u);

  // The player steps toward her: refused as occupied.
  const dw::Tile cora = connection.rider.tile;
  // The position is written straight into the connection, which puts the player right beside her,
  // one tile lower in x, without a walk there. The step message must start from this same tile.
  connection.tile_x = cora.x - 1;
  connection.tile_y = cora.y;
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(connection.tile_x),
                      static_cast<std::int16_t>(connection.tile_y), 3, 0, 0, 0, 77);
  const dw::Reply refused = service.handle(connection, Bytes(step.begin(), step.end()), 90000);
  // The refusal is the whole answer: one message, with no accepted step beside it.
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(type_of(refused.messages[0]), dw::kMotionReject);
}

TEST(RiderAbsent, AServerWithoutHerSendsNoRider) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  dw::GameConnection connection;
  const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
  ASSERT_FALSE(world.service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
  const dw::Reply entered =
      world.service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
  // Both sides are checked: the connection holds no rider, and the view the client decodes below
  // has no object with her id.
  EXPECT_FALSE(connection.rider.present);
  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const auto m = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(m.has_value());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  for (const SeenObject& o : sink.objects) EXPECT_NE(o.object.object_id, dw::kRiderObjectId);
}

// Cora entering the world herself: the rider who stands for her stays away.
TEST(RiderAbsent, CoraPlayingHerselfMeetsNoSecondCora) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  // The account has to exist before she can enter. The service below takes the same settings as
  // the fixture above, where Alba does meet the rider, so her absence here comes from who is
  // entering.
  ASSERT_TRUE(world.accounts.add_line(dw::account_line("cora", "cora-dev", 3)));
  dw::GameService service{world.accounts, world.map, world.tickets, world.record, 30, true, true};
  dw::GameConnection connection;
  const std::string ticket = world.tickets.issue("cora", "Cora", 1000);
  ASSERT_FALSE(service.handle(connection, entry_message("Cora", "cora", ticket), 2000).close);
  const dw::Reply entered =
      service.handle(connection, init_data_request("Cora", "cora", dw::server_tables().hashes), 2000);
  ASSERT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
  EXPECT_FALSE(connection.rider.present);
  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const auto m = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(m.has_value());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink), net::ViewBlockResult::kComplete);
  // The player's name may well be Cora in this view, so the search goes by the rider's object id
  // and not by name.
  for (const SeenObject& o : sink.objects) EXPECT_NE(o.object.object_id, dw::kRiderObjectId);
}

}  // namespace
