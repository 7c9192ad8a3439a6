// Ordering and merging of the relief's chunk draws.
#include "client/map3d/render/relief_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/map3d/scene/scene_records.h"

namespace map3d {

namespace {

constexpr std::uint64_t kIndexBytes = sizeof(std::uint32_t);

// A NaN distance (a camera gone wrong) sorts last instead of breaking the sort.
float sort_key(float distance) { return std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance; }

}  // namespace

std::int64_t merge_relief_runs(const std::vector<ground_chunk>& chunks, std::vector<relief_pick>& picks,
                               std::uint64_t index_base, relief_runs& runs) {
  std::stable_sort(picks.begin(), picks.end(), [](const relief_pick& a, const relief_pick& b) {
    return sort_key(a.distance) < sort_key(b.distance);
  });
  std::int64_t triangles = 0;
  // The previous run's end, as a byte of the index array (the base aside).
  bool open = false;
  std::uint64_t run_end = 0;
  for (const relief_pick& pick : picks) {
    if (pick.chunk >= chunks.size()) continue;
    const ground_chunk& chunk = chunks[pick.chunk];
    if (chunk.index_count <= 0) continue;
    const auto count = static_cast<std::uint64_t>(chunk.index_count);
    if (open && chunk.first_index_byte == run_end) {
      runs.counts.back() += chunk.index_count;
    } else {
      runs.counts.push_back(chunk.index_count);
      runs.offsets.push_back(index_base + chunk.first_index_byte);
      open = true;
    }
    run_end = chunk.first_index_byte + kIndexBytes * count;
    triangles += chunk.index_count / 3;
  }
  return triangles;
}

}  // namespace map3d
