// The relief's chunk draws: nearest first, ties in the scene's order, and
// neighbouring index ranges merged into one run of the multi-draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "client/map3d/render/relief_runs.h"
#include "client/map3d/scene/scene_records.h"

namespace {

using map3d::ground_chunk;
using map3d::relief_pick;
using map3d::relief_runs;

// Chunks of `count` indices each, laid one after another in the index array.
std::vector<ground_chunk> packed_chunks(int n, std::int32_t count) {
  std::vector<ground_chunk> chunks(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    chunks[static_cast<std::size_t>(i)].first_index_byte = static_cast<std::uint64_t>(i) * 4u * count;
    chunks[static_cast<std::size_t>(i)].index_count = count;
  }
  return chunks;
}

TEST(Map3dReliefRuns, MergesNeighboursDrawnNearestFirstIntoRuns) {
  const std::vector<ground_chunk> chunks = packed_chunks(6, 6);
  struct merge_case {
    const char* what;
    std::vector<relief_pick> picks;
    std::vector<std::int32_t> counts;
    std::vector<std::uint64_t> offsets;  // without the base
  };
  const merge_case cases[] = {
      {"all in array order", {{1, 0}, {2, 1}, {3, 2}, {4, 3}}, {24}, {0}},
      {"nearest first breaks the order", {{4, 0}, {3, 1}, {2, 2}, {1, 3}}, {6, 6, 6, 6}, {72, 48, 24, 0}},
      {"a gap starts a run", {{1, 0}, {2, 1}, {3, 3}, {4, 4}}, {12, 12}, {0, 72}},
      {"equal distances keep the given order", {{5, 3}, {5, 2}, {1, 1}, {1, 0}}, {6, 6, 6, 6}, {24, 0, 72, 48}},
      {"nothing visible", {}, {}, {}},
  };
  for (const merge_case& c : cases) {
    for (const std::uint64_t base : {std::uint64_t{0}, std::uint64_t{0x10000}}) {
      std::vector<relief_pick> picks = c.picks;
      relief_runs runs;
      const std::int64_t triangles = map3d::merge_relief_runs(chunks, picks, base, runs);
      EXPECT_EQ(runs.counts, c.counts) << c.what << " base " << base;
      std::vector<std::uint64_t> want = c.offsets;
      for (std::uint64_t& o : want) o += base;
      EXPECT_EQ(runs.offsets, want) << c.what << " base " << base;
      EXPECT_EQ(triangles, static_cast<std::int64_t>(2 * c.picks.size())) << c.what;
    }
  }
}

TEST(Map3dReliefRuns, AppendsToRunsAlreadyThereAndSkipsBadPicks) {
  std::vector<ground_chunk> chunks = packed_chunks(3, 3);
  chunks[1].index_count = 0;
  std::vector<relief_pick> picks = {{1, 0}, {2, 1}, {3, 7}, {std::numeric_limits<float>::quiet_NaN(), 2}};
  relief_runs runs;
  runs.counts.push_back(99);
  runs.offsets.push_back(12345);
  map3d::merge_relief_runs(chunks, picks, 0, runs);
  // The empty chunk and the one past the end draw nothing; the NaN sorts last.
  EXPECT_EQ(runs.counts, (std::vector<std::int32_t>{99, 3, 3}));
  EXPECT_EQ(runs.offsets, (std::vector<std::uint64_t>{12345, 0, 24}));
  EXPECT_EQ(picks.back().chunk, 2u);
}

}  // namespace
