// The CPU twins of the GLSL library that the pixel tests take their expected
// values from.
#include <gtest/gtest.h>

#include <cmath>

#include "client/map3d/glsl/reference.h"

namespace {

namespace glsl = map3d::glsl;
using kind = glsl::ground_choice::kind;

TEST(Map3dGlslReference, EncodeFollowsTheSrgbCurveAfterClamping) {
  struct encode_case {
    float linear;
    int byte;
  };
  const encode_case cases[] = {
      {-1.0f, 0}, {0.0f, 0},     {0.001f, 3},     // 12.92 x below the threshold
      {0.0031308f, 10}, {0.5f, 188}, {0.2159f, 128}, {1.0f, 255}, {3.0f, 255},
  };
  // The dark entries fall on either side of the change of formula: 0.001 * 12.92 * 255 is 3.29,
  // byte 3, and the threshold itself gives 10.3, byte 10. The entries at -1 and 3 show the clamp.
  for (const encode_case& c : cases) EXPECT_EQ(glsl::encode(c.linear), c.byte) << c.linear;
}

TEST(Map3dGlslReference, UnpackDepthWeightsAlphaMost) {
  // Each channel counts 256 times less than the next, from alpha down through blue and green to
  // red.
  EXPECT_DOUBLE_EQ(glsl::unpack_depth(0, 0, 0, 0), 0.0);
  EXPECT_DOUBLE_EQ(glsl::unpack_depth(0, 0, 0, 255), 255.0 / 256.0);
  EXPECT_DOUBLE_EQ(glsl::unpack_depth(0, 0, 255, 0), 255.0 / 256.0 / 256.0);
  EXPECT_DOUBLE_EQ(glsl::unpack_depth(0, 255, 0, 0), 255.0 / 256.0 / 65536.0);
  EXPECT_DOUBLE_EQ(glsl::unpack_depth(255, 0, 0, 0), 255.0 / 256.0 / 16777216.0);
  // Four full bytes add up to 1 - 2^-32, so a packed depth stays below 1.
  EXPECT_LT(glsl::unpack_depth(255, 255, 255, 255), 1.0);
}

TEST(Map3dGlslReference, LayerNumbersFillFourArraysInTurn) {
  struct layer_case {
    int layer;
    kind what;
    int array;
    int within;
  };
  const layer_case cases[] = {
      {0, kind::layer, 0, 0},    {9, kind::layer, 0, 9},    {10, kind::layer, 1, 0},  {25, kind::layer, 2, 5},
      {39, kind::layer, 3, 9},   {40, kind::magenta, 0, 0}, {41, kind::magenta, 0, 0}, {65535, kind::magenta, 0, 0},
  };
  for (const layer_case& c : cases) {
    // With 10 layers in an array, layer 25 is the sixth one (index 5) of array 2. The four arrays
    // end at layer 39, so 40 and everything above it is magenta.
    const glsl::ground_choice got = glsl::layer_in_arrays(c.layer, 10);
    EXPECT_EQ(got.what, c.what) << c.layer;
    // The zeros in the magenta rows are fillers and are not compared.
    if (c.what == kind::layer) {
      EXPECT_EQ(got.array, c.array) << c.layer;
      EXPECT_EQ(got.layer, c.within) << c.layer;
    }
  }
}

TEST(Map3dGlslReference, OutsidePatternRepeatsSixByFourBothWays) {
  EXPECT_EQ(glsl::outside_pattern_index(0, 0), 0);
  EXPECT_EQ(glsl::outside_pattern_index(5, 3), 23);
  // Negative cells have to wrap upward, which the plain % operator does not do: cell (-1, -1) is
  // column 5 of row 3, index 23. In the last line -7 wraps to column 5 and 9 to row 1, index 11.
  EXPECT_EQ(glsl::outside_pattern_index(-1, -1), 3 * 6 + 5);
  EXPECT_EQ(glsl::outside_pattern_index(-6, -4), 0);
  EXPECT_EQ(glsl::outside_pattern_index(6, 4), 0);
  EXPECT_EQ(glsl::outside_pattern_index(-7, 9), 1 * 6 + 5);
}

TEST(Map3dGlslReference, GroundChoiceOutsidePrefersWaterThenLavaThenThePattern) {
  glsl::tile_ground_inputs in;
  in.map_w = 4;
  in.map_h = 3;
  in.layers = 8;
  for (std::size_t k = 0; k < in.outside.size(); ++k) in.outside[k] = static_cast<float>(k);
  // Tile (2, 1) therefore has layer 12, which at 8 layers an array is array 1, layer 4.
  in.layer_at = [](int x, int y) { return 10 * y + x; };
  float red = 1.0f;
  // Captures by reference, so changing red further down changes the mask without setting it again.
  in.wmask_red = [&](float, float) { return red; };

  // Inside: tile (2, 1) covers x 48..80, y 16..48.
  glsl::ground_choice inside = glsl::ground_tile_choice(in, 60.0f, 20.0f);
  EXPECT_EQ(inside.what, kind::layer);
  EXPECT_EQ(inside.array, 1);
  EXPECT_EQ(inside.layer, 4);
  EXPECT_EQ(inside.outside_index, -1);
  // A tile's left edge belongs to it, its right edge to the next.
  EXPECT_EQ(glsl::ground_tile_choice(in, 48.0f, 20.0f).layer, 4);
  // Tiles are centred on multiples of 32, so tile 0 begins at -16. A hair further left is cell -1,
  // which wraps to column 5 of the pattern.
  EXPECT_EQ(glsl::ground_tile_choice(in, -16.0f, -16.0f).outside_index, -1);
  EXPECT_EQ(glsl::ground_tile_choice(in, -16.01f, 0.0f).outside_index, 5);

  // Right of the map (cell 4, 0): the pattern, then lava, then water.
  const glsl::ground_choice pattern = glsl::ground_tile_choice(in, 130.0f, 0.0f);
  EXPECT_EQ(pattern.what, kind::layer);
  EXPECT_EQ(pattern.outside_index, 4);
  EXPECT_EQ(pattern.layer, 4);
  in.outside_hole = true;
  EXPECT_EQ(glsl::ground_tile_choice(in, 130.0f, 0.0f).what, kind::hole);
  in.outside_hole = false;
  in.has_wmask = true;
  // The lava flag is off again here, so this hole is due to the mask's red of 1. At 0.2 the ground
  // is back.
  EXPECT_EQ(glsl::ground_tile_choice(in, 130.0f, 0.0f).what, kind::hole);
  red = 0.2f;
  EXPECT_EQ(glsl::ground_tile_choice(in, 130.0f, 0.0f).what, kind::layer);
  // An outside entry past the four arrays shows magenta.
  in.outside[4] = 32.0f;
  // Four arrays of 8 hold layers 0 to 31, so 32 is the first number past them. Red is still 0.2,
  // which keeps water from deciding the result.
  EXPECT_EQ(glsl::ground_tile_choice(in, 130.0f, 0.0f).what, kind::magenta);
}

}  // namespace
