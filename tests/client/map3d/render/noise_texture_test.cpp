// The haze's random bytes: the generator's outputs row by row, top byte of
// each, the same on every run; and the fixed layer table it is read through.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "client/map3d/render/mask_layers.h"
#include "client/map3d/render/noise_texture.h"

namespace {

TEST(Map3dNoiseBytes, FirstTexelsAreTheTopBytesOfTheFirstGeneratorOutputs) {
  const std::vector<std::uint8_t> bytes = map3d::noise_bytes();
  ASSERT_EQ(bytes.size(), 256u * 256u);
  std::mt19937 generator(20261028u);
  const auto first = static_cast<std::uint8_t>(generator() >> 24);
  const auto second = static_cast<std::uint8_t>(generator() >> 24);
  EXPECT_EQ(bytes[0], first) << "texel (0, 0)";
  EXPECT_EQ(bytes[1], second) << "texel (1, 0)";
  // Pinned, so a changed seed or byte cannot hide behind the same change here.
  EXPECT_EQ(bytes[0], 43);
  EXPECT_EQ(bytes[1], 52);
  EXPECT_EQ(bytes[2], 157);
}

TEST(Map3dNoiseBytes, RowsFollowOneAnotherInGeneratorOrderAndRepeatExactly) {
  const std::vector<std::uint8_t> bytes = map3d::noise_bytes();
  ASSERT_EQ(bytes.size(), 256u * 256u);
  std::mt19937 generator(20261028u);
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != static_cast<std::uint8_t>(generator() >> 24)) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
  EXPECT_EQ(map3d::noise_bytes(), bytes) << "every call gives the same texture";
  // Grey noise spreads over the whole byte range.
  std::vector<int> seen(256, 0);
  for (std::uint8_t b : bytes) ++seen[b];
  for (int v = 0; v < 256; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
}

TEST(Map3dMaskLayerTable, SevenLayersGrowDeeperCoarserAndMoreOpaque) {
  const auto& table = map3d::mask_layer_table();
  ASSERT_EQ(table.size(), 7u);
  EXPECT_FLOAT_EQ(table[0].depth_m, 0.8f);
  EXPECT_FLOAT_EQ(table[6].depth_m, 14.5f);
  EXPECT_FLOAT_EQ(table[0].sc, 0.62f);
  EXPECT_FLOAT_EQ(table[6].sc, 0.23f);
  EXPECT_FLOAT_EQ(table[3].alpha[0], 0.52f);
  EXPECT_FLOAT_EQ(table[3].alpha[1], 0.9f);
  EXPECT_FLOAT_EQ(table[1].lohi[0], 0.42f);
  EXPECT_FLOAT_EQ(table[1].lohi[1], 0.76f);
  EXPECT_FLOAT_EQ(table[2].c0[2], 0.038f);
  EXPECT_FLOAT_EQ(table[5].c1[0], 0.025f);
  for (std::size_t n = 1; n < table.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_GT(table[n].depth_m, table[n - 1].depth_m);
    EXPECT_LT(table[n].sc, table[n - 1].sc);
    EXPECT_GT(table[n].alpha[0], table[n - 1].alpha[0]);
    EXPECT_LE(table[n].c1[0], table[n - 1].c1[0]);
  }
}

}  // namespace
