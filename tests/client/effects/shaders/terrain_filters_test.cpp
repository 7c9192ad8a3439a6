// The mask filters against plain per-pixel forms of their rules, over field
// sizes around the vector block width, and the tile-wise forms' borders.
#include "client/effects/shaders/terrain_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using qm::client::fill_small_regions;
using qm::client::mask_blur_tiles;
using qm::client::mask_box_blur;
using qm::client::mask_morph_pass;
using qm::client::RegionFillRule;

// Compares the mask filters with slow reference versions written pixel by pixel, and with small
// fields whose answers are worked out by hand. Fields are row-major floats, and the random ones
// come from fixed seeds, so a failing size fails again the same way. at supplies the edge rule,
// and the reference versions for the morph and the box blur are built on it. Several filters
// overwrite their input, so expected values are computed before the call.
std::vector<float> random_field(int width, int height, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::vector<float> field(static_cast<std::size_t>(width) * height);
  for (float& v : field) v = value(gen);
  return field;
}

// Coordinates outside the field take the nearest edge pixel: x = -1 reads column 0, and y = height
// reads the last row.
float at(const std::vector<float>& f, int width, int height, int x, int y) {
  return f[static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width + std::clamp(x, 0, width - 1)];
}

// Takes the largest or smallest value of the (2r + 1) x (2r + 1) pixels around each point, 49
// reads for r = 3. The result goes to a separate field, because a pixel already replaced would
// feed its neighbours.
std::vector<float> square_window(const std::vector<float>& f, int width, int height, int r, bool dilate) {
  std::vector<float> out(f.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The centre belongs to the window, so it is a valid start for both the maximum and the
      // minimum.
      float v = at(f, width, height, x, y);
      for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
          const float s = at(f, width, height, x + dx, y + dy);
          v = dilate ? std::max(v, s) : std::min(v, s);
        }
      }
      out[static_cast<std::size_t>(y) * width + x] = v;
    }
  }
  return out;
}

TEST(TerrainFilters, MorphMatchesTheSquareWindowWithClampedEdges) {
  struct Case {
    int width, height, radius;
  };
  // The widths lie below, on and above 8 and include a single row and a single column. Radius 50
  // on a 5 x 4 field covers the whole field from each pixel, so the clamping has to hold far
  // outside it.
  const Case cases[] = {{1, 1, 1}, {7, 3, 1}, {8, 8, 2}, {9, 17, 3}, {40, 33, 3}, {5, 4, 50}, {1, 12, 2}, {23, 1, 1}};
  unsigned seed = 1;
  for (const Case& c : cases) {
    for (const bool dilate : {true, false}) {
      std::vector<float> field = random_field(c.width, c.height, seed++);
      const std::vector<float> expected = square_window(field, c.width, c.height, c.radius, dilate);
      mask_morph_pass(field.data(), c.width, c.height, c.radius, dilate);
      // Exact equality is fair here: maximum and minimum pick one of the inputs and never round.
      EXPECT_EQ(field, expected) << c.width << "x" << c.height << " r" << c.radius << (dilate ? " max" : " min");
    }
  }
}

TEST(TerrainFilters, BoxBlurIsTheMeanAcrossThenDownWithEdgesRepeated) {
  for (const auto& [width, height] : {std::pair{1, 1}, std::pair{9, 5}, std::pair{32, 32}, std::pair{3, 20}}) {
    std::vector<float> field = random_field(width, height, 77u + static_cast<unsigned>(width));
    std::vector<float> across(field.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // The first pass runs along the rows. The second reads only these means, so across has to
        // be complete before it starts.
        across[static_cast<std::size_t>(y) * width + x] =
            (at(field, width, height, x - 1, y) + at(field, width, height, x, y) + at(field, width, height, x + 1, y)) /
            3.0f;
      }
    }
    std::vector<float> expected(field.size());
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        expected[static_cast<std::size_t>(y) * width + x] = (at(across, width, height, x, y - 1) +
                                                             at(across, width, height, x, y) +
                                                             at(across, width, height, x, y + 1)) /
                                                            3.0f;
      }
    }
    mask_box_blur(field.data(), width, height);
    // Unlike a maximum, a sum of three floats depends on the order of adding, so a few units in
    // the last place are allowed.
    for (std::size_t i = 0; i < field.size(); ++i) ASSERT_FLOAT_EQ(field[i], expected[i]) << width << "x" << height;
  }
}

TEST(TerrainFilters, TileBlurStopsAtTileBordersIncludingNarrowLastTiles) {
  // 40 x 40: tiles of 32 and a last column and row 8 pixels wide.
  const int size = 40;
  std::vector<float> field(static_cast<std::size_t>(size) * size, 0.0f);
  // Puts ones along the right and bottom borders of tile 0; a blur that ignored tiles would carry
  // them into column and row 32. At the corner, row 30 averages (0 + 1 + 1) / 3 = 2/3 and row 31
  // averages 1.
  for (int i = 0; i < 32; ++i) {
    field[static_cast<std::size_t>(i) * size + 31] = 1.0f;  // last column of tile 0
    field[static_cast<std::size_t>(31) * size + i] = 1.0f;  // last row of tile 0
  }
  // A blur of zeros and ones cannot give -1, so a pixel left unwritten fails the checks below.
  std::vector<float> out(field.size(), -1.0f);
  mask_blur_tiles(field.data(), out.data(), size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (x >= 32 || y >= 32) {
        EXPECT_EQ(out[static_cast<std::size_t>(y) * size + x], 0.0f) << x << "," << y;
      }
    }
  }
  // Inside the tile the blur does spread, with the border value repeated.
  EXPECT_GT(out[static_cast<std::size_t>(10) * size + 30], 0.0f);
  // At the corner the repeated border counts twice: (2/3 + 1 + 1) / 3.
  EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(31) * size + 31], 8.0f / 9.0f);

  // A tile on its own blurs like the whole-field blur of that tile, and in place works.
  std::vector<float> in_place = field;
  // Input and output are one buffer here, so the result must not depend on pixels that were
  // already overwritten.
  mask_blur_tiles(in_place.data(), in_place.data(), size, size);
  EXPECT_EQ(in_place, out);
  std::vector<float> narrow(8 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) narrow[y * 8 + x] = field[static_cast<std::size_t>(32 + y) * size + 32 + x];
  mask_box_blur(narrow.data(), 8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[static_cast<std::size_t>(32 + y) * size + 32 + x], narrow[y * 8 + x]);
}

TEST(TerrainFilters, RegionsUnderTheLimitFillAcrossTilesFourConnectedOnly) {
  // 40 x 4 of ones; a 3-pixel run crossing the tile border at x = 32, a
  // diagonal pair (two regions of one) and a 5-pixel run.
  const int width = 40;
  const int height = 4;
  std::vector<float> field(static_cast<std::size_t>(width) * height, 1.0f);
  const auto set = [&](int x, int y, float v) { field[static_cast<std::size_t>(y) * width + x] = v; };
  // Counted across the border this run has 3 pixels. Counted tile by tile it would split into 1
  // and 2, and both parts would fill at a limit of 3.
  for (int x = 31; x <= 33; ++x) set(x, 0, 0.2f);
  set(2, 1, 0.0f);
  set(3, 2, 0.0f);
  for (int x = 10; x <= 14; ++x) set(x, 3, 0.49f);
  // The fill changes its field in place, so the second limit needs a copy taken now.
  std::vector<float> copy = field;

  fill_small_regions(field.data(), width, height, RegionFillRule{3});
  EXPECT_EQ(field[32], 0.2f);                 // 3 pixels: not fewer than 3
  EXPECT_EQ(field[1 * width + 2], 1.0f);      // diagonal neighbours are separate regions of 1
  EXPECT_EQ(field[2 * width + 3], 1.0f);
  EXPECT_EQ(field[3 * width + 12], 0.49f);

  // At a limit of 4 the run of 3 counts as small and becomes 1, while the run of 5 still stays.
  fill_small_regions(copy.data(), width, height, RegionFillRule{4});
  EXPECT_EQ(copy[31], 1.0f);
  EXPECT_EQ(copy[33], 1.0f);
  EXPECT_EQ(copy[3 * width + 10], 0.49f);
}

TEST(TerrainFilters, DarkRegionsFillUnderTheirOwnLimit) {
  const int width = 10;
  const int height = 1;
  struct Case {
    float light;
    int dark_limit;
    bool filled;
  };
  // All 10 pixels form one region, too large for the ordinary limit of 5, so only the dark limit
  // can fill it. With 10 under 11 and light 0.05 under 0.06 it fills; 10 is not under 10, and 0.07
  // is not under 0.06.
  const Case cases[] = {{0.05f, 11, true}, {0.05f, 10, false}, {0.07f, 11, false}};
  for (const Case& c : cases) {
    std::vector<float> field(width, 0.0f);
    std::vector<float> light(width, c.light);
    // The rule carries a raw pointer to light, which must stay alive for the whole call.
    fill_small_regions(field.data(), width, height, RegionFillRule{5, light.data(), c.dark_limit, 0.06f});
    EXPECT_EQ(field[4], c.filled ? 1.0f : 0.0f) << c.light << " " << c.dark_limit;
  }
}

}  // namespace
