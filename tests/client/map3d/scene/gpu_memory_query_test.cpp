// The memory figures the card reports and the kept-map count and tier they give.
#include "client/map3d/scene/gpu_memory_query.h"

#include <gtest/gtest.h>

namespace {

TEST(GpuMemoryQuery, FiguresGiveKeptMapsAndTier) {
  constexpr std::int64_t GiB = 1048576;
  const struct {
    std::int64_t total;
    std::int64_t free;
    int kept;
    int tier;
  } cases[] = {
      {0, 0, 0, 0},
      {4 * GiB, 0, 0, 0},
      {8 * GiB, 0, 1, 1},
      {6 * GiB - 1, 0, 0, 0},
      {6 * GiB, 0, 1, 1},
      {10 * GiB - 1, 0, 1, 1},
      {12 * GiB, 0, 3, 2},
      {4 * GiB, 8 * GiB, 0, 0},  // the free figure is not read when a total exists
      {0, 3 * GiB + GiB / 2, 1, 1},
      {0, 3 * GiB - 1, 0, 0},
      {0, 6 * GiB, 3, 2},
      {-5, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.total << " / " << c.free);
    const int kept = map3d::kept_visited_maps_for(c.total, c.free);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(map3d::memory_tier_for(kept), c.tier);
  }
  EXPECT_EQ(map3d::memory_tier_for(-1), 0);
  EXPECT_EQ(map3d::memory_tier_for(2), 1);
}

}  // namespace

namespace {

// Half the machine's memory stands in as the free figure of a driver that
// reports none.
TEST(GpuMemoryQuery, HalfTheSystemMemoryStandsInForAnUnreportedCard) {
  constexpr std::uint64_t GiB = 1ull << 30;
  const struct {
    std::uint64_t system;
    int kept;
    int tier;
  } cases[] = {
      {0, 0, 0},
      {4 * GiB, 0, 0},
      {6 * GiB - 2048, 0, 0},
      {6 * GiB, 1, 1},
      {8 * GiB, 1, 1},
      {12 * GiB, 3, 2},
      {24 * GiB, 3, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.system << " bytes");
    const int kept = map3d::kept_visited_maps_for(0, map3d::shared_free_kib_for(c.system));
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(map3d::memory_tier_for(kept), c.tier);
  }
}

}  // namespace
