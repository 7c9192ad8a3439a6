// The development world's crusade works on the map the player stands on:
// a constructor's or commander's structure joins the map's list, the demo
// map's own structures answer the guide map's request during a war, and
// "/dev crusade spot" marks a build spot beside the player with the
// constructor's duty for a player without one.
#include "tools/dev_world/crusade_post_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "client/core/game_records.h"
#include "client/net/messages.h"
#include "client/net/view_block.h"
#include "client/world/chat/chat_messages.h"
#include "client/world/commands/motion_messages.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/game_test_world.h"
#include "tools/dev_world/crusade_structure_objects.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;

// Duty numbers as the choose-duty command sends them and the 2964 notice returns them. The cases
// below accept builds from 2 and 3 and refuse them from 1, and the tables use 0 for a player who
// has taken no duty.
constexpr std::int32_t kSoldier = 1;
constexpr std::int32_t kCommander = 2;
constexpr std::int32_t kConstructor = 3;

// Compares all four values that a list entry carries, so a structure on the right tile but with
// the wrong kind or side does not count as found.
bool same(const dw::BattlefieldStructure& a, const dw::BattlefieldStructure& b) {
  return a.kind == b.kind && a.x == b.x && a.y == b.y && a.side == b.side;
}

// The client's build request: the tile in the head, the kind first.
Bytes build(int x, int y, std::int32_t kind) {
  // The buffer is zeroed at the full command size, then three 32-bit values go in at offsets 11,
  // 15 and 19. build(22, 20, 36) gives tile 22,20 in the head, 36 at 11, 1 at 15 and 0 at 19. When
  // the same command recruits, the last two are recorded as the count and the faction.
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdRecruit, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(kind));
  net::put_u32(m.data() + 15, 1);
  net::put_u32(m.data() + 19, 0);
  return m;
}

// The duty sits at offset 11, the slot where build() puts its kind. The head's tile is 0,0
// although the player stands elsewhere, and the choice is still accepted, so these tests do not
// depend on that tile.
Bytes choose_duty(std::int32_t duty) {
  Bytes m(net::kCommonCommandSize, 0);
  make_common_command(m.data(), dw::kCmdChooseDuty, 0, 0, 0);
  net::put_u32(m.data() + 11, static_cast<std::uint32_t>(duty));
  return m;
}

// Asks from tile 20,20 with the value 3, wherever the player really stands. The value reappears in
// the record line, as in "crusade map info huntzone1 3".
Bytes map_info(const std::string& map) {
  Bytes m(net::kPositionCommandSize, 0);
  net::make_position_command(m.data(), 20, 20, 3, map);
  return m;
}

bool is_object_event(const Bytes& m) { return id_of(m) == dw::kObjectEventId; }

// The entries of a chunked list, checking each chunk's frame on the way; the
// object events a build also sends are passed over.
std::vector<dw::BattlefieldStructure> listed(const dw::Reply& reply, const std::string& map) {
  std::vector<Bytes> chunks;
  // A build answers with list chunks followed by an object event. Without this filter the event
  // would be taken for the last chunk, and the real last chunk would then fail the type check.
  std::copy_if(reply.messages.begin(), reply.messages.end(), std::back_inserter(chunks),
               [](const Bytes& m) { return !is_object_event(m); });
  std::vector<dw::BattlefieldStructure> seen;
  for (std::size_t c = 0; c < chunks.size(); ++c) {
    const Bytes& m = chunks[c];
    // The type alone tells the reader that the list is finished: 2967 means more follows, 2968
    // closes it. A list that fits in one chunk is therefore a single 2968.
    const bool last = c + 1 == chunks.size();
    EXPECT_EQ(id_of(m), net::kMsgNotify);
    EXPECT_EQ(type_of(m), last ? 2968 : 2967) << c;
    EXPECT_EQ(field(m, 6, 11), map);
    // Each chunk states how many entries came before it, so the first says 0 and a second one says
    // the first chunk's count. A lost, repeated or reordered chunk shows up here.
    EXPECT_EQ(net::get_u16(m.data() + 17), seen.size()) << "first index";
    const std::size_t count = m[19];
    EXPECT_LE(count, dw::kStructuresPerChunk);
    // The entries are read by offset below, so the size has to match the count first. This helper
    // returns a value and cannot use ASSERT macros, which need a void function; it adds a failure
    // and returns what it has read so far.
    if (m.size() != 20 + 6 * count) {
      ADD_FAILURE() << "chunk " << c << " of " << m.size() << " bytes for " << count;
      return seen;
    }
    for (std::size_t i = 0; i < count; ++i) {
      // An entry takes six bytes: kind, 16-bit x, 16-bit y, side. Entry 1 starts at 26, with its
      // kind at 26, x at 27, y at 29 and side at 31.
      const std::size_t at = 20 + 6 * i;
      seen.push_back({m[at], i16_at(m, at + 1), i16_at(m, at + 3), m[at + 5]});
    }
  }
  return seen;
}

bool holds(const std::vector<dw::BattlefieldStructure>& list, const dw::BattlefieldStructure& s) {
  return std::any_of(list.begin(), list.end(), [&](const dw::BattlefieldStructure& e) { return same(e, s); });
}

// Every test gets a new world and a player at 20,20 with a town, since a build is refused without
// one. Requests go through the game service as encoded messages, and results are read from the
// reply, from conn.crusade and from the record's last line. Duty, marks and built structures live
// in the connection, so a test that replaces conn has to set the town and take a duty again.
class CrusadeBuild : public ::testing::Test {
 protected:
  CrusadeBuild() { conn.sheet.town = "vuzariv"; }
  dw::Reply send(const Bytes& m) { return world.service.handle(conn, m, 2000); }
  dw::Reply chat(const std::string& line) {
    return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000);
  }
  // Expects two messages, which "/dev crusade" sends when it really starts a war; during a running
  // war it answers nothing and this fails. A failed ASSERT leaves this helper but not the calling
  // test, which goes on to its next line.
  void start_war() { ASSERT_EQ(chat("/dev crusade").messages.size(), 2u); }
  // Starts the war itself, because a duty is refused outside one. Call this or start_war() once
  // per war, not both.
  void take_duty(std::int32_t duty) {
    start_war();
    ASSERT_EQ(send(choose_duty(duty)).messages.size(), 2u);
  }
  // The empty record is handled apart because back() on an empty container is undefined.
  std::string last_line() const { return world.record.lines().empty() ? "" : world.record.lines().back(); }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(CrusadeBuild, APlacedStructureComesBackInTheMapsList) {
  // The town decides the side, vuzariv 1 and zazuvi 2, whichever of the two duties builds. Tiles
  // 30,10 and 10,30 are ten off on both axes from the player at 20,20 and are accepted; the next
  // test refuses 31,20 and 20,9, eleven off on one axis. Together they fix the reach at ten tiles
  // per axis.
  const struct {
    std::int32_t duty;
    const char* town;
    std::int32_t kind;
    int x, y;
    std::uint8_t side;
  } cases[] = {
      {kConstructor, "vuzariv", 36, 22, 20, 1},
      {kConstructor, "zazuvi", 37, 30, 10, 2},
      {kCommander, "vuzariv", 38, 10, 30, 1},
      {kCommander, "zazuvi", 39, 20, 21, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    // A new world and player for each case, so that the list holds the map's own structures plus
    // exactly one and the size check below stays exact.
    GameWorld fresh;
    dw::GameConnection player = alba_in_map(20, 20);
    player.sheet.town = c.town;
    ASSERT_EQ(fresh.service.handle(player, make_chat_plain(20, 20, "Alba", "/dev crusade"), 1000).messages.size(), 2u);
    ASSERT_EQ(fresh.service.handle(player, choose_duty(c.duty), 1500).messages.size(), 2u);
    const dw::Reply reply = fresh.service.handle(player, build(c.x, c.y, c.kind), 2000);
    const dw::BattlefieldStructure placed{static_cast<std::uint8_t>(c.kind), static_cast<std::int16_t>(c.x),
                                          static_cast<std::int16_t>(c.y), c.side};
    const std::vector<dw::BattlefieldStructure> list = listed(reply, dw::kDemoMapKey);
    EXPECT_TRUE(holds(list, placed));
    EXPECT_EQ(list.size(), dw::demo_home_structures().size() + 1);
    EXPECT_EQ(fresh.record.lines().back(), "crusade build " + std::to_string(c.kind) + " at " +
                                               std::to_string(c.x) + "," + std::to_string(c.y) + " on huntzone1");
    // The guide map's next request sees it too, and the battlefield does not.
    EXPECT_TRUE(holds(listed(fresh.service.handle(player, map_info(dw::kDemoMapKey), 2500), dw::kDemoMapKey), placed));
    EXPECT_FALSE(holds(listed(fresh.service.handle(player, map_info("2ndmiddle"), 2600), "2ndmiddle"), placed));
  }
}

TEST_F(CrusadeBuild, BuildsThatCannotStandAreRefused) {
  // The cases follow the refusals from duty to town to reach. Each later case satisfies the
  // earlier conditions, so the recorded reason can be tied to the one thing that is wrong.
  const struct {
    std::int32_t duty;  // 0: no war
    const char* town;
    int x, y;
    const char* reason;
  } cases[] = {
      {0, "vuzariv", 22, 20, "not a constructor or commander of a war"},
      {kSoldier, "vuzariv", 22, 20, "not a constructor or commander of a war"},
      {kConstructor, "", 22, 20, "no town"},
      {kConstructor, "vuzariv", 31, 20, "out of reach"},
      {kConstructor, "vuzariv", 20, 9, "out of reach"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    GameWorld fresh;
    dw::GameConnection player = alba_in_map(20, 20);
    player.sheet.town = c.town;
    if (c.duty != 0) {
      fresh.service.handle(player, make_chat_plain(20, 20, "Alba", "/dev crusade"), 1000);
      ASSERT_EQ(fresh.service.handle(player, choose_duty(c.duty), 1500).messages.size(), 2u);
    }
    EXPECT_TRUE(fresh.service.handle(player, build(c.x, c.y, 36), 2000).messages.empty());
    EXPECT_EQ(fresh.record.lines().back(), "crusade build 36 at " + std::to_string(c.x) + "," + std::to_string(c.y) +
                                               " on huntzone1 refused: " + c.reason);
    EXPECT_TRUE(player.crusade.built.empty());
  }
}

TEST_F(CrusadeBuild, BuildsOffTheMapEdgeOrPastTheLimitAreRefused) {
  conn = alba_in_map(2, 62);
  conn.sheet.town = "vuzariv";
  take_duty(kConstructor);
  // Both tiles are close to the player at 2,62: -1,62 is three off and 2,64 is two off. Distance
  // cannot be the cause, so the map's edge is, and it is reported with the same words.
  for (const auto& tile : {std::pair{-1, 62}, std::pair{2, 64}}) {
    EXPECT_TRUE(send(build(tile.first, tile.second, 36)).messages.empty());
    EXPECT_NE(last_line().find("refused: out of reach"), std::string::npos) << last_line();
  }
  // One structure a tile: the limit is reached on tiles around the player.
  std::size_t built = 0;
  // Rows 53 to 61 and columns 1 to 12 give 108 tiles, 107 without the one skipped, all within ten
  // of 2,62 and none the player's own. The limit has to fit in these tiles or the count check
  // after the loops fails. Kind 38 is used because it may stand side by side, unlike towers.
  for (int y = 53; y <= 61 && built < dw::kMaxBuiltStructures; ++y) {
    for (int x = 1; x <= 12 && built < dw::kMaxBuiltStructures; ++x) {
      // Kept free for the build after the loops. On an occupied tile that build could be refused
      // for the tile instead of the limit.
      if (x == 3 && y == 60) continue;
      ASSERT_FALSE(send(build(x, y, 38)).messages.empty()) << x << "," << y;
      ++built;
    }
  }
  ASSERT_EQ(built, dw::kMaxBuiltStructures);
  EXPECT_TRUE(send(build(3, 60, 38)).messages.empty());
  EXPECT_EQ(last_line(), "crusade build 38 at 3,60 on huntzone1 refused: enough built");
  EXPECT_EQ(conn.crusade.built.size(), dw::kMaxBuiltStructures);
}

// What a turn in place names around the player, as the client decodes it.
std::vector<SeenObject> named_around(dw::GameService& service, dw::GameConnection& conn, std::uint64_t now) {
  // Command 0 with the player's own tile keeps him in place, and the confirm that answers it
  // carries the view block. A missing confirm adds a failure before the empty result is returned,
  // so a caller that expects no objects cannot pass by accident.
  MotionMessage turn{};
  make_motion_message(turn, 0, static_cast<std::int16_t>(conn.tile_x), static_cast<std::int16_t>(conn.tile_y), 3, 0, 0,
                      0, 5);
  const dw::Reply reply = service.handle(conn, Bytes(turn.begin(), turn.end()), now);
  RecordingSink sink;
  if (reply.messages.size() != 1 || type_of(reply.messages[0]) != dw::kMotionConfirm) {
    ADD_FAILURE() << "no confirm";
    return {};
  }
  const Bytes& m = reply.messages[0];
  // The decoder looks up NPC types in this table, indexed by type number. Just the structure kinds
  // are filled in; the other entries stay zeroed.
  std::array<NpcType, net::kNpcTypeCount> npc_types{};
  for (const dw::DemoStructureKind& kind : dw::kDemoStructureKinds) {
    npc_types[static_cast<std::size_t>(kind.npc_type)] = NpcType{kind.npc_type, kind.table_name, 1, 0, 0};
  }
  // The confirm holds the view's position at offsets 6 and 8 and the block from 21 to the end.
  // Requiring a complete decode means a malformed block fails here instead of yielding a shorter
  // object list.
  EXPECT_EQ(net::decode_view_block(i16_at(m, 6), i16_at(m, 8), m.data() + 21, m.size() - 21, npc_types.data(), sink),
            net::ViewBlockResult::kComplete);
  return sink.objects;
}

TEST_F(CrusadeBuild, AnAcceptedBuildStandsOnItsTileAsAnNpcOfItsKind) {
  take_duty(kConstructor);
  const struct {
    std::int32_t kind;
    int x, y;
    const char* name;
  } cases[] = {{36, 22, 20, "AGT"}, {37, 26, 26, "CGT"}, {38, 20, 22, "MC"}, {39, 17, 18, "DT"}};
  // Object ids follow the build order, so the index of a case is also its id's distance from the
  // first: the third build, kind 38, gets the first id plus 2. All builds share one connection,
  // and reordering the table changes the ids.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.kind);
    const dw::Reply reply = send(build(c.x, c.y, c.kind));
    ASSERT_FALSE(reply.messages.empty());
    const Bytes& shown = reply.messages.back();
    ASSERT_EQ(id_of(shown), dw::kObjectEventId);
    ASSERT_EQ(shown.size(), 42u) << "the NPC form read whole";
    EXPECT_EQ(type_of(shown), dw::kObjectEventMove);
    EXPECT_EQ(net::get_u16(shown.data() + 6), dw::kFirstStructureObjectId + i);
    EXPECT_EQ(i16_at(shown, 8), c.x);
    EXPECT_EQ(i16_at(shown, 10), c.y);
    EXPECT_EQ(net::get_u16(shown.data() + 12), c.kind) << "the NPC type whose owner type is the structure's";
    EXPECT_EQ(field(shown, 15, 5), c.name);
  }
  // Named again in every view block, so it stays while the player moves.
  const std::vector<SeenObject> seen = named_around(world.service, conn, 2500);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto found = std::find_if(seen.begin(), seen.end(), [&](const SeenObject& o) {
      return o.object.object_id == dw::kFirstStructureObjectId + i;
    });
    ASSERT_NE(found, seen.end()) << cases[i].kind;
    EXPECT_EQ(found->x, cases[i].x);
    EXPECT_EQ(found->y, cases[i].y);
    EXPECT_EQ(found->object.npc_type, cases[i].kind);
    EXPECT_EQ(found->object.sprite_type, cases[i].kind);
  }
  // The structure's tile is taken for walking too.
  conn.tile_x = 21;
  MotionMessage step{};
  // The player was put on 21,20 directly, and the step in direction 3 leads one tile along x to
  // 22,20, where the first structure stands. The server refuses it with the reason "occupied".
  make_motion_message(step, 1, 21, 20, 3, 0, 0, 0, 6);
  const dw::Reply refused = send(Bytes(step.begin(), step.end()));
  ASSERT_EQ(refused.messages.size(), 1u);
  EXPECT_EQ(type_of(refused.messages[0]), dw::kMotionReject);
  EXPECT_EQ(last_line(), "walk-refused 22 20 occupied");
}

TEST_F(CrusadeBuild, ATakenTileOrATowerTooNearAnotherIsRefused) {
  take_duty(kConstructor);
  world.map.set_blocked(25, 15, true);
  conn.npcs.push_back({dw::kFirstDemoNpcId, 0, {18, 18}});
  ASSERT_FALSE(send(build(22, 20, 36)).messages.empty());
  // Run in order on one connection, with a tower already at 22,20. The spacing rule covers both
  // tower kinds: 24,22 is two off on each axis and refused, 25,23 is three off and accepted. The
  // accepted cases come last, so what they add cannot cause the earlier refusals.
  const struct {
    std::int32_t kind;
    int x, y;
    const char* refusal;  // null: accepted
  } cases[] = {
      {38, 22, 20, "something is in the way"},     // the tower
      {36, 20, 20, "something is in the way"},     // the player
      {38, 18, 18, "something is in the way"},     // an NPC
      {38, 25, 15, "something is in the way"},     // the map's obstacle
      {37, 24, 22, "too close to another tower"},  // two tiles off on both axes
      {36, 20, 18, "too close to another tower"},
      {38, 23, 20, nullptr},                       // a collector may stand beside a tower
      {37, 25, 23, nullptr},                       // three tiles off
  };
  // Starts at 1 for the tower built above and grows with each accepted case, ending at 3. Checking
  // it every time shows that a refusal leaves the list as it was.
  std::size_t built = conn.crusade.built.size();
  for (const auto& c : cases) {
    const std::string what =
        "crusade build " + std::to_string(c.kind) + " at " + std::to_string(c.x) + "," + std::to_string(c.y) + " on huntzone1";
    SCOPED_TRACE(what);
    const dw::Reply reply = send(build(c.x, c.y, c.kind));
    if (c.refusal == nullptr) {
      EXPECT_FALSE(reply.messages.empty());
      EXPECT_EQ(last_line(), what);
      ++built;
    } else {
      EXPECT_TRUE(reply.messages.empty()) << "answered without a second structure";
      EXPECT_EQ(last_line(), what + " refused: " + c.refusal);
    }
    EXPECT_EQ(conn.crusade.built.size(), built);
  }
}

TEST_F(CrusadeBuild, TheWarsEndTakesItsStructuresAway) {
  take_duty(kConstructor);
  ASSERT_FALSE(send(build(22, 20, 36)).messages.empty());
  ASSERT_FALSE(send(build(20, 23, 38)).messages.empty());
  const dw::Reply ended = chat("/dev crusade end");
  ASSERT_EQ(ended.messages.size(), 3u);
  // One event per structure in build order, ahead of the 2964 notice. Each keeps the object's id
  // but gives a negative tile, which moves it out of sight on the client.
  for (std::size_t i = 0; i < 2; ++i) {
    const Bytes& gone = ended.messages[i];
    ASSERT_EQ(id_of(gone), dw::kObjectEventId);
    ASSERT_EQ(gone.size(), 42u);
    EXPECT_EQ(net::get_u16(gone.data() + 6), dw::kFirstStructureObjectId + i);
    EXPECT_LT(i16_at(gone, 8), 0) << "outside every object window";
    EXPECT_LT(i16_at(gone, 10), 0);
  }
  EXPECT_EQ(type_of(ended.messages[2]), 2964);
  EXPECT_TRUE(conn.crusade.built.empty());
  EXPECT_TRUE(named_around(world.service, conn, 2500).empty()) << "no view block names them";

  // The next war starts on clear ground: the tile takes a structure again.
  take_duty(kConstructor);
  EXPECT_EQ(listed(send(map_info(dw::kDemoMapKey)), dw::kDemoMapKey).size(), dw::demo_home_structures().size());
  const dw::Reply again = send(build(22, 20, 36));
  ASSERT_FALSE(again.messages.empty());
  // Ids start over with the new war, so the first build gets the same id as the first build of the
  // war before.
  EXPECT_EQ(net::get_u16(again.messages.back().data() + 6), dw::kFirstStructureObjectId);
}

// Builds and recruits share one command number, and the kind tells them apart: 36 to 39 are built
// in the tests above, while 43 is recorded as a recruit and adds no structure.
TEST_F(CrusadeBuild, RecruitsStillTakeTheSameCommand) {
  take_duty(kCommander);
  EXPECT_TRUE(send(build(20, 20, 43)).messages.empty());
  EXPECT_EQ(last_line(), "crusade recruit 43 x1 faction 0");
  EXPECT_TRUE(conn.crusade.built.empty());
}

TEST_F(CrusadeBuild, TheDemoMapListsBothCitiesGeneratorsDuringAWar) {
  EXPECT_TRUE(send(map_info(dw::kDemoMapKey)).messages.empty()) << "no war";
  start_war();
  const dw::Reply reply = send(map_info(dw::kDemoMapKey));
  const std::vector<dw::BattlefieldStructure> list = listed(reply, dw::kDemoMapKey);
  // Division rounded up: with 10 entries to a chunk, 23 would give (23 + 9) / 10 = 3 chunks, and
  // exactly 20 would give 2, with no empty chunk at the end.
  EXPECT_EQ(reply.messages.size(), (list.size() + dw::kStructuresPerChunk - 1) / dw::kStructuresPerChunk);
  for (const std::uint8_t side : {1, 2}) {
    for (const std::uint8_t kind : {40, 41}) {
      EXPECT_EQ(std::count_if(list.begin(), list.end(),
                              [&](const dw::BattlefieldStructure& s) { return s.kind == kind && s.side == side; }),
                1)
          << "kind " << int(kind) << " of side " << int(side);
    }
  }
  EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const dw::BattlefieldStructure& s) { return s.kind == 42; }), 2);
  EXPECT_GE(std::count_if(list.begin(), list.end(), [](const dw::BattlefieldStructure& s) { return s.kind <= 37; }), 2)
      << "a few towers";
  // Near the start, where the guide map opens.
  for (const dw::BattlefieldStructure& s : list) {
    EXPECT_LE(std::abs(s.x - dw::kDemoMapSize / 2), 12) << s.x;
    EXPECT_LE(std::abs(s.y - dw::kDemoMapSize / 2), 12) << s.y;
  }
  EXPECT_EQ(last_line(), "crusade map info huntzone1 3 -> " + std::to_string(list.size()) + " structures");
}

TEST_F(CrusadeBuild, TheDevSpotMarksTheBuildSpotBesideThePlayer) {
  EXPECT_TRUE(chat("/dev crusade spot").messages.empty());
  EXPECT_EQ(last_line(), "crusade build spot refused: no war");
  start_war();
  const dw::Reply reply = chat("/dev crusade spot");
  // Three messages because the player had no duty: the mark, the 2964 notice with the
  // constructor's duty, and 2975. The next test has a duty already and gets the mark alone.
  ASSERT_EQ(reply.messages.size(), 3u);
  const Bytes& spot = reply.messages[0];
  EXPECT_EQ(type_of(spot), 3168);
  // The tile ends at offset 10 and the map name takes 11 bytes, which makes 21.
  ASSERT_EQ(spot.size(), 21u);
  EXPECT_EQ(i16_at(spot, 6), 20 + dw::kDevSpotOffset);
  EXPECT_EQ(i16_at(spot, 8), 20);
  EXPECT_EQ(field(spot, 10, 11), dw::kDemoMapKey);
  const Bytes& duty = reply.messages[1];
  EXPECT_EQ(type_of(duty), 2964);
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(duty.data() + 6)), 1) << "running";
  EXPECT_EQ(static_cast<std::int32_t>(net::get_u32(duty.data() + 10)), kConstructor);
  EXPECT_EQ(type_of(reply.messages[2]), 2975);
  EXPECT_EQ(conn.crusade.duty, kConstructor);
  EXPECT_EQ(last_line(), "crusade build spot 23,20 on huntzone1, duty constructor");
  // The spot is reachable for a build.
  EXPECT_FALSE(send(build(conn.crusade.build_spot_x, conn.crusade.build_spot_y, 38)).messages.empty());
}

TEST_F(CrusadeBuild, TheDevSpotKeepsADutyTakenAndStaysOnTheMap) {
  conn = alba_in_map(63, 5);
  conn.sheet.town = "vuzariv";
  take_duty(kCommander);
  const dw::Reply reply = chat("/dev crusade spot");
  ASSERT_EQ(reply.messages.size(), 1u);
  EXPECT_EQ(type_of(reply.messages[0]), 3168);
  // The offset is three, so the spot would lie at 66. It is held at 63, the last column, which
  // here is the player's own column.
  EXPECT_EQ(i16_at(reply.messages[0], 6), 63) << "kept inside the map";
  EXPECT_EQ(conn.crusade.duty, kCommander);
  // "/dev crusade" itself still leaves a running war alone.
  EXPECT_TRUE(chat("/dev crusade").messages.empty());
}

}  // namespace
