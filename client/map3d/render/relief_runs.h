// The relief's visible chunks ordered nearest first and merged into as few
// index ranges as the shared index array allows, so the relief goes to the
// card in one multi-draw.
#pragma once

#include <cstdint>
#include <vector>

namespace map3d {

struct ground_chunk;

struct relief_pick {
  float distance = 0.0f;  // along the view direction
  std::uint32_t chunk = 0;
};

struct relief_runs {
  std::vector<std::int32_t> counts;    // indices per run
  std::vector<std::uint64_t> offsets;  // index base + first index byte
  void clear() {
    counts.clear();
    offsets.clear();
  }
};

// Sorts `picks` by distance, nearest first (ties keep their order), and
// appends to `runs` one run per stretch of chunks whose index ranges follow
// each other in the array. Returns the triangles of all picked chunks.
std::int64_t merge_relief_runs(const std::vector<ground_chunk>& chunks, std::vector<relief_pick>& picks,
                               std::uint64_t index_base, relief_runs& runs);

}  // namespace map3d
