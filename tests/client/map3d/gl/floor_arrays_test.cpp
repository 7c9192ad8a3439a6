// How floor layers are laid out over texture arrays: how many arrays a map
// needs, and batches that never cross an array's or the list's end.
#include <gtest/gtest.h>

#include "client/map3d/gl/floor_arrays.h"

namespace {

TEST(Map3dFloorArrays, ArraysNeededForALayerCount) {
  struct count_case {
    long long layers;
    int per_array;
    int arrays;
  };
  const count_case cases[] = {
      {5000, 2048, 3}, {9000, 2048, 0}, {8192, 2048, 4}, {8193, 2048, 0}, {65, 64, 2},
      {64, 64, 1},     {1, 1, 1},       {5, 1, 0},       {0, 2048, 0},    {-3, 2048, 0},
  };
  for (const count_case& c : cases) {
    EXPECT_EQ(map3d::floor_arrays_needed(c.layers, c.per_array), c.arrays) << c.layers << " of " << c.per_array;
  }
}

TEST(Map3dFloorArrays, ABatchHoldsAtMostSixtyFourLayersOfOneArray) {
  struct batch_case {
    int uploaded;
    int per_array;
    int layers;
    int array;
    int first;
    int count;
  };
  const batch_case cases[] = {
      {0, 64, 65, 0, 0, 64},        {64, 64, 65, 1, 0, 1},         {0, 2048, 5000, 0, 0, 64},
      {2040, 2048, 5000, 0, 2040, 8}, {2048, 2048, 5000, 1, 0, 64}, {4992, 2048, 5000, 2, 896, 8},
      {10, 100, 30, 0, 10, 20},     {30, 100, 30, 0, 30, 0},
  };
  for (const batch_case& c : cases) {
    const map3d::floor_batch_t batch = map3d::floor_batch(c.uploaded, c.per_array, c.layers);
    EXPECT_EQ(batch.array, c.array) << c.uploaded;
    EXPECT_EQ(batch.first, c.first) << c.uploaded;
    EXPECT_EQ(batch.count, c.count) << c.uploaded;
  }
}

}  // namespace
