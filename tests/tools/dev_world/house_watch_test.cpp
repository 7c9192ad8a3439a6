// Where the house watch stands: behind and before the house nearest the
// arrival, on free open tiles as near its middle as there are.
#include "tools/dev_world/house_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;

// An open field with houses whose tiles are blocked, as the map file has them.
dw::DemoMap field_with(const std::vector<dw::MapHouse>& houses) {
  dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  for (const dw::MapHouse& h : houses) {
    const dw::BuildingFootprint fp = dw::building_footprint(h.frame);
    for (int y = h.y - fp.depth; y <= h.y; ++y) {
      for (int x = h.x - fp.left; x <= h.x + fp.right; ++x) map.set_blocked(x, y, true);
    }
    map.add_house(h);
  }
  return map;
}

TEST(HouseWatch, StandsBehindAndBeforeTheNearestHouseByItsMiddle) {
  constexpr dw::MapHouse kHouse{20, 20, 0};  // tiles 19..21 x 19..20
  constexpr dw::MapHouse kHut{40, 20, 1};    // tiles 40..41 x 19..20
  constexpr dw::MapHouse kNearHut{39, 20, 1};  // as far east of (30, 20) as the house is west
  struct Case {
    const char* what;
    std::vector<dw::MapHouse> houses;
    dw::Tile arrival;
    std::vector<dw::Tile> taken;
    std::vector<dw::Tile> blocked;
    std::optional<dw::Tile> lookout;  // none: no watch
    dw::Tile sentry;
  };
  const std::vector<Case> cases = {
      {"a house south of the arrival", {kHouse}, {20, 25}, {}, {}, dw::Tile{20, 18}, {20, 21}},
      {"a hut: the left of its two columns", {kHut}, {44, 22}, {}, {}, dw::Tile{40, 18}, {40, 21}},
      {"the nearer of two", {kHouse, kHut}, {37, 23}, {}, {}, dw::Tile{40, 18}, {40, 21}},
      {"the first of two as near", {kHouse, kNearHut}, {30, 20}, {}, {}, dw::Tile{20, 18}, {20, 21}},
      {"an NPC behind the middle", {kHouse}, {20, 25}, {{20, 18}}, {}, dw::Tile{19, 18}, {20, 21}},
      {"the player before the door", {kHouse}, {20, 21}, {}, {}, dw::Tile{20, 18}, {19, 21}},
      {"a tree behind the middle and the left", {kHouse}, {20, 25}, {}, {{20, 18}, {19, 18}}, dw::Tile{21, 18},
       {20, 21}},
      {"no room behind", {kHouse}, {20, 25}, {}, {{19, 18}, {20, 18}, {21, 18}}, std::nullopt, {}},
      {"no room before", {kHouse}, {20, 25}, {{19, 21}, {20, 21}, {21, 21}}, {}, std::nullopt, {}},
      {"no house", {}, {20, 25}, {}, {}, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dw::DemoMap map = field_with(c.houses);
    for (const dw::Tile& t : c.blocked) map.set_blocked(t.x, t.y, true);
    std::vector<dw::NpcPlace> taken;
    for (const dw::Tile& t : c.taken) taken.push_back({dw::kFirstDemoNpcId, 0, t});
    const std::optional<dw::HouseWatch> watch = dw::place_house_watch(map, c.arrival, taken);
    ASSERT_EQ(watch.has_value(), c.lookout.has_value());
    if (!watch) continue;
    EXPECT_EQ(watch->lookout.tile, *c.lookout);
    EXPECT_EQ(watch->sentry.tile, c.sentry);
    EXPECT_EQ(watch->lookout.kind, dw::kLookoutKind);
    EXPECT_EQ(watch->sentry.kind, dw::kSentryKind);
    EXPECT_EQ(watch->lookout.object_id, dw::kFirstDemoNpcId + dw::kLookoutKind);
    EXPECT_EQ(watch->sentry.object_id, dw::kFirstDemoNpcId + dw::kSentryKind);
  }
}

// The Slime lurks on the lookout's row, on the free tile next nearest the
// middle; a row with room for the lookout alone has none.
TEST(HouseWatch, ASlimeLurksBesideTheLookoutWhereThereIsRoom) {
  constexpr dw::MapHouse kHouse{20, 20, 0};  // tiles 19..21 x 19..20
  struct Case {
    const char* what;
    std::vector<dw::Tile> blocked;
    std::optional<dw::Tile> lurker;
  };
  const std::vector<Case> cases = {
      {"room on the row", {}, dw::Tile{19, 18}},
      {"the left blocked", {{19, 18}}, dw::Tile{21, 18}},
      {"room for the lookout alone", {{19, 18}, {21, 18}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dw::DemoMap map = field_with({kHouse});
    for (const dw::Tile& t : c.blocked) map.set_blocked(t.x, t.y, true);
    const std::optional<dw::HouseWatch> watch = dw::place_house_watch(map, {20, 25}, {});
    ASSERT_TRUE(watch.has_value());
    EXPECT_EQ(watch->lookout.tile, (dw::Tile{20, 18}));
    ASSERT_EQ(watch->lurker.has_value(), c.lurker.has_value());
    if (!watch->lurker) continue;
    EXPECT_EQ(watch->lurker->tile, *c.lurker);
    EXPECT_EQ(watch->lurker->kind, 0u) << "a Slime";
    EXPECT_EQ(watch->lurker->object_id, dw::kLurkerObjectId);
    EXPECT_STREQ(dw::kDemoNpcKinds[watch->lurker->kind].table_name, "Slime");
  }
}

TEST(HouseWatch, ItsKindsAreNamedAndNeverPlacedAroundThePlayer) {
  ASSERT_LT(dw::kLookoutKind, dw::kDemoNpcKinds.size());
  ASSERT_LT(dw::kSentryKind, dw::kDemoNpcKinds.size());
  EXPECT_STREQ(dw::kDemoNpcKinds[dw::kLookoutKind].table_name, "Lookout");
  EXPECT_STREQ(dw::kDemoNpcKinds[dw::kSentryKind].table_name, "Sentry");
  EXPECT_GE(dw::kLookoutKind, dw::kNpcKindsAroundPlayer);
  EXPECT_GE(dw::kSentryKind, dw::kNpcKindsAroundPlayer);
  for (const dw::NpcPlace& npc : dw::place_npcs(dw::DemoMap::open_field(64, 64), {30, 30})) {
    EXPECT_LT(npc.kind, dw::kNpcKindsAroundPlayer);
  }
}

}  // namespace
