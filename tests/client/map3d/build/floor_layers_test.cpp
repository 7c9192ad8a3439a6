// Floor layers cut from the atlas, their mip chains averaged in linear
// light, and the cell map with the opaque layers marked.
#include <gtest/gtest.h>

#include <SFML/Graphics/Image.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/floor_layers.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"

namespace {

using Texel = std::array<std::uint8_t, 4>;

// Calls texel for x from left to right within y from top to bottom, and packs the results as tight
// RGBA rows, the layout sf::Image::create reads.
sf::Image make_atlas(unsigned width, unsigned height, const std::function<Texel(unsigned x, unsigned y)>& texel) {
  std::vector<std::uint8_t> pixels;
  pixels.reserve(std::size_t{width} * height * 4);
  for (unsigned y = 0; y < height; ++y) {
    for (unsigned x = 0; x < width; ++x) {
      const Texel t = texel(x, y);
      pixels.insert(pixels.end(), t.begin(), t.end());
    }
  }
  sf::Image image;
  image.create(width, height, pixels.data());
  return image;
}

// The layer count is set apart from the atlas image, so a test can ask for more layers than the
// image has room for. The grid defaults to one cell, and cells start out naming layer 0.
map3d::scene_t scene_of(int columns, int layers, int grid_width = 1, int grid_height = 1) {
  map3d::scene_t scene;
  scene.atlas_columns = columns;
  scene.atlas_layers = layers;
  scene.grid_width = grid_width;
  scene.grid_height = grid_height;
  scene.cells.assign(static_cast<std::size_t>(grid_width) * grid_height, 0);
  return scene;
}

// A level's buffer holds its layers one after another, each s x s texels of four bytes. At level
// 4, s is 2, so layer 0 at (1, 1) is texel 3 and starts at byte 12; layer 1 starts at byte 16.
Texel texel_at(const map3d::scene_t& scene, int level, std::size_t layer, std::size_t x, std::size_t y) {
  const std::size_t s = static_cast<std::size_t>(32 >> level);
  const std::uint8_t* p = scene.floor_layer_mips[static_cast<std::size_t>(level)].data() + ((layer * s + y) * s + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}

// The pointer from peek is used unchecked, so call this after a build that has made the cell map.
Texel cell_pixel(const map3d::scene_t& scene, unsigned x, unsigned y) {
  const sf::Color c = scene.cell_map_image.peek()->getPixel(x, y);
  return {c.r, c.g, c.b, c.a};
}

TEST(M3dFloorLayers, ConversionTablesRoundTripEveryCode) {
  const std::array<float, 256>& linear = map3d::srgb_to_linear();
  EXPECT_EQ(linear[0], 0.0f);
  EXPECT_FLOAT_EQ(linear[255], 1.0f);
  // 10 / 255 is about 0.039, still on the straight foot of the sRGB curve, so a division by 12.92
  // is enough. Code 128, about 0.502, lies on the power part and checks the other branch.
  EXPECT_FLOAT_EQ(linear[10], static_cast<float>(10.0 / 255.0 / 12.92));
  EXPECT_FLOAT_EQ(linear[128], static_cast<float>(std::pow((128.0 / 255.0 + 0.055) / 1.055, 2.4)));
  const std::array<float, 255>& thresholds = map3d::linear_to_srgb_thresholds();
  // There is one threshold in each gap between neighbouring codes, hence 255 for 256 codes. Being
  // strictly between them, it lets a code's own linear value encode back to that code.
  for (int i = 0; i < 255; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(linear[i], thresholds[i]);
    EXPECT_LT(thresholds[i], linear[i + 1]);
  }
  for (int i = 0; i < 256; ++i) EXPECT_EQ(map3d::linear_to_srgb(linear[i]), i) << i;
  // Input outside 0 to 1 clamps to the end codes. Linear 0.5 encodes to about 0.7354, and 0.7354 *
  // 255 is about 187.5, which gives 188.
  EXPECT_EQ(map3d::linear_to_srgb(-1.0f), 0);
  EXPECT_EQ(map3d::linear_to_srgb(2.0f), 255);
  EXPECT_EQ(map3d::linear_to_srgb(0.5f), 188);
}

// The encoder counts the thresholds not above a value, at and next to
// every threshold and across the whole range.
TEST(M3dFloorLayers, EncodingCountsTheThresholdsNotAboveTheValue) {
  const std::array<float, 255>& t = map3d::linear_to_srgb_thresholds();
  // upper_bound steps past equal entries, so a value exactly on a threshold gets the higher code.
  // With lower_bound it would get the lower one.
  const auto count = [&t](float v) { return static_cast<int>(std::upper_bound(t.begin(), t.end(), v) - t.begin()); };
  std::vector<float> values;
  for (float threshold : t) {
    // The closest floats on either side of a threshold catch an encoder that is off by a single
    // rounding step there.
    values.insert(values.end(), {std::nextafter(threshold, -1.0f), threshold, std::nextafter(threshold, 2.0f)});
  }
  // 200,001 evenly spaced values cover 0 to 1 with both ends, to catch errors away from the
  // thresholds.
  for (int i = 0; i <= 200000; ++i) values.push_back(static_cast<float>(i) / 200000.0f);
  for (float v : values) ASSERT_EQ(map3d::linear_to_srgb(v), count(v)) << v;
}

TEST(M3dFloorLayers, HalfWhiteHalfClearAveragesInLinearLight) {
  map3d::scene_t scene = scene_of(1, 1);
  const sf::Image atlas = make_atlas(32, 32, [](unsigned x, unsigned) {
    return x < 16 ? Texel{255, 255, 255, 255} : Texel{0, 0, 0, 0};
  });
  map3d::build_floor_layers(scene, atlas);
  ASSERT_EQ(scene.floor_layer_mips[5].size(), 4u);
  // Level 5 is one texel for the whole tile. Half white and half black is 0.5 in linear light, so
  // 188, where averaging the bytes would give 128. Alpha is averaged as it stands, 127.5 rounding
  // to 128, and does not weight the colour, or the clear half would leave it at 255.
  EXPECT_EQ(texel_at(scene, 5, 0, 0, 0), (Texel{188, 188, 188, 128}));
  // Level 4 is 2 x 2, so its texels each cover 16 x 16 and fall wholly in the white or the clear
  // half.
  EXPECT_EQ(texel_at(scene, 4, 0, 0, 1), (Texel{255, 255, 255, 255}));
  EXPECT_EQ(texel_at(scene, 4, 0, 1, 1), (Texel{0, 0, 0, 0}));
}

TEST(M3dFloorLayers, FourEqualTexelsKeepEveryByteValue) {
  for (int v = 0; v < 256; ++v) {
    SCOPED_TRACE(v);
    const auto b = static_cast<std::uint8_t>(v);
    // Green runs against the other channels, so a mix-up with green shows up for any v.
    const Texel texel{b, static_cast<std::uint8_t>(255 - v), b, b};
    map3d::scene_t scene = scene_of(1, 1);
    map3d::build_floor_layers(scene, make_atlas(32, 32, [&](unsigned, unsigned) { return texel; }));
    // Each level is made from texels that are already equal, so a rounding slip at one level would
    // be carried into the smaller ones.
    for (int level = 1; level < map3d::kFloorMipLevels; ++level) {
      ASSERT_EQ(texel_at(scene, level, 0, 0, 0), texel) << "level " << level;
    }
  }
}

TEST(M3dFloorLayers, LevelsHoldEveryLayerAtItsSize) {
  map3d::scene_t scene = scene_of(3, 5);
  // 96 x 64 pixels is three columns by two rows, six tiles for five layers. Sizes follow the layer
  // count, not the tiles: level 0 must hold 5 * 32 * 32 * 4 = 20480 bytes.
  map3d::build_floor_layers(scene, make_atlas(96, 64, [](unsigned, unsigned) { return Texel{9, 9, 9, 255}; }));
  for (int level = 0; level < map3d::kFloorMipLevels; ++level) {
    const std::size_t s = static_cast<std::size_t>(32 >> level);
    EXPECT_EQ(scene.floor_layer_mips[static_cast<std::size_t>(level)].size(), 5 * s * s * 4) << level;
  }
}

// Cells: layer 0 (opaque), layer 1 (one texel of alpha 127), layer 2 (one
// texel of alpha exactly 128), then numbers at and past the layer count.
TEST(M3dFloorLayers, CellMapMarksOnlyOpaqueExistingLayers) {
  map3d::scene_t scene = scene_of(3, 3, 3, 2);
  scene.cells = {0, 1, 2, 3, 0x1234, 0xFFFF};
  const sf::Image atlas = make_atlas(96, 32, [](unsigned x, unsigned y) {
    // With three columns, layer 1 starts at pixel x = 32 and layer 2 at x = 64, so one texel in
    // each is thinned and the rest stays solid.
    if (x == 32 + 17 && y == 30) return Texel{200, 200, 200, 127};
    if (x == 64 + 5 && y == 0) return Texel{200, 200, 200, 128};
    return Texel{200, 200, 200, 255};
  });
  map3d::build_floor_layers(scene, atlas);
  ASSERT_EQ(scene.cell_map_image.peek()->getSize(), sf::Vector2u(3, 2));
  struct Case {
    unsigned x;
    unsigned y;
    Texel pixel;
  };
  // Red is the low byte of the cell number, green the high byte, and blue is 255 for an existing
  // opaque layer. 0x1234 becomes 0x34, 0x12. An alpha of 128 still counts as opaque and 127 does
  // not; layer 3 is past the three layers, so its blue is 0 while its number is kept.
  const Case cases[] = {
      {0, 0, {0, 0, 255, 255}},    {1, 0, {1, 0, 0, 255}},          {2, 0, {2, 0, 255, 255}},
      {0, 1, {3, 0, 0, 255}},      {1, 1, {0x34, 0x12, 0, 255}},    {2, 1, {0xFF, 0xFF, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(cell_pixel(scene, c.x, c.y), c.pixel);
  }
}

// Each tile's colour names its atlas column and row.
Texel tile_colour(unsigned x, unsigned y) {
  // Blue carries x within the tile, so a cut shifted sideways by even one pixel changes the corner
  // texels.
  return {static_cast<std::uint8_t>(10 + x / 32), static_cast<std::uint8_t>(20 + y / 32),
          static_cast<std::uint8_t>(x % 32), 255};
}

TEST(M3dFloorLayers, LayersComeFromTheAtlasRowAfterRow) {
  map3d::scene_t scene = scene_of(4, 6);
  map3d::build_floor_layers(scene, make_atlas(128, 64, tile_colour));
  struct Case {
    std::size_t layer;
    std::uint8_t column;
    std::uint8_t row;
  };
  // With four columns, layer 5 lies at column 5 % 4 = 1 and row 5 / 4 = 1. Layers 3 and 4 sit on
  // either side of the wrap to the next row.
  for (const Case& c : {Case{0, 0, 0}, Case{3, 3, 0}, Case{4, 0, 1}, Case{5, 1, 1}}) {
    SCOPED_TRACE(c.layer);
    for (std::size_t x : {0u, 31u}) {
      for (std::size_t y : {0u, 31u}) {
        EXPECT_EQ(texel_at(scene, 0, c.layer, x, y),
                  (Texel{static_cast<std::uint8_t>(10 + c.column), static_cast<std::uint8_t>(20 + c.row),
                         static_cast<std::uint8_t>(x), 255}));
      }
    }
  }
}

TEST(M3dFloorLayers, RowsBelowTheAtlasStayTransparent) {
  // Three layers in one column, but only 48 pixel rows: layer 1 has half
  // its rows, layer 2 none.
  map3d::scene_t scene = scene_of(1, 3);
  // The single cell names the half-missing layer, for the opacity check at the end.
  scene.cells = {1};
  map3d::build_floor_layers(scene, make_atlas(32, 48, [](unsigned, unsigned) { return Texel{50, 60, 70, 255}; }));
  ASSERT_EQ(scene.floor_layer_mips[0].size(), 3u * 4096);
  EXPECT_EQ(texel_at(scene, 0, 0, 31, 31), (Texel{50, 60, 70, 255}));
  // Layer 1 covers atlas rows 32 to 63 and the image ends after row 47, so its row 15 is the last
  // with pixels and row 16 the first without.
  EXPECT_EQ(texel_at(scene, 0, 1, 0, 15), (Texel{50, 60, 70, 255}));
  EXPECT_EQ(texel_at(scene, 0, 1, 0, 16), (Texel{0, 0, 0, 0}));
  EXPECT_EQ(texel_at(scene, 0, 1, 31, 31), (Texel{0, 0, 0, 0}));
  for (std::size_t y = 0; y < 32; ++y) EXPECT_EQ(texel_at(scene, 0, 2, 7, y), (Texel{0, 0, 0, 0}));
  EXPECT_EQ(texel_at(scene, 5, 2, 0, 0), (Texel{0, 0, 0, 0}));
  // A half-missing layer is not opaque.
  EXPECT_EQ(cell_pixel(scene, 0, 0), (Texel{1, 0, 0, 255}));
}

TEST(M3dFloorLayers, AtlasesThatCannotHoldTheLayersBuildNothing) {
  struct Case {
    const char* what;
    int columns;
    int layers;
    unsigned width;
    unsigned height;
  };
  // Two columns need 64 pixels, so a width of 63 is one short. The other rows each break one
  // further limit, the last by a single layer.
  const Case cases[] = {
      {"too narrow", 2, 2, 63, 32},
      {"no pixels", 1, 1, 0, 0},
      {"no layers", 1, 0, 32, 32},
      {"negative layers", 1, -4, 32, 32},
      {"no columns", 0, 1, 32, 32},
      {"more layers than the GPU could hold", 1, map3d::kMaxFloorLayers + 1, 32, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    map3d::scene_t scene = scene_of(c.columns, c.layers);
    sf::Image atlas;
    // A width of 0 leaves the image default-made, which is how the case without pixels is set up.
    if (c.width > 0) atlas = make_atlas(c.width, c.height, [](unsigned, unsigned) { return Texel{1, 2, 3, 255}; });
    map3d::build_floor_layers(scene, atlas);
    // A refused build must leave no partial result: neither a mip level nor a cell map.
    for (const std::vector<std::uint8_t>& level : scene.floor_layer_mips) EXPECT_TRUE(level.empty());
    EXPECT_TRUE(scene.cell_map_image.empty());
  }
}

TEST(M3dFloorLayers, TheLargestLayerCountBuilds) {
  // The limit itself is still allowed, and one more is refused in the test above. A single-tile
  // atlas is enough, as layers without pixel rows are built transparent.
  map3d::scene_t scene = scene_of(1, map3d::kMaxFloorLayers);
  map3d::build_floor_layers(scene, make_atlas(32, 32, [](unsigned, unsigned) { return Texel{1, 2, 3, 255}; }));
  EXPECT_EQ(scene.floor_layer_mips[0].size(), static_cast<std::size_t>(map3d::kMaxFloorLayers) * 4096);
  EXPECT_EQ(texel_at(scene, 5, 0, 0, 0), (Texel{1, 2, 3, 255}));
  EXPECT_EQ(texel_at(scene, 5, 1, 0, 0), (Texel{0, 0, 0, 0}));
}

}  // namespace
