/*
 * Cuts a large tile region into a grid of chunks by sorting its cells by chunk and then emitting
 * one region for each run of equal chunk numbers. The index list is reordered in place and never
 * resized, so its iterators stay valid while the region list grows.
 */
#include "client/render/tile_regions.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace qm::shared::render {

TileRegionLists& tile_region_lists() {
  static TileRegionLists lists;
  return lists;
}

void split_tile_region(const TileRegion& given) {
  // A copy: the caller may pass an entry of the list this appends to.
  const TileRegion region = given;
  TileRegionLists& lists = tile_region_lists();
  // The sizes are taken in 64 bits, so extreme corners cannot overflow the subtraction.
  const std::int64_t w = static_cast<std::int64_t>(region.max_x) - region.min_x + 1;
  const std::int64_t h = static_cast<std::int64_t>(region.max_y) - region.min_y + 1;
  if (w <= 5 && h <= 5) {
    lists.regions.push_back(region);
    return;
  }
  const std::int64_t size = static_cast<std::int64_t>(lists.tile_indices.size());
  // These checks must come before the sort, which divides by the map width, w and h and forms
  // iterators from first and count.
  if (w <= 0 || h <= 0 || lists.map_width <= 0 || region.first < 0 || region.count < 0 ||
      static_cast<std::int64_t>(region.first) + region.count > size) {
    std::printf("[WARN] split_tile_region: region (%d, %d)-(%d, %d) does not match its tiles\n",
                region.min_x, region.min_y, region.max_x, region.max_y);
    lists.regions.push_back(region);
    return;
  }
  // This is the size divided by 4, rounded up: 10 columns make 3 chunks, which the key fills with
  // 4, 3 and 3 columns.
  const std::int64_t cw = (static_cast<std::int64_t>(region.max_x) - region.min_x + 4) / 4;
  const std::int64_t ch = (static_cast<std::int64_t>(region.max_y) - region.min_y + 4) / 4;
  const std::int32_t width = lists.map_width;
  const auto key = [&](std::int32_t index) {
    const std::int64_t x = index % width;
    const std::int64_t y = index / width;
    return ((y - region.min_y) * ch / h) * cw + (x - region.min_x) * cw / w;
  };
  const auto begin = lists.tile_indices.begin() + region.first;
  const auto end = begin + region.count;
  std::stable_sort(begin, end, [&](std::int32_t a, std::int32_t b) { return key(a) < key(b); });

  for (auto run = begin; run != end;) {
    const std::int64_t k = key(*run);
    TileRegion chunk;
    // The box starts inverted and closes around the cells found, so a chunk covers only its own
    // tiles. Grid squares without cells produce no chunk.
    chunk.min_x = chunk.min_y = std::numeric_limits<std::int32_t>::max();
    chunk.max_x = chunk.max_y = std::numeric_limits<std::int32_t>::min();
    chunk.first = static_cast<std::int32_t>(run - lists.tile_indices.begin());
    chunk.kind = region.kind;
    auto it = run;
    for (; it != end && key(*it) == k; ++it) {
      const std::int32_t x = *it % width;
      const std::int32_t y = *it / width;
      chunk.min_x = std::min(chunk.min_x, x);
      chunk.max_x = std::max(chunk.max_x, x);
      chunk.min_y = std::min(chunk.min_y, y);
      chunk.max_y = std::max(chunk.max_y, y);
    }
    chunk.count = static_cast<std::int32_t>(it - run);
    lists.regions.push_back(chunk);
    run = it;
  }
}

}  // namespace qm::shared::render
