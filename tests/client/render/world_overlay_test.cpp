// The world overlay utilities that need no GL context: region chunks, array
// thinning, the glow image, label sizes and the hero aura grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "client/base/rand_source.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/render/array_thinning.h"
#include "client/render/tile_regions.h"
#include "client/render/view_projection.h"
#include "client/render/world_labels.h"

namespace {

using namespace qm::shared::render;
namespace effects = qm::shared::effects;

// Runs the overlay calculations on plain memory and compares them with worked results. The tile
// tests share one process-wide set of lists, in which a region owns the run of tile_indices given
// by its first and count; the fixture empties the lists around each test, and map_width has to be
// set before fill because it goes into every cell index. The hero aura tests likewise reset static
// state and fill the sprite set by hand before asking for the grid. The random source is
// process-wide too, and its test takes the replacement out again.
class TileRegionSplit : public ::testing::Test {
 protected:
  void SetUp() override { tile_region_lists() = TileRegionLists{}; }
  void TearDown() override { tile_region_lists() = TileRegionLists{}; }

  // Every tile of the rectangle, row by row, as one region.
  static TileRegion fill(int min_x, int min_y, int max_x, int max_y, std::uint8_t kind) {
    TileRegionLists& lists = tile_region_lists();
    // The run starts at the present end of the list, so a region filled later leaves earlier cells
    // where they are. The count stays 0 until the cells are in.
    TileRegion r{min_x, min_y, max_x, max_y, static_cast<std::int32_t>(lists.tile_indices.size()),
                 0, kind};
    for (int y = min_y; y <= max_y; ++y) {
      // With map_width 100, the rectangle from (10, 5) to (15, 5) adds the indices 510 to 515.
      for (int x = min_x; x <= max_x; ++x) lists.tile_indices.push_back(y * lists.map_width + x);
    }
    r.count = static_cast<std::int32_t>(lists.tile_indices.size()) - r.first;
    return r;
  }
};

TEST_F(TileRegionSplit, SmallRegionIsAppendedWhole) {
  tile_region_lists().map_width = 100;
  const TileRegion r = fill(10, 20, 14, 24, 3);
  const std::vector<std::int32_t> before = tile_region_lists().tile_indices;
  split_tile_region(r);
  ASSERT_EQ(tile_region_lists().regions.size(), 1u);
  EXPECT_EQ(tile_region_lists().regions[0], r);
  // Five tiles each way, a span of 4, is still small enough to stay whole, and the cells must not
  // be reordered either.
  EXPECT_EQ(tile_region_lists().tile_indices, before);
}

TEST_F(TileRegionSplit, SixByOneSplitsIntoTwoChunksOfThreeColumns) {
  tile_region_lists().map_width = 100;
  const TileRegion r = fill(10, 5, 15, 5, 7);
  split_tile_region(r);
  const auto& regions = tile_region_lists().regions;
  ASSERT_EQ(regions.size(), 2u);
  // Columns 10 to 12 take the first three cells and 13 to 15 the next three, so the second chunk
  // starts at first + 3.
  EXPECT_EQ(regions[0], (TileRegion{10, 5, 12, 5, 0, 3, 7}));
  EXPECT_EQ(regions[1], (TileRegion{13, 5, 15, 5, 3, 3, 7}));
}

TEST_F(TileRegionSplit, ChunksAreAboutFourByFourAndKeepTheirCellOrder) {
  // The counts agree with one chunk for every four tiles, rounded up on each axis: 9 by 9 tiles
  // give 3 * 3 = 9 chunks, and 3 by 12 give 1 * 3 = 3.
  const struct {
    int min_x, min_y, max_x, max_y;
    std::size_t chunks;
  } cases[] = {{0, 0, 7, 7, 4}, {0, 0, 8, 8, 9}, {3, 2, 5, 13, 3}, {0, 0, 15, 0, 4}};
  for (const auto& c : cases) {
    tile_region_lists() = TileRegionLists{};
    tile_region_lists().map_width = 64;
    // It also makes the region start at 1, so code that takes first for 0 would be noticed.
    tile_region_lists().tile_indices = {-7};  // a cell of another region stays put
    const TileRegion r = fill(c.min_x, c.min_y, c.max_x, c.max_y, 1);
    split_tile_region(r);
    const TileRegionLists& lists = tile_region_lists();
    ASSERT_EQ(lists.regions.size(), c.chunks) << c.max_x << "x" << c.max_y;
    EXPECT_EQ(lists.tile_indices[0], -7);
    // The chunks have to cover the region's run end to end: each starts where the one before it
    // stopped, with no gap or overlap.
    std::int32_t next = r.first;
    for (const TileRegion& chunk : lists.regions) {
      EXPECT_EQ(chunk.first, next);
      next += chunk.count;
      EXPECT_LE(chunk.max_x - chunk.min_x, 4);
      EXPECT_LE(chunk.max_y - chunk.min_y, 4);
      for (int i = chunk.first + 1; i < chunk.first + chunk.count; ++i) {
        // fill wrote rising indices, so regrouping that keeps the order leaves each chunk rising
        // as well.
        EXPECT_LT(lists.tile_indices[i - 1], lists.tile_indices[i]) << "stable order";
      }
      for (int i = chunk.first; i < chunk.first + chunk.count; ++i) {
        // Undoes y * map_width + x: with width 64, index 130 is column 2 of row 2.
        const int x = lists.tile_indices[i] % 64;
        const int y = lists.tile_indices[i] / 64;
        EXPECT_TRUE(x >= chunk.min_x && x <= chunk.max_x && y >= chunk.min_y && y <= chunk.max_y);
      }
    }
    // Ending exactly at the region's end means no cell was lost or added.
    EXPECT_EQ(next, r.first + r.count);
  }
}

TEST_F(TileRegionSplit, RegionNotMatchingItsTilesIsAppendedWhole) {
  tile_region_lists().map_width = 100;
  TileRegion r = fill(0, 0, 9, 0, 2);
  // The list holds 10 cells and the region now claims 15, so sorting them into chunks would read
  // beyond the end.
  r.count += 5;  // runs past the list
  split_tile_region(r);
  ASSERT_EQ(tile_region_lists().regions.size(), 1u);
  EXPECT_EQ(tile_region_lists().regions[0], r);

  tile_region_lists() = TileRegionLists{};
  // map_width keeps its default after the reset. Ten columns would otherwise be split, but here
  // the region must come through as one.
  const TileRegion no_width = fill(0, 0, 9, 0, 2);
  split_tile_region(no_width);
  EXPECT_EQ(tile_region_lists().regions.size(), 1u);
}

TEST_F(TileRegionSplit, RegionTakenFromTheListItselfIsCopiedFirst) {
  tile_region_lists().map_width = 100;
  tile_region_lists().regions.push_back(fill(0, 0, 11, 0, 4));
  // The argument refers into the vector that the split appends to, and growth can move its
  // elements, so the reference must not be relied on after the first append.
  split_tile_region(tile_region_lists().regions[0]);
  const auto& regions = tile_region_lists().regions;
  // The source region stays at index 0 and its 12 columns add three chunks, so the loop starts at
  // 1.
  ASSERT_EQ(regions.size(), 4u);
  for (std::size_t i = 1; i < regions.size(); ++i) EXPECT_EQ(regions[i].kind, 4);
}

TEST(ArrayThinning, KeepsEveryEvenElement) {
  // Positions 0, 2, 4 and so on survive: an odd length keeps its last element, an even length
  // loses it, and a lone element or an empty array stays as it is.
  const struct {
    std::vector<float> in, out;
  } cases[] = {{{0, 1, 2, 3, 4}, {0, 2, 4}},
               {{0, 1, 2, 3}, {0, 2}},
               {{9}, {9}},
               {{}, {}},
               {{5, 6}, {5}}};
  for (const auto& c : cases) {
    std::vector<float> v = c.in;
    thin_float_array(v);
    EXPECT_EQ(v, c.out);
  }
  // A pair is kept or dropped as a unit, so a first value never meets another pair's second.
  std::vector<FloatPair> pairs = {{0, 10}, {1, 11}, {2, 12}};
  thin_pair_array(pairs);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_FLOAT_EQ(pairs[1].first, 2);
  EXPECT_FLOAT_EQ(pairs[1].second, 12);
}

TEST(GlowImage, RadialRampFromWhiteToBlack) {
  const std::vector<std::uint8_t> px = glow_image_pixels();
  ASSERT_EQ(px.size(), 64u * 64u * 4u);
  auto at = [&](int col, int row) { return &px[static_cast<std::size_t>((row * 64 + col) * 4)]; };
  // The centre lies at 31.5, between two pixels, and 32 pixels make a radius of 1. Pixel (31, 31)
  // is sqrt(0.5) / 32 = 0.0221 away; the corner is at about 1.39, past the end of the ramp, and
  // stays black.
  const struct {
    int col, row;
    int r, g, b;
  } cases[] = {
      // r = 0.0221: 18% of the way to the second stop.
      {31, 31, 253, 251, 247},
      {32, 32, 253, 251, 247},
      {0, 0, 0, 0, 0},
      {63, 0, 0, 0, 0},
      {0, 31, 2, 1, 1},  // r = 0.9845: nearly black
  };
  for (const auto& c : cases) {
    const std::uint8_t* p = at(c.col, c.row);
    EXPECT_NEAR(p[0], c.r, 1) << c.col << "," << c.row;
    EXPECT_NEAR(p[1], c.g, 1) << c.col << "," << c.row;
    EXPECT_NEAR(p[2], c.b, 1) << c.col << "," << c.row;
    EXPECT_EQ(p[3], 255);
  }
  // Walking right from the centre, red may stay level but must not rise; the last step compares
  // columns 62 and 63.
  for (int col = 32; col < 63; ++col) EXPECT_GE(at(col, 32)[0], at(col + 1, 32)[0]) << col;
}

TEST(WorldLabelSize, TextPlus48By84) {
  // Fractions round up so the text is not cut: 100.2 + 48 = 148.2 gives 149. A width of zero still
  // leaves the 48 pixels of margin.
  const struct {
    float width;
    unsigned w;
  } cases[] = {{100.0f, 148u}, {100.2f, 149u}, {0.0f, 48u}};
  for (const auto& c : cases) {
    EXPECT_EQ(label_texture_size(c.width).width, c.w) << c.width;
    EXPECT_EQ(label_texture_size(c.width).height, 84u);
  }
}

TEST(MakeColor, ClampsAndRounds) {
  // Colours come in on a scale of 0 to 255 but alpha on 0 to 1, so 0.5 becomes 127.5 and rounds to
  // 128. NaN becomes 0.
  const struct {
    float r, g, b, a;
    effects::Color4 out;
  } cases[] = {{0.4f, 0.6f, 254.5f, 1.0f, {0, 1, 255, 255}},
               {-5.0f, 300.0f, 127.49f, 0.5f, {0, 255, 127, 128}},
               {std::nanf(""), 10.0f, 10.0f, 2.0f, {0, 10, 10, 255}}};
  for (const auto& c : cases) EXPECT_EQ(effects::make_color(c.r, c.g, c.b, c.a), c.out);
}

TEST(RandSource, StaysInTheTunedRange) {
  for (int i = 0; i < 1000; ++i) {
    const int v = qm::shared::rand_value();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, qm::shared::kRandMax);
  }
  // A source may return more than kRandMax; the result is held at the limit.
  qm::shared::set_rand_source([] { return 1 << 30; });
  EXPECT_EQ(qm::shared::rand_value(), qm::shared::kRandMax);
  qm::shared::set_rand_source({});
}

class HeroAuraGridTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    // Tried already: nothing is read from the disk, the set is filled by hand.
    effects::HeroAura::reset_sprite_set(true);
    // The grid is computed once and kept, so without this a test would see the grid of the one
    // before.
    effects::HeroAura::reset_frame_metrics();
  }
  static void load_by_hand(std::int32_t width = 512, std::int32_t height = 256) {
    effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
    set.atlas_width = width;
    set.atlas_height = height;
    // Frame 0 has four different numbers, so a mix-up of axes or of position and size shows in the
    // grid.
    set.atlas_rects[0] = {64, 32, 128, 96, 0, 0};
    set.atlas_rects[3] = {0, 0, 10, 10, 0, 0};
    set.atlas_rects[5] = {5, 5, 10, 10, 0, 0};
    set.loaded = true;
  }
};

TEST_F(HeroAuraGridTest, EightByEightCellsOverFrameZero) {
  load_by_hand();
  const effects::HeroAuraGrid& g = effects::HeroAura::cache_frame_metrics();
  ASSERT_NE(g.set, nullptr);
  EXPECT_EQ(g.frame0, (effects::AuraRect{64, 32, 128, 96}));
  EXPECT_EQ(g.frame5, (effects::AuraRect{5, 5, 10, 10}));
  // Cells run along a row first. Frame 0 is 128 by 96, so a cell is 16 by 12: index 8 returns to u
  // 64 / 512 and moves down to v (32 + 12) / 256.
  const struct {
    int i;
    float u, v;
  } cases[] = {{0, 64.0f / 512, 32.0f / 256},
               {1, 80.0f / 512, 32.0f / 256},
               {8, 64.0f / 512, 44.0f / 256},
               {63, (7 * 16 + 64.0f) / 512, (7 * 12 + 32.0f) / 256}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(g.cells[static_cast<std::size_t>(c.i)].u, c.u) << c.i;
    EXPECT_FLOAT_EQ(g.cells[static_cast<std::size_t>(c.i)].v, c.v) << c.i;
    EXPECT_FLOAT_EQ(g.cells[static_cast<std::size_t>(c.i)].width, 16.0f / 512);
    EXPECT_FLOAT_EQ(g.cells[static_cast<std::size_t>(c.i)].height, 12.0f / 256);
  }
}

TEST_F(HeroAuraGridTest, TooEarlyOrIncompleteStaysEmptyForGood) {
  const effects::HeroAuraGrid& early = effects::HeroAura::cache_frame_metrics();
  // The failed attempt counts as computed; only a null set tells the caller that the grid has no
  // cells to use.
  EXPECT_TRUE(early.computed);
  EXPECT_EQ(early.set, nullptr);
  load_by_hand();
  EXPECT_EQ(effects::HeroAura::cache_frame_metrics().set, nullptr) << "never computed again";

  // A set without the atlas's size cannot give texture coordinates.
  reset();
  // u and the cell width are fractions of the atlas width, so a zero there leaves no usable grid
  // although the height and the frames are good.
  load_by_hand(0, 256);
  EXPECT_EQ(effects::HeroAura::cache_frame_metrics().set, nullptr);
}

}  // namespace
