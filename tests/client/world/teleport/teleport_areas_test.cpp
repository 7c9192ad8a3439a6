// The teleport areas around the view: the window, the 8-connected flood fill,
// the split into blocks, covered areas, the labels and the same-frame reuse.
#include "client/world/teleport/teleport_areas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/effects/world_fx/portal_fx.h"
#include "client/effects/lighting/view_ground.h"
#include "client/render/screen_layout.h"
#include "client/render/view_projection.h"
#include "client/world/map/map_data.h"
#include "client/world/teleport/teleport_destinations.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/temp_dir.h"

namespace {

namespace tl = qm::client::teleport_labels;
using TileSet = std::set<std::pair<int, int>>;

// One row for set_table(). The key must be a zero-terminated string, since its length is taken
// with strlen.
struct Destination {
  std::int16_t x;
  std::int16_t y;
  const char* key;
};

// Fixture with a 200 x 200 map and the camera at (320, 320), which puts the window's first tile at
// (2, 2). Map tiles and window cells therefore differ by 2 on both axes in the tests that leave
// the camera alone.
class TeleportAreasTest : public ::testing::Test {
 protected:
  // With the camera at (320, 320) on the 800 x 600 screen the window covers
  // tiles 2..43 across and 2..37 down.
  TeleportAreasTest() : working_(dir_.path()) {
    // The cached layout is dropped before and after each test, so that a folder looked up in one
    // test's temporary directory does not carry over into the next.
    qm::shared::data::reset_packaged_layout_cache();
    qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{};
    // The clock stands still at 50 seconds. Anything that waits for time to pass, such as looking
    // at the place-name file again, never becomes due within a test.
    tl::set_seconds_clock_source([] { return 50.0; });
    game_.map_key = "vuzariv";
    game_.map_data = std::make_unique<CMapData>(&game_);
    game_.map_data->map_size_x = 200;
    game_.map_data->map_size_y = 200;
    game_.camera.x = 320;
    game_.camera.y = 320;
  }
  ~TeleportAreasTest() override {
    qm::shared::data::reset_packaged_layout_cache();
    // The view state is global and the tilted-view test switches it on. Left on, it would change
    // the window of whichever test runs next.
    qm::shared::render::view_projection_state().view_active = false;
    qm::shared::render::view_projection_state().drawing_in_view = false;
  }

  void flag(const TileSet& tiles) {
    // Only sets flags and clears none, so tests that reuse the map have to clear the old flags
    // themselves.
    for (const auto& [x, y] : tiles) game_.map_data->tile_at(x, y)->teleport = 1;
  }
  // Both corners are included: (10, 10) to (21, 10) flags 12 tiles.
  void flag_rect(int x0, int y0, int x1, int y1) {
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) game_.map_data->tile_at(x, y)->teleport = 1;
    }
  }
  // Replaces the whole table for the current map, because reset is passed as true. With no entries
  // the table stays empty and the tile flags decide, which is why some tests call it with an empty
  // list after flagging tiles.
  void set_table(const std::vector<Destination>& entries) {
    std::vector<std::int16_t> xs, ys;
    std::vector<std::array<char, tl::kDestinationNameBytes>> names;
    for (const Destination& d : entries) {
      xs.push_back(d.x);
      ys.push_back(d.y);
      std::array<char, tl::kDestinationNameBytes> name{};
      // The buffer starts zeroed, so a shorter key is padded with zeros. A key that fills it has
      // no terminator and has to be read by its fixed size.
      std::memcpy(name.data(), d.key, std::min(std::strlen(d.key), name.size()));
      names.push_back(name);
    }
    // The name arrays lie one after another in the vector, so the cast lets them be read as rows
    // of fixed-size names.
    tl::set_destinations(game_.map_key, true, static_cast<int>(entries.size()), xs.data(), ys.data(),
                         reinterpret_cast<const char(*)[tl::kDestinationNameBytes]>(names.data()));
  }
  void write_names(const std::string& text) {
    std::filesystem::create_directories(dir_.path() / "mapdata");
    std::ofstream(dir_.path() / "mapdata" / "vuzariv.names.json", std::ios::binary) << text;
  }

  // The map tiles of each area record, in record order.
  static std::vector<TileSet> area_tiles() {
    const tl::AreaWindow& w = tl::area_window();
    std::vector<TileSet> out;
    for (const tl::TeleportArea& a : tl::areas()) {
      TileSet tiles;
      for (int i = 0; i < a.cell_count; ++i) {
        // Cells are numbered row by row within the window. With origin (2, 2) and width 42, cell
        // 341 is column 5 of row 8, which is map tile (7, 10).
        const int cell = w.cell_list[static_cast<std::size_t>(a.first_cell + i)];
        tiles.insert({w.origin_x + cell % w.width, w.origin_y + cell / w.width});
      }
      // A split area gives one set per block, not one per area, so the size of the result equals
      // the number of records.
      out.push_back(tiles);
    }
    return out;
  }
  static const tl::TeleportLabel* label_of(const std::string& text) {
    for (const tl::TeleportLabel& l : tl::labels()) {
      if (l.text == text) return &l;
    }
    return nullptr;
  }

  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  // The order of these members matters: working_ is built from dir_ and so must follow it. On
  // destruction the order reverses, and the working directory is given up before its folder is
  // deleted.
  qm::test::TempDir dir_;
  qm::test::ScopedWorkingDir working_;
  qm::test::FreshStatics statics_;
};

// ---- window and flood fill

TEST_F(TeleportAreasTest, TheWindowFollowsTheCameraWithAMarginOfEightTiles) {
  // The numbers fit edges rounded to the nearest tile and widened by 8 on each side. At 320 the
  // left edge is floor(336 / 32) = 10, less 8 gives 2. Going from camera 15 to 16 moves the top
  // edge down one tile while the bottom edge stays at 19, so the height drops from 36 to 35. The
  // right edge moves along with the left one, so the width stays 42.
  const struct {
    int camera_x, camera_y;
    int origin_x, origin_y, width, height;
  } cases[] = {
      {320, 320, 2, 2, 42, 36},
      {0, 0, -8, -8, 42, 36},
      {15, 15, -8, -8, 42, 36},   // (15 + 16) / 32 rounds down
      {16, 16, -7, -7, 42, 35},
      {-33, -33, -9, -9, 42, 36},
  };
  for (const auto& c : cases) {
    game_.camera.x = c.camera_x;
    game_.camera.y = c.camera_y;
    tl::find_areas(game_, true);
    const tl::AreaWindow& w = tl::area_window();
    EXPECT_EQ(w.origin_x, c.origin_x) << c.camera_x;
    EXPECT_EQ(w.origin_y, c.origin_y) << c.camera_y;
    EXPECT_EQ(w.width, c.width) << c.camera_x;
    EXPECT_EQ(w.height, c.height) << c.camera_y;
    // There is one cell for each tile of the window, including the margin and the tiles that lie
    // outside the map.
    EXPECT_EQ(w.cells.size(), static_cast<std::size_t>(w.width * w.height));
  }
}

TEST_F(TeleportAreasTest, AWideTiltedViewIsCutTo180TilesAroundItsMiddle) {
  auto& view = qm::shared::render::view_projection_state();
  view.view_active = true;
  view.drawing_in_view = true;
  view.suspension_count = 0;
  float asked_distance = 0.0f;
  float asked_x1 = 0.0f;
  // Replaces the projection with a fixed footprint and records what was asked of it. The recorded
  // distance and right edge also prove that the tilted path was taken, as both start at 0.
  set_project_view3d_source([&](float, float, float x1, float, float* xs, float* ys, float distance) {
    asked_distance = distance;
    asked_x1 = x1;
    // Footprint x 0..5872 gives 201 tiles; y -100..600 stays narrow.
    const float px[4] = {0.0f, 5872.0f, 5872.0f, 0.0f};
    const float py[4] = {-100.0f, -100.0f, 600.0f, 600.0f};
    for (int i = 0; i < 4; ++i) {
      xs[i] = px[i];
      ys[i] = py[i];
    }
    return true;
  });
  game_.camera.x = 0;
  game_.camera.y = 0;
  tl::find_areas(game_, true);
  const tl::AreaWindow& w = tl::area_window();
  EXPECT_EQ(asked_distance, 4000.0f);
  EXPECT_EQ(asked_x1, 800.0f);
  EXPECT_EQ(w.width, 180);
  // The full window would run from tile -8 to 192, which is 201 tiles. Cutting 21 of them takes 10
  // off the left, half rounded down, so the origin moves from -8 to 2.
  EXPECT_EQ(w.origin_x, -8 + 10);
  EXPECT_EQ(w.origin_y, -3 - 8);  // floor((-100 + 16) / 32) = -3
  // The bottom edge is floor((600 + 16) / 32) = 19. From row -11 to row 19 + 8 = 27, both
  // included, makes 39 rows, below the limit and so not cut.
  EXPECT_EQ(w.height, 19 + 11 + 9);
}

TEST_F(TeleportAreasTest, AreasAsTables) {
  const struct {
    const char* name;
    int map_width;
    TileSet flagged;
    // Expected in record order. The comparison is between vectors, so the right areas in another
    // order would fail too.
    std::vector<TileSet> areas;
  } cases[] = {
      {"nothing", 200, {}, {}},
      {"one tile", 200, {{10, 10}}, {{{10, 10}}}},
      {"corner-touching tiles form one area", 200,
       {{10, 10}, {11, 11}, {12, 12}, {11, 13}},
       {{{10, 10}, {11, 11}, {12, 12}, {11, 13}}}},
      {"a gap of one tile parts them", 200, {{10, 10}, {12, 10}}, {{{10, 10}}, {{12, 10}}}},
      {"cut by the window's right edge (43)", 200,
       {{42, 10}, {43, 10}, {44, 10}, {45, 10}},
       {{{42, 10}, {43, 10}}}},
      {"cut by the window's top edge (2)", 200, {{5, 1}, {5, 2}, {5, 3}}, {{{5, 2}, {5, 3}}}},
      {"flags beyond the map's width do not count", 31, {{30, 30}, {31, 30}}, {{{30, 30}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one map, so flags from the case before must go. The 60 x 60 corner covers
    // every tile the table uses.
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 60; ++x) game_.map_data->tile_at(x, y)->teleport = 0;
    }
    // With a width of 31 the last column is 30, so the flag at (31, 30) must be ignored although
    // the tile lies inside the window.
    game_.map_data->map_size_x = static_cast<std::int16_t>(c.map_width);
    flag(c.flagged);
    tl::find_areas(game_, true);
    EXPECT_EQ(area_tiles(), c.areas);
  }
}

TEST_F(TeleportAreasTest, ACutAreaKeepsOnlyItsCellsInTheBoxAndTheVote) {
  // The table holds a row of five touching tiles, but the window ends at column 43. Only the two
  // "bbb" tiles are inside; if the three outside voted as well, "aaa" would win 3 to 2.
  set_table({{42, 10, "bbb"}, {43, 10, "bbb"}, {44, 10, "aaa"}, {45, 10, "aaa"}, {46, 10, "aaa"}});
  tl::find_areas(game_, true);
  ASSERT_EQ(tl::areas().size(), 1u);
  const tl::TeleportArea& a = tl::areas()[0];
  EXPECT_EQ(a.cell_count, 2);
  // The box is kept in window cells, not map tiles: columns 42 and 43 less the origin 2 give 40
  // and 41, and row 10 gives 8.
  EXPECT_EQ(a.min_x, 40);
  EXPECT_EQ(a.max_x, 41);
  EXPECT_EQ(a.min_y, 8);
  EXPECT_EQ(a.max_y, 8);
  ASSERT_EQ(tl::labels().size(), 1u);
  EXPECT_EQ(tl::labels()[0].text, "bbb");
}

TEST_F(TeleportAreasTest, TheDestinationTableOverridesTheTileFlags) {
  flag({{10, 10}, {20, 20}});
  // Tile (10, 10) is flagged but not listed, so it gives no area, while (30, 30) is listed but not
  // flagged and does. The entry at (300, 300) lies outside both map and window and must be
  // skipped.
  set_table({{20, 20, "harbor"}, {30, 30, "harbor"}, {300, 300, "harbor"}});
  tl::find_areas(game_, true);
  EXPECT_EQ(area_tiles(), (std::vector<TileSet>{{{20, 20}}, {{30, 30}}}));

  // A table for another map does not apply: the flags count again.
  game_.map_key = "icebound";
  tl::find_areas(game_, true);
  EXPECT_EQ(area_tiles(), (std::vector<TileSet>{{{10, 10}}, {{20, 20}}}));
}

TEST_F(TeleportAreasTest, LargeAreasAreSplitIntoBlocksThatShareTheAreaId) {
  flag_rect(10, 10, 21, 10);  // 12 x 1: three blocks of four
  flag_rect(10, 20, 15, 25);  // 6 x 6: four blocks of nine
  flag_rect(30, 20, 34, 24);  // 5 x 5: kept whole
  set_table({});
  tl::find_areas(game_, true);
  const std::vector<TileSet> tiles = area_tiles();
  // Records follow the first tile met going row by row: the strip in row 10, then the 6 x 6 area
  // at column 10, then the 5 x 5 area at column 30.
  ASSERT_EQ(tiles.size(), 3u + 4u + 1u);
  EXPECT_EQ(tiles[0], (TileSet{{10, 10}, {11, 10}, {12, 10}, {13, 10}}));
  EXPECT_EQ(tiles[1], (TileSet{{14, 10}, {15, 10}, {16, 10}, {17, 10}}));
  EXPECT_EQ(tiles[2], (TileSet{{18, 10}, {19, 10}, {20, 10}, {21, 10}}));
  EXPECT_EQ(tiles[3], (TileSet{{10, 20}, {11, 20}, {12, 20}, {10, 21}, {11, 21}, {12, 21},
                               {10, 22}, {11, 22}, {12, 22}}));
  // Records 3 to 6 are the blocks of the 6 x 6 area, and the last of them holds its bottom right
  // corner.
  EXPECT_EQ(tiles[6].size(), 9u);
  EXPECT_TRUE(tiles[6].count({15, 25}));
  EXPECT_EQ(tiles[7].size(), 25u);

  const tl::AreaWindow& w = tl::area_window();
  // Blocks run left to right, then down. Record 4 is the second block of the area that starts at
  // record 3, so it covers columns 13 to 15 and rows 20 to 22.
  const tl::TeleportArea& block = tl::areas()[4];  // 6 x 6, top right
  EXPECT_EQ(block.min_x, 13 - w.origin_x);
  EXPECT_EQ(block.max_x, 15 - w.origin_x);
  EXPECT_EQ(block.min_y, 20 - w.origin_y);
  EXPECT_EQ(block.max_y, 22 - w.origin_y);
  // The runs of the blocks follow each other in the cell list.
  for (std::size_t i = 1; i < tl::areas().size(); ++i) {
    // With no gaps or overlaps, first_cell and cell_count are enough to cut each block out of the
    // shared list, which area_tiles() relies on.
    EXPECT_EQ(tl::areas()[i].first_cell,
              tl::areas()[i - 1].first_cell + tl::areas()[i - 1].cell_count);
  }
  // Area ids count records: the 6 x 6 area is id 3, the 5 x 5 one id 7.
  const auto cell = [&](int x, int y) {
    // The reverse of the lookup in area_tiles(). With origin (2, 2) and width 42, tile (21, 10) is
    // cell 19 + 8 * 42 = 355.
    return w.cells[static_cast<std::size_t>(x - w.origin_x + (y - w.origin_y) * w.width)];
  };
  // Tile (21, 10) belongs to record 2, the third block, yet its cell holds 0, the number of the
  // area's first record. Code that goes from a cell to a record therefore reaches the first block,
  // not the one around the tile.
  EXPECT_EQ(cell(21, 10), 0);
  EXPECT_EQ(cell(10, 20), 3);
  EXPECT_EQ(cell(34, 24), 7);
  // Tiles in no area hold -1, since 0 is a valid area id.
  EXPECT_EQ(cell(9, 10), -1);
}

TEST_F(TeleportAreasTest, AnAreaWithAPortalTileIsCoveredInEveryBlock) {
  flag_rect(10, 10, 21, 10);
  flag({{30, 30}});
  // The portal tile (21, 10) lies only in the last of the strip's three blocks. The other two must
  // be marked as covered as well, while the separate area at (30, 30) must not.
  const std::int16_t xs[] = {21};
  const std::int16_t ys[] = {10};
  const std::uint8_t kinds[] = {2};
  qm::client::portal_fx::set_map_tiles("vuzariv", true, 1, xs, ys, kinds);
  tl::find_areas(game_, true);
  ASSERT_EQ(tl::areas().size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tl::areas()[i].covered, 1) << i;
  EXPECT_EQ(tl::areas()[3].covered, 0);
}

TEST_F(TeleportAreasTest, AMapWithoutTeleportsStillRefreshesItsPlaceNames) {
  // Finding no flagged tile must not end the work before the names are refreshed, or the list
  // would keep describing the previous map.
  write_names(R"({"names": [{"name": "Gate", "x": 320, "y": 320}]})");
  tl::find_areas(game_, true);
  EXPECT_TRUE(tl::areas().empty());
  EXPECT_TRUE(tl::labels().empty());
  EXPECT_EQ(tl::place_names().map_key, "vuzariv");
  EXPECT_EQ(tl::place_names().entries.size(), 1u);
}

// ---- labels

TEST_F(TeleportAreasTest, LabelsAsTables) {
  // Unless a table row says otherwise, the label belongs to tile (10, 10), whose position is (320,
  // 320) pixels. The place at x 919 is thus 599 pixels away and the one at 920 exactly 600.
  const struct {
    const char* name;
    const char* names_file;
    std::vector<Destination> table;  // empty: the tile flags
    // A place with an empty name leaves the text to the destination vote but still turns the
    // label, so text and direction can come from different sources.
    const char* text;                // null: no label
    // A unit vector at right angles to the line towards the place. For an offset (dx, dy) the
    // expected values are (dy, -dx) scaled to length 1: (100, 0) gives (0, -1) and (0, -100) gives
    // (-1, 0). Yaw 95 is 5 degrees from that direction and replaces it; yaw 120 is 30 degrees off
    // and is ignored.
    float dir_x, dir_y;
  } cases[] = {
      {"one cell reads (1, 0)", nullptr, {{10, 10, "harbor"}}, "harbor", 1.0f, 0.0f},
      {"no text, no label", nullptr, {}, nullptr, 0, 0},
      {"a place name within 600 px", R"({"names": [{"name": "Gate", "x": 919, "y": 320}]})",
       {}, "Gate", 0.0f, -1.0f},
      {"exactly 600 px is too far", R"({"names": [{"name": "Gate", "x": 920, "y": 320}]})",
       {}, nullptr, 0, 0},
      {"an empty name votes but sets the direction",
       R"({"names": [{"name": "", "x": 420, "y": 320}]})", {{10, 10, "harbor"}}, "harbor",
       0.0f, -1.0f},
      {"the nearest place wins, the first of equals",
       R"({"names": [{"name": "Far", "x": 320, "y": 700}, {"name": "A", "x": 320, "y": 220},
                     {"name": "B", "x": 320, "y": 420}]})",
       {}, "A", -1.0f, 0.0f},
      {"a place right on the centre reads (1, 0) whatever its yaw",
       R"({"names": [{"name": "Here", "x": 320.5, "y": 320, "yaw": 90}]})", {}, "Here", 1.0f,
       0.0f},
      {"a yaw within 12 degrees snaps",
       R"({"names": [{"name": "Gate", "x": 420, "y": 320, "yaw": 95}]})", {}, "Gate",
       std::cos(95.0f * 3.14159265f / 180.0f), -std::sin(95.0f * 3.14159265f / 180.0f)},
      {"a yaw farther off does not",
       R"({"names": [{"name": "Gate", "x": 420, "y": 320, "yaw": 120}]})", {}, "Gate", 0.0f,
       -1.0f},
      {"equal votes pick the first key in byte order", nullptr,
       {{10, 10, "bbb"}, {11, 10, "aaa"}, {12, 10, "bbb"}, {13, 10, "aaa"}}, "aaa", 1.0f, 0.0f},
      {"the most votes win", nullptr,
       {{10, 10, "aaa"}, {11, 11, "bbb"}, {12, 12, "bbb"}}, "bbb", std::sqrt(0.5f),
       std::sqrt(0.5f)},
      {"the home city", nullptr, {{10, 10, "@homecity"}}, "City", 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir_.path() / "mapdata" / "vuzariv.names.json");
    // Deleting the file is not enough. The map key stays the same and the clock stands still, so
    // names already loaded would carry over into the next case.
    tl::place_names() = tl::PlaceNameList{};
    if (c.names_file != nullptr) write_names(c.names_file);
    // Row 10 is enough, because the only tile flagged by these cases is (10, 10).
    for (int x = 0; x < 60; ++x) game_.map_data->tile_at(x, 10)->teleport = 0;
    if (c.table.empty()) {
      // The table is emptied as well, since entries left by an earlier case would override the
      // flag.
      tl::destination_table() = tl::TeleportDestinationTable{};
      flag({{10, 10}});
    } else {
      set_table(c.table);
    }
    tl::find_areas(game_, true);
    if (c.text == nullptr) {
      // Without any text there must be no label record at all, not one with an empty text.
      EXPECT_TRUE(tl::labels().empty());
      continue;
    }
    ASSERT_EQ(tl::labels().size(), 1u);
    const tl::TeleportLabel& l = tl::labels()[0];
    EXPECT_EQ(l.text, c.text);
    EXPECT_NEAR(l.dir_x, c.dir_x, 1e-5);
    EXPECT_NEAR(l.dir_y, c.dir_y, 1e-5);
  }
}

TEST_F(TeleportAreasTest, ALabelSitsOnTheMeanTileWithAKeyFromTheWholeArea) {
  flag_rect(10, 10, 21, 11);  // split into blocks; one label
  set_table({});
  write_names(R"({"names": [{"name": "Long Hall", "x": 500, "y": 340}]})");
  tl::find_areas(game_, true);
  ASSERT_EQ(tl::labels().size(), 1u);
  const tl::TeleportLabel& l = tl::labels()[0];
  // Columns 10 to 21 average 15.5 and rows 10 and 11 average 10.5, giving (496, 336) pixels.
  // Averaging over one block only would shift the label.
  EXPECT_FLOAT_EQ(l.x, 15.5f * 32.0f);
  EXPECT_FLOAT_EQ(l.y, 10.5f * 32.0f);
  // The key comes to 2010010, built from the area's corner tile (10, 10). It does not depend on
  // the camera or on how the area was split.
  EXPECT_EQ(l.fade_key, (10 + 2000) * 1000 + 10);
}

TEST_F(TeleportAreasTest, ALongAreaWithoutAPlaceReadsAlongItsLength) {
  set_table({{10, 10, "harbor"}, {10, 11, "harbor"}, {10, 12, "harbor"}, {10, 13, "harbor"}});
  tl::find_areas(game_, true);
  ASSERT_EQ(tl::labels().size(), 1u);
  // Only the axis is checked. A vertical row can be read upwards or downwards, so the sign is left
  // open.
  EXPECT_NEAR(std::fabs(tl::labels()[0].dir_x), 0.0f, 1e-6);
  EXPECT_NEAR(std::fabs(tl::labels()[0].dir_y), 1.0f, 1e-6);
}

// ---- same-frame reuse

TEST_F(TeleportAreasTest, TheOverlayReusesTheGlowsAreasOnlyRightAfterThemWithTheSameKey) {
  flag({{10, 10}});
  tl::find_areas(game_, true);
  ASSERT_EQ(tl::areas().size(), 1u);

  // Flagged after the areas were found, so the number of areas tells reuse from rebuilding: 1
  // means the old result, 2 a new search.
  flag({{20, 20}});
  tl::find_areas(game_, false);
  EXPECT_EQ(tl::areas().size(), 1u) << "reused after the forced call";
  // Nothing has changed since the last call, yet this one must search again: a forced result may
  // be reused once only.
  tl::find_areas(game_, false);
  EXPECT_EQ(tl::areas().size(), 2u) << "a second unforced call rebuilds";

  // Each change touches one part of the key between a forced and an unforced call. A one-pixel
  // camera move leaves the window on the same tiles, so the key has to compare the exact position
  // and not the window.
  const struct {
    const char* name;
    void (*change)(qm::test::TestGame&);
  } changes[] = {
      {"camera x", [](qm::test::TestGame& g) { g.camera.x += 1; }},
      {"camera y", [](qm::test::TestGame& g) { g.camera.y -= 1; }},
      {"map key", [](qm::test::TestGame& g) { g.map_key = "other"; }},
      {"table size",
       [](qm::test::TestGame& g) {
         const std::int16_t x[] = {1};
         const std::int16_t y[] = {1};
         const char names[1][tl::kDestinationNameBytes] = {"elsewhere"};
         // The table is stored for a different map key, so it does not override the flags. Only
         // its number of entries changes, from 0 to 1.
         tl::set_destinations(g.map_key + "x", true, 1, x, y, names);
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous change left behind. The camera moves are not undone, because a few
    // pixels do not affect which tiles are found.
    game_.map_key = "vuzariv";
    tl::destination_table() = tl::TeleportDestinationTable{};
    game_.map_data->tile_at(30, 30)->teleport = 0;
    tl::find_areas(game_, true);
    ASSERT_EQ(tl::areas().size(), 2u);
    // The third tile is flagged only after the forced call. Reuse would still report 2 areas, so a
    // count of 3 proves the search ran again.
    game_.map_data->tile_at(30, 30)->teleport = 1;
    c.change(game_);
    tl::find_areas(game_, false);
    EXPECT_EQ(tl::areas().size(), 3u);
  }
}

}  // namespace
