// The game server's map: read through the client's map reader, so it agrees
// with the generator (and the client) on every blocked tile, and refuses a
// world without a usable map.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/amd_writer.h"
#include "tests/support/temp_dir.h"
#include <fstream>

#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/demo_buildings.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace dw = qm::dev_world;
using qm::test::AmdRecord;

// Generator and reader are compared through the same seed: one side computes each tile from it,
// the other only reads the written file. A wrong row order or a shifted record would therefore
// show up as a mismatch at some tile.
TEST(DemoMap, AgreesWithTheGeneratedWorldOnEveryTile) {
  qm::test::TempDir dir;
  const std::uint32_t seed = 23;
  dw::generate_demo_world(dir.path(), seed);
  const dw::DemoMap map = dw::DemoMap::load(dir.path());
  ASSERT_EQ(map.width(), dw::kDemoMapSize);
  ASSERT_EQ(map.height(), dw::kDemoMapSize);
  int blocked_inside = 0;
  for (int y = 0; y < map.height(); ++y) {
    for (int x = 0; x < map.width(); ++x) {
      const bool blocked = dw::demo_tile_blocked(x, y, seed);
      ASSERT_EQ(map.walkable(x, y), !blocked) << "tile " << x << "," << y;
      // The outer ring is left out of the count, since a map blocked only along its edge would say
      // nothing about obstacles inside.
      const bool border = x == 0 || y == 0 || x == map.width() - 1 || y == map.height() - 1;
      if (blocked && !border) ++blocked_inside;
    }
  }
  EXPECT_GT(blocked_inside, 0) << "the seed's inner obstacles are read too";
}

TEST(DemoMap, ReadsTheHousesTheGeneratorAnchors) {
  qm::test::TempDir dir;
  const std::uint32_t seed = 23;
  dw::generate_demo_world(dir.path(), seed);
  std::vector<dw::MapHouse> anchored;
  // Rows outside, columns inside: the vectors are compared element by element, so the houses must
  // be collected in the same order in which the map lists them.
  for (int y = 0; y < dw::kDemoMapSize; ++y) {
    for (int x = 0; x < dw::kDemoMapSize; ++x) {
      const dw::DemoObject object = dw::demo_tile_object(x, y, seed);
      if (object.sprite == dw::demo_building_sprite()) anchored.push_back({x, y, object.frame});
    }
  }
  // Without a house in this seed the comparison and the footprint loop below could pass without
  // checking anything.
  ASSERT_FALSE(anchored.empty());
  const dw::DemoMap map = dw::DemoMap::load(dir.path());
  EXPECT_EQ(map.houses(), anchored);
  for (const dw::MapHouse& h : map.houses()) {
    const dw::BuildingFootprint fp = dw::building_footprint(h.frame);
    // The anchor lies on the footprint's last row, and the house reaches up and to both sides from
    // it. With depth 2, left 1 and right 1, an anchor at (10, 10) would cover x 9 to 11 and y 8 to
    // 10. Every one of those tiles must be blocked, not just the anchor.
    for (int y = h.y - fp.depth; y <= h.y; ++y) {
      for (int x = h.x - fp.left; x <= h.x + fp.right; ++x) EXPECT_FALSE(map.walkable(x, y)) << x << "," << y;
    }
  }
  // A tree is no house.
  qm::test::write_amd(dir.path() / dw::kDemoMapPath, "MAPSIZEX = 2 MAPSIZEY = 1",
                      {AmdRecord{.object_sprite = dw::demo_obstacle_sprite(), .flags = 0x80},
                       AmdRecord{.object_sprite = dw::demo_building_sprite(), .object_frame = 1, .flags = 0x80}});
  // Both records are blocked and both carry an object, so only the sprite tells them apart. The
  // house is the second record of a one-row map, hence x 1, y 0, frame 1.
  EXPECT_EQ(dw::DemoMap::load(dir.path()).houses(), (std::vector<dw::MapHouse>{{1, 0, 1}}));
}

// The hill of the 3D copy comes from the file the generator writes beside
// the map, which the server reads since it has no seed; a missing, garbled
// or off-map line is no hill.
TEST(DemoMap, ReadsTheHillTopTheGeneratorWrites) {
  qm::test::TempDir dir;
  const std::uint32_t seed = 23;
  dw::generate_demo_world(dir.path(), seed);
  const dw::Tile top = dw::demo_3d_layout(seed).hill_top;
  const std::optional<dw::MapHillTop> read = dw::DemoMap::load(dir.path()).hill_top();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (dw::MapHillTop{top.x, top.y}));
  EXPECT_GT(dw::demo_3d_ground_height(dw::demo_3d_layout(seed), top.x, top.y), 2.0f) << "the top is high";

  // The cases are no number, one number, a word in place of x, a negative x, an x past the map and
  // a y past the map. Each leaves the hill unset while the map itself still loads.
  for (const char* text : {"", "14", "x 14", "-1 5", "64 5", "5 9999"}) {
    SCOPED_TRACE(text);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. Opening it also truncates the file, so no earlier case remains in it.
    std::ofstream(dir.path() / dw::kDemo3dHillPath) << text;
    EXPECT_FALSE(dw::DemoMap::load(dir.path()).hill_top().has_value());
  }
  std::filesystem::remove(dir.path() / dw::kDemo3dHillPath);
  // Unlike the map file, the hill file is optional: when it is gone, the load succeeds without a
  // hill instead of throwing.
  EXPECT_FALSE(dw::DemoMap::load(dir.path()).hill_top().has_value());
}

// The quarry's middle likewise, for the quarry trip.
TEST(DemoMap, ReadsTheQuarryTheGeneratorWrites) {
  qm::test::TempDir dir;
  const std::uint32_t seed = 23;
  dw::generate_demo_world(dir.path(), seed);
  const std::optional<dw::Tile> middle = dw::demo_3d_layout(seed).quarry;
  // The layout's quarry is optional, so this must hold for the seed before the value is
  // dereferenced below.
  ASSERT_TRUE(middle.has_value());
  const std::optional<dw::MapHillTop> read = dw::DemoMap::load(dir.path()).quarry();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, (dw::MapHillTop{middle->x, middle->y}));
  for (const char* text : {"", "x 14", "64 5"}) {
    SCOPED_TRACE(text);
    std::ofstream(dir.path() / dw::kDemo3dQuarryPath) << text;
    EXPECT_FALSE(dw::DemoMap::load(dir.path()).quarry().has_value());
  }
}

TEST(DemoMap, ReadsTheBlockedBitOfEachRecordInRowOrder) {
  qm::test::TempDir dir;
  // 3 x 2: the blocked bit alone decides; the teleport bit does not block.
  qm::test::write_amd(dir.path() / dw::kDemoMapPath, "MAPSIZEX = 3 MAPSIZEY = 2",
                      {AmdRecord{.flags = 0x80}, AmdRecord{.flags = 0x40}, AmdRecord{},
                       AmdRecord{}, AmdRecord{.flags = 0xC0}, AmdRecord{.flags = 0x7F}});
  const dw::DemoMap map = dw::DemoMap::load(dir.path());
  ASSERT_EQ(map.width(), 3);
  ASSERT_EQ(map.height(), 2);
  EXPECT_FALSE(map.walkable(0, 0));
  EXPECT_TRUE(map.walkable(1, 0));
  EXPECT_TRUE(map.walkable(2, 0));
  EXPECT_TRUE(map.walkable(0, 1));
  // Records run along x first, so tile (1, 1) of a map 3 wide is record 1 x 3 + 1 = 4, the one
  // with 0xC0: both bits set, and blocked because of 0x80.
  EXPECT_FALSE(map.walkable(1, 1));
  // 0x7F sets every bit except the blocked one, so no other flag may close a tile.
  EXPECT_TRUE(map.walkable(2, 1));
}

TEST(DemoMap, AWorldWithoutAUsableMapIsRefusedWithAClearError) {
  struct Case {
    const char* name;
    bool write;
    std::string bytes;
  };
  // Only the first case leaves the file out; the second writes it with no bytes. The last three
  // have a header but no records, and fail on the sizes it gives or lacks.
  const std::vector<Case> cases = {
      {"missing", false, {}},
      {"empty file", true, {}},
      {"no sizes in the header", true, qm::test::amd_file("NAME = demo", {})},
      {"zero width", true, qm::test::amd_file("MAPSIZEX = 0 MAPSIZEY = 4", {})},
      {"larger than any map", true, qm::test::amd_file("MAPSIZEX = 800 MAPSIZEY = 4", {})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qm::test::TempDir dir;
    if (c.write) qm::test::write_amd_bytes(dir.path() / dw::kDemoMapPath, c.bytes);
    try {
      (void)dw::DemoMap::load(dir.path());
      ADD_FAILURE() << "loaded";
    } catch (const std::runtime_error& error) {
      const std::string text = error.what();
      // The message must name the map file, so that whoever starts the server can tell which file
      // to look at. An exception of another type would escape the catch and fail the test.
      EXPECT_NE(text.find("huntzone1.amd"), std::string::npos) << text;
    }
  }
}

TEST(DemoMap, QueriesOutsideTheMapAreNeverWalkable) {
  dw::DemoMap map = dw::DemoMap::open_field(4, 3);
  EXPECT_TRUE(map.walkable(0, 0));
  EXPECT_TRUE(map.walkable(3, 2));
  // The first four points lie one step outside each edge of the 4 x 3 field, whose last tile is
  // (3, 2). In a grid stored row by row, an unchecked (4, 0) would land on (0, 1), so x and y each
  // need their own bounds check.
  for (const auto& [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {-32768, 5}}) {
    EXPECT_FALSE(map.inside(x, y)) << x << "," << y;
    EXPECT_FALSE(map.walkable(x, y)) << x << "," << y;
    map.set_blocked(x, y, true);  // ignored, not written past the grid
  }
  map.set_blocked(2, 1, true);
  EXPECT_FALSE(map.walkable(2, 1));
  map.set_blocked(2, 1, false);
  EXPECT_TRUE(map.walkable(2, 1));

  // A field with no width has no tiles at all, so even (0, 0) is outside.
  const dw::DemoMap none = dw::DemoMap::open_field(0, 5);
  EXPECT_EQ(none.width(), 0);
  EXPECT_FALSE(none.walkable(0, 0));
}

}  // namespace
