// Tile regions of the map (lava, water and other surfaces drawn as one piece):
// large ones are cut into chunks of about 4 x 4 tiles so that each chunk can
// be culled and drawn on its own.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::shared::render {

struct TileRegion {
  std::int32_t min_x = 0;  // tile coordinates, inclusive
  std::int32_t min_y = 0;
  std::int32_t max_x = 0;
  std::int32_t max_y = 0;
  std::int32_t first = 0;  // the region's cells in the shared tile-index list
  std::int32_t count = 0;
  std::uint8_t kind = 0;

  bool operator==(const TileRegion&) const = default;
};

// The lists the map's region pass fills: tile indices (y * map_width + x) and
// the regions over them.
struct TileRegionLists {
  std::vector<std::int32_t> tile_indices;
  std::vector<TileRegion> regions;
  std::int32_t map_width = 0;
};

// Main thread only.
TileRegionLists& tile_region_lists();

// Appends the region, or its chunks in chunk order, to the shared region list;
// the region's cells are reordered by chunk (stably) in the tile-index list.
// A region whose cells lie outside the list, or a map without a width, is
// appended whole.
void split_tile_region(const TileRegion& region);

}  // namespace qm::shared::render
