// Where the demo world puts things: the player's start when the account's
// tile cannot be stood on, and the NPCs around the player; the marks the
// client's decoder reads the quest officer from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/net/guide_decoders.h"
#include "tools/dev_world/officer_marker.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_view.h"

namespace {

namespace dw = qm::dev_world;

int distance(dw::Tile a, dw::Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

TEST(WorldView, AStartThatCannotBeStoodOnMovesToTheNearestOpenTile) {
  dw::DemoMap map = dw::DemoMap::open_field(10, 10);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) map.set_blocked(x, y, x < 5);
  }
  struct Case {
    const char* what;
    dw::Tile wanted;
    dw::Tile expected;
  };
  const std::vector<Case> cases = {
      {"an open tile stays", {7, 3}, {7, 3}},
      {"a blocked tile next to the open half", {4, 3}, {5, 3}},
      {"a tile far off the map", {900, -900}, {9, 0}},
      {"a tile left of the map", {-3, 5}, {5, 5}},
      {"a blocked corner", {0, 0}, {5, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dw::Tile found{-1, -1};
    ASSERT_TRUE(dw::nearest_open_tile(map, c.wanted, found));
    EXPECT_TRUE(map.walkable(found.x, found.y));
    EXPECT_EQ(found, c.expected);
  }
  for (int x = 5; x < 10; ++x) {
    for (int y = 0; y < 10; ++y) map.set_blocked(x, y, true);
  }
  dw::Tile found;
  EXPECT_FALSE(dw::nearest_open_tile(map, {5, 5}, found)) << "a map with no open tile has no start";
  EXPECT_FALSE(dw::nearest_open_tile(dw::DemoMap::open_field(0, 0), {0, 0}, found));
}

TEST(WorldView, NpcsStandApartOnOpenTilesNearThePlayer) {
  struct Case {
    const char* what;
    int width;
    int height;
    dw::Tile player;
    std::size_t expected;
  };
  const std::vector<Case> cases = {
      {"an open field", 64, 64, {30, 30}, dw::kNpcKindsAroundPlayer},
      {"a corner of the map", 64, 64, {0, 0}, dw::kNpcKindsAroundPlayer},
      // Names in one row keep four tiles apart: two fit in the inner rings
      // and the guard finds no room.
      {"a corridor one tile wide", 20, 1, {10, 0}, 2},
      {"a short corridor", 5, 1, {2, 0}, 2},
      {"no room at all", 3, 3, {1, 1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const dw::DemoMap map = dw::DemoMap::open_field(c.width, c.height);
    const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, c.player);
    ASSERT_EQ(npcs.size(), c.expected);
    for (std::size_t i = 0; i < npcs.size(); ++i) {
      EXPECT_EQ(npcs[i].kind, i) << "one of each kind, in order";
      EXPECT_EQ(npcs[i].object_id, dw::kFirstDemoNpcId + i);
      EXPECT_TRUE(map.walkable(npcs[i].tile.x, npcs[i].tile.y));
      EXPECT_GE(distance(npcs[i].tile, c.player), 2) << "the player keeps room to step";
      EXPECT_LE(distance(npcs[i].tile, c.player), i < 3 ? 4 : 8) << "the blacksmith and officer a ring out";
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_GE(distance(npcs[i].tile, npcs[j].tile), 2);
        if (npcs[i].tile.y == npcs[j].tile.y) {
          EXPECT_GE(std::abs(npcs[i].tile.x - npcs[j].tile.x), 4) << "names in one row run together";
        }
      }
    }
    EXPECT_EQ(dw::place_npcs(map, c.player).size(), npcs.size()) << "the same places every time";
  }
}

TEST(WorldView, NpcsNeverStandWhereTheRowBelowHidesThem) {
  // A hedge of trees two rows above the player: the tiles just above it are
  // open but drawn over.
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  for (int x = 0; x < 64; ++x) map.set_blocked(x, 28, true);
  const std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, {30, 30});
  ASSERT_EQ(npcs.size(), dw::kNpcKindsAroundPlayer);
  for (const dw::NpcPlace& npc : npcs) EXPECT_NE(npc.tile.y, 27) << "kind " << npc.kind;
}

TEST(WorldView, BodyModelsFollowTheCharacterList) {
  EXPECT_EQ(dw::player_type_of(1, 1), 1);
  EXPECT_EQ(dw::player_type_of(1, 3), 3);
  EXPECT_EQ(dw::player_type_of(2, 1), 4);
  EXPECT_EQ(dw::player_type_of(2, 3), 6);
  EXPECT_EQ(dw::player_type_of(2, 0), 4) << "an appearance out of range takes the first model";
  EXPECT_EQ(dw::player_type_of(1, 9), 1);
}

// Only the quest officer is marked, on his tile, by his NPC type negated
// (how quest officers are told from other marks); an empty list clears the
// client's marks.
TEST(WorldView, TheMarkListNamesOnlyTheQuestOfficerAsTheClientReadsIt) {
  const auto kind_of = [](const char* name) {
    for (std::size_t k = 0; k < dw::kDemoNpcKinds.size(); ++k) {
      if (std::string(dw::kDemoNpcKinds[k].table_name) == name) return k;
    }
    return dw::kDemoNpcKinds.size();
  };
  const std::size_t officer = kind_of("Quest Officer");
  ASSERT_LT(officer, dw::kDemoNpcKinds.size());
  const std::vector<dw::NpcPlace> npcs = {
      {7001, kind_of("Shopkeeper"), {30, 31}}, {7002, officer, {36, 29}}, {7003, kind_of("Guard"), {28, 35}}};
  const qm::shared::net::NpcTypeTable types{};
  std::vector<NpcMarker> marks = {{1, 2, 3}};
  const dw::Bytes message = dw::npc_marks_bytes(npcs);
  ASSERT_TRUE(qm::shared::net::decode_npc_markers(message.data(), message.size(), types, marks));
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].x, 36);
  EXPECT_EQ(marks[0].y, 29);
  // The mark names the table entry the minimap draws as an officer badge.
  EXPECT_EQ(marks[0].npc_type, -dw::kOfficerMarkNpcType);

  const dw::Bytes none = dw::npc_marks_bytes({});
  ASSERT_TRUE(qm::shared::net::decode_npc_markers(none.data(), none.size(), types, marks));
  EXPECT_TRUE(marks.empty());
}

}  // namespace
