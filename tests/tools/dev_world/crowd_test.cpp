// The crowd option of the development server: how many characters stand
// where, players and monsters with names, their steps as the client's object
// events, the view blocks that name them, and the sizes it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/net/map_enter.h"
#include "client/net/messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/map/map_data.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// The larger of the two axis differences, so a diagonal step counts as 1 and an offset of (3, -2)
// as 3.
int distance(dw::Tile a, dw::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// What the client reads from one move event (the full form's offsets).
struct SeenMove {
  std::uint16_t type = 0;
  std::uint16_t id = 0;
  dw::Tile tile;
  // A player's type for players, the NPC type of its kind for monsters.
  std::uint16_t look = 0;
  std::uint8_t direction = 0;
  std::string name;
};

// The first four bytes hold the event id, which the caller checks itself; the fields read here
// follow from byte 4 on, and the name starts at byte 15.
SeenMove read_move(const Bytes& m) {
  SeenMove s;
  s.type = net::get_u16(m.data() + 4);
  s.id = net::get_u16(m.data() + 6);
  s.tile = {i16_at(m, 8), i16_at(m, 10)};
  s.look = net::get_u16(m.data() + 12);
  s.direction = m[14];
  // The id alone decides how wide the name field is: 5 bytes from kFirstNpcObjectId up, 11 below
  // it. A name that fills its field has no closing zero, so the loop must also stop at the width.
  const std::size_t field = s.id >= net::kFirstNpcObjectId ? 5 : 11;
  for (std::size_t i = 0; i < field && m[15 + i] != 0; ++i) s.name += static_cast<char>(m[15 + i]);
  return s;
}

// Both stand outside the 3 by 3 tiles round the player, which the crowd leaves free anyway, so
// each takes away a tile that a member could otherwise be given.
std::vector<dw::NpcPlace> npcs_near(dw::Tile player) {
  return {{dw::kFirstDemoNpcId, 0, {player.x + 2, player.y}}, {dw::kFirstDemoNpcId + 1, 1, {player.x, player.y - 3}}};
}

TEST(Crowd, StandsOnFreeWalkableTilesAroundTheStartPlayersAndMonstersWithNames) {
  struct Case {
    const char* what;
    int width;
    int height;
    dw::Tile player;
    int asked;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"none asked", 64, 64, {30, 30}, 0, 0},
      {"ten", 64, 64, {30, 30}, 10, 10},
      {"two hundred", 64, 64, {30, 30}, 200, 200},
      {"the most", 64, 64, {30, 30}, dw::kMaxCrowd, dw::kMaxCrowd},
      {"more than the most is cut", 64, 64, {30, 30}, 5000, dw::kMaxCrowd},
      {"a negative count is none", 64, 64, {30, 30}, -4, 0},
      {"near a corner", 64, 64, {2, 2}, 200, 200},
      {"a map with too little room", 6, 6, {3, 3}, 200, 36 - 9 - 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dw::DemoMap map = dw::DemoMap::open_field(c.width, c.height);
    // A blocked tile near the start, which the walkable check below would catch a member on. On
    // the 6 by 6 map it falls on (6, 6), outside the field, so the expected 36 - 9 - 2 = 25 takes
    // off only the tiles round the player and the two NPCs.
    map.set_blocked(c.player.x + 3, c.player.y + 3, true);
    const std::vector<dw::NpcPlace> npcs = npcs_near(c.player);
    const dw::Crowd crowd = dw::Crowd::place(map, c.player, npcs, c.asked);
    ASSERT_EQ(crowd.members().size(), c.expected);
    std::set<std::pair<int, int>> tiles;
    std::set<std::uint16_t> ids;
    int players = 0;
    for (const dw::CrowdMember& m : crowd.members()) {
      EXPECT_TRUE(map.walkable(m.tile.x, m.tile.y)) << m.name;
      EXPECT_GE(distance(m.tile, c.player), 2) << "the player keeps room to step";
      for (const dw::NpcPlace& npc : npcs) EXPECT_NE(m.tile, npc.tile);
      EXPECT_TRUE(tiles.insert({m.tile.x, m.tile.y}).second) << "two on one tile";
      EXPECT_TRUE(ids.insert(m.object_id).second);
      // Walking is later bounded by the distance from home, so home has to start as the tile the
      // member was placed on.
      EXPECT_EQ(m.home, m.tile);
      EXPECT_FALSE(m.name.empty());
      if (m.player) {
        ++players;
        EXPECT_LT(m.object_id, net::kFirstNpcObjectId);
        // The player's own id also lies below kFirstNpcObjectId, so the range check alone would
        // not keep a member from sharing it.
        EXPECT_NE(m.object_id, dw::kPlayerObjectId);
        EXPECT_GE(m.player_type, 1);
        EXPECT_LE(m.player_type, 6);
        // The limits, 11 here and 5 for monsters, are the widths of the name fields in the move
        // event; a longer name could not be read back whole.
        EXPECT_LE(m.name.size(), 11u);
      } else {
        EXPECT_GE(m.object_id, net::kFirstNpcObjectId);
        EXPECT_LT(m.npc_kind, dw::kDemoNpcKinds.size());
        EXPECT_LE(m.name.size(), 5u);
      }
    }
    // Rounded up, so the odd one out is a player: 25 members make 13 players and 12 monsters.
    EXPECT_EQ(players, static_cast<int>((c.expected + 1) / 2)) << "every other one a player";
  }
}

TEST(Crowd, TwoHundredFitTheScreenAroundTheStart) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{32, 32};
  const dw::Crowd crowd = dw::Crowd::place(map, player, {}, 200);
  ASSERT_EQ(crowd.members().size(), 200u);
  for (const dw::CrowdMember& m : crowd.members()) {
    // The screen shows 25 x 19 tiles with the player in the middle.
    EXPECT_LE(std::abs(m.tile.x - player.x), 12) << m.name;
    // 12 tiles to each side and the middle one make 25, and 9 above and below make 19. That is 475
    // tiles for 200 members, so they must be placed close in, not scattered over the 64 by 64
    // field.
    EXPECT_LE(std::abs(m.tile.y - player.y), 9) << m.name;
  }
}

TEST(Crowd, WalksInSingleStepsNearHomeOntoFreeTilesOnly) {
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{30, 30};
  // A wall six rows above the player, from x 20 to 39, gives the walkers blocked tiles to keep
  // off.
  for (int x = 20; x < 40; ++x) map.set_blocked(x, 24, true);
  const std::vector<dw::NpcPlace> npcs = npcs_near(player);
  dw::Crowd crowd = dw::Crowd::place(map, player, npcs, 200);
  // A second picture of the crowd, kept up to date from the move messages alone. Comparing it with
  // the crowd after each turn shows whether a step went untold.
  std::map<std::uint16_t, dw::CrowdMember> before;
  for (const dw::CrowdMember& m : crowd.members()) before[m.object_id] = m;

  std::uint64_t now = 5000;
  // The clock starts at 5000 with this call. One millisecond short of a full step must still bring
  // nothing, and the loop's first turn then falls exactly on the due time.
  EXPECT_TRUE(crowd.walk(map, player, npcs, now).empty()) << "the first turn only starts the clock";
  EXPECT_TRUE(crowd.walk(map, player, npcs, now + dw::kCrowdStepMs - 1).empty()) << "not before a step is due";
  std::set<std::uint16_t> walked;
  for (int turn = 1; turn <= 40; ++turn) {
    now += dw::kCrowdStepMs;
    const std::vector<Bytes> moves = crowd.walk(map, player, npcs, now);
    EXPECT_LE(moves.size(), crowd.members().size()) << "at most one step each a turn";
    std::set<std::uint16_t> this_turn;
    for (const Bytes& move : moves) {
      ASSERT_GE(move.size(), 8u);
      EXPECT_EQ(net::get_u32(move.data()), dw::kObjectEventId);
      const SeenMove seen = read_move(move);
      // Has to come before the lookup below, because operator[] would quietly add an empty member
      // for an unknown id.
      ASSERT_TRUE(before.count(seen.id)) << seen.id;
      // A reference, so the new tile stored at the end of the loop goes back into the map and the
      // next turn is measured from there.
      dw::CrowdMember& was = before[seen.id];
      EXPECT_EQ(move.size(), was.player ? 165u : 42u) << "the form the client reads whole";
      EXPECT_EQ(seen.type, dw::kObjectEventMove);
      EXPECT_TRUE(this_turn.insert(seen.id).second);
      EXPECT_EQ(distance(seen.tile, was.tile), 1) << "one step from where it stood";
      // The event's direction must lead from the old tile to the new one. Distance 1 alone would
      // also accept a member that faces one way and moves another.
      const PixelOffset step = direction_tile_step(seen.direction);
      EXPECT_EQ(seen.tile, (dw::Tile{was.tile.x + step.x, was.tile.y + step.y})) << "it faces where it went";
      // Measured from home rather than from the last tile; otherwise many single steps could carry
      // a member far away.
      EXPECT_LE(distance(seen.tile, was.home), dw::kCrowdLeash);
      EXPECT_TRUE(map.walkable(seen.tile.x, seen.tile.y));
      // The walk is given the player's and the NPCs' tiles apart from the map, so they are checked
      // apart from walkable().
      EXPECT_NE(seen.tile, player);
      for (const dw::NpcPlace& npc : npcs) EXPECT_NE(seen.tile, npc.tile);
      EXPECT_EQ(seen.name, was.name);
      EXPECT_EQ(seen.look, was.player ? was.player_type : dw::kDemoNpcKinds[was.npc_kind].npc_type);
      // Only after the checks above, which need the tile the member came from.
      was.tile = seen.tile;
      walked.insert(seen.id);
    }
    // Looked at once the whole turn is over, so a member may enter a tile that another left in the
    // same turn.
    std::set<std::pair<int, int>> tiles;
    for (const dw::CrowdMember& m : crowd.members()) {
      EXPECT_TRUE(tiles.insert({m.tile.x, m.tile.y}).second) << "two on one tile after turn " << turn;
      EXPECT_EQ(m.tile, before[m.object_id].tile) << "the moves tell every change";
    }
  }
  // With 200 members, at least 101 different ones must have moved in the 40 turns; a few that walk
  // all the time would not do.
  EXPECT_GT(walked.size(), crowd.members().size() / 2) << "most of the crowd walks about";
}

TEST(Crowd, TheLargestCrowdFitsTheMessagesThatNameIt) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{32, 32};
  const std::vector<dw::NpcPlace> npcs = npcs_near(player);
  const dw::Crowd crowd = dw::Crowd::place(map, player, npcs, dw::kMaxCrowd);
  // Without the full number the size checks below would pass on a smaller crowd and prove nothing
  // about the largest.
  ASSERT_EQ(crowd.members().size(), static_cast<std::size_t>(dw::kMaxCrowd));
  std::vector<Bytes> entries;
  // The same entries, built for the view block round the player's tile, go into both messages.
  // Each carries the NPCs besides, so the room left for the crowd depends on them too.
  dw::append_crowd_entries(entries, dw::view_block_origin(player), crowd);
  dw::PlayerView view;
  view.name = "Alba";
  view.tile = player;
  // The client refuses any message longer than this.
  EXPECT_LE(dw::map_enter_bytes(view, npcs, entries).size(), net::kMaxMessageSize);
  EXPECT_LE(dw::motion_confirm_bytes(player, 3, 1, npcs, entries).size(), net::kMaxMessageSize);
}

TEST(Crowd, SizesOutsideTheRangeAreRefused) {
  struct Case {
    const char* text;
    std::optional<int> expected;
  };
  // 0 and 400 are the accepted ends and 401 is the first size refused. Crowd::place cuts 5000 down
  // and takes -4 as none, but the parser gives nullopt for such sizes, and also for text that is
  // not digits throughout.
  const std::vector<Case> cases = {
      {"0", 0},  {"10", 10},   {"200", 200}, {"400", 400}, {"401", std::nullopt}, {"99999", std::nullopt},
      {"-1", std::nullopt}, {"", std::nullopt}, {"12a", std::nullopt}, {" 5", std::nullopt}, {"2e2", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dw::parse_crowd_size(c.text), c.expected);
  }
}

// Through the game service: the crowd is in the map-enter block the client
// decodes, its steps come from the server's own turns, the player cannot step
// onto it, and the motion answers name it where it stands.
TEST(CrowdInTheMap, IsNamedInViewBlocksWalksOnTicksAndBlocksThePlayersSteps) {
  GameWorld world;
  SKIP_UNLESS_LOGIN_SIDE(world);
  constexpr int kCrowd = 50;
  // The service gets the time with each call, so the test moves the clock itself and never waits.
  dw::GameService service(world.accounts, world.map, world.tickets, world.record, kCrowd);
  dw::GameConnection connection;
  const std::string ticket = world.tickets.issue("alba", "Alba", 1000);
  // Entry takes two messages: this one must be accepted first, and the request for the init data
  // then brings the connection into the map. The tick in between shows that nobody walks before
  // that.
  ASSERT_FALSE(service.handle(connection, entry_message("Alba", "alba", ticket), 2000).close);
  EXPECT_TRUE(service.tick(connection, 2000).messages.empty()) << "nothing before the map";
  const dw::Reply entered =
      service.handle(connection, init_data_request("Alba", "alba", dw::server_tables().hashes), 2000);
  ASSERT_EQ(connection.phase, dw::GameConnection::Phase::in_map);
  ASSERT_EQ(connection.crowd.members().size(), static_cast<std::size_t>(kCrowd));
  // Only the week's top players, placed clear of the crowd, come after it.
  const std::vector<std::string>& lines = world.record.lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.at(lines.size() - 2), "crowd 50");
  // rfind with position 0 looks only at the start of the line, so this tests for the prefix and
  // leaves the rest open.
  EXPECT_EQ(lines.back().rfind("dev weekly-top ", 0), 0u) << lines.back();

  const Bytes* enter = map_enter_in(entered.messages);
  ASSERT_NE(enter, nullptr);
  const auto m = net::read_map_enter(enter->data(), enter->size());
  ASSERT_TRUE(m.has_value());
  const auto npc_types = demo_npc_types();
  RecordingSink sink;
  ASSERT_EQ(decode_map_enter_view(*m, npc_types.data(), sink),
            net::ViewBlockResult::kComplete);
  // An exact count, so a member named twice or a stray object fails here even though the loop
  // below would find each member.
  ASSERT_EQ(sink.objects.size(), 1 + connection.npcs.size() + kCrowd);
  for (const dw::CrowdMember& member : connection.crowd.members()) {
    SCOPED_TRACE(member.name);
    const auto seen = std::find_if(sink.objects.begin(), sink.objects.end(),
                                   [&](const SeenObject& o) { return o.object.object_id == member.object_id; });
    ASSERT_NE(seen, sink.objects.end());
    EXPECT_EQ((dw::Tile{seen->x, seen->y}), member.tile);
    EXPECT_EQ(seen->object.is_npc, !member.player);
    if (member.player) {
      EXPECT_EQ(seen->object.name, member.name);
    }
  }

  // Turns of the server: steps come, bounded by the crowd's size.
  std::size_t moves = 0;
  // Ticks come every 100 ms over the time of 20 crowd steps. A single tick may bring at most one
  // message a member, and the total must pass 50, so at least one member has stepped more than
  // once.
  for (std::uint64_t now = 3000; now < 3000 + 20 * dw::kCrowdStepMs; now += 100) {
    const dw::Reply said = service.tick(connection, now);
    EXPECT_FALSE(said.close);
    EXPECT_LE(said.messages.size(), static_cast<std::size_t>(kCrowd));
    moves += said.messages.size();
  }
  EXPECT_GT(moves, static_cast<std::size_t>(kCrowd));

  // The player steps toward a crowd member next to them: refused as occupied.
  dw::CrowdMember near = connection.crowd.members().front();
  // The player is put one tile to the left of the member by writing to the connection directly.
  // The message must start from this same tile, and its direction 3 must be the step to the right
  // for the member to be in the way.
  connection.tile_x = near.tile.x - 1;
  connection.tile_y = near.tile.y;
  MotionMessage step{};
  make_motion_message(step, 1, static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                      3, 0, 0, 0, 77);
  const dw::Reply refused = service.handle(connection, Bytes(step.begin(), step.end()), 9000);
  // The refusal comes alone, without any crowd steps beside it.
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(type_of(refused.messages[0]), dw::kMotionReject);
  EXPECT_NE(world.record.lines().back().find("occupied"), std::string::npos) << world.record.lines().back();

  // A turn in place: the answer's block names the crowd where it stands now.
  make_motion_message(step, 0, static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                      3, 0, 0, 0, 78);
  const dw::Reply turned = service.handle(connection, Bytes(step.begin(), step.end()), 9100);
  ASSERT_EQ(turned.messages.size(), 1u);
  const Bytes& answer = turned.messages[0];
  ASSERT_EQ(type_of(answer), dw::kMotionConfirm);
  RecordingSink after;
  // The answer holds the block's origin in bytes 6 to 9 and the block itself from byte 21 to its
  // end.
  ASSERT_EQ(net::decode_view_block(i16_at(answer, 6), i16_at(answer, 8), answer.data() + 21, answer.size() - 21,
                                   npc_types.data(), after),
            net::ViewBlockResult::kComplete);
  // The pet beside the player is named too.
  ASSERT_EQ(after.objects.size(), connection.npcs.size() + kCrowd + (connection.pet_walk.present ? 1u : 0u));
  // The members have walked since entry, so an answer built from their first tiles would fail
  // here.
  for (const dw::CrowdMember& member : connection.crowd.members()) {
    const auto seen = std::find_if(after.objects.begin(), after.objects.end(),
                                   [&](const SeenObject& o) { return o.object.object_id == member.object_id; });
    ASSERT_NE(seen, after.objects.end());
    EXPECT_EQ((dw::Tile{seen->x, seen->y}), member.tile);
  }
}

}  // namespace
