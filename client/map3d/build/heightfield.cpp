// Heights through the tile index, and the coarse grid that lists the floor
// polygons near each 8 x 8-tile cell.
#include "client/map3d/build/heightfield.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/map3d/build/builders.h"

namespace map3d {

std::int64_t heightfield_detail::indexed_position(const ground_t& g, std::uint32_t key) {
  const auto found = g.ground_tile_index.find(key);
  return found == g.ground_tile_index.end() ? -1 : std::int64_t{found->second};
}

float heightfield_detail::indexed_height(const scene_t& scene, std::int32_t tx, std::int32_t ty, std::int32_t u,
                                         std::int32_t v, float s, float t) {
  const ground_t& g = scene.ground;
  const std::int32_t a = g.relief_subdiv;
  // The tile's position in the relief list: from the slots when the
  // build made them for this grid, else from the hash map.
  const auto key = static_cast<std::uint32_t>(tx + ty * scene.grid_width);
  std::int64_t position = -1;
  const std::size_t grid_cells =
      static_cast<std::size_t>(scene.grid_width) * static_cast<std::size_t>(scene.grid_height);
  if (g.ground_tile_slots.size() == grid_cells) {
    position = g.ground_tile_slots[key];
  } else {
    position = heightfield_detail::indexed_position(g, key);
  }
  if (position < 0) return abyss_adjusted(g, 0.0f);
  const auto side = static_cast<std::size_t>(a) + 1;
  heightfield_detail::cell_t c;
  c.s = s;
  c.t = t;
  c.s00 = static_cast<std::size_t>(position) * side * side + static_cast<std::size_t>(v) * side +
          static_cast<std::size_t>(u);
  c.s01 = c.s00 + side;
  const std::size_t last = c.s01 + 1;
  const bool mountain = !g.mountain_heights.empty() && last < g.mountain_heights.size();
  return abyss_adjusted(g, heightfield_detail::blended_height(g, c, mountain));
}

void heightfield_heights(const scene_t& scene, const float* xy, std::size_t count, float* heights) {
  const heightfield_detail::reader_t reader(scene);
  if (!reader.any()) {
    std::fill(heights, heights + count, 0.0f);
    return;
  }
  // Points placed, and their tiles asked for, a group at a time: by the time
  // the group's first is read its line has had the rest's placing to come.
  constexpr std::size_t kGroup = 32;
  heightfield_detail::reader_t::place_t places[kGroup];
  bool inside[kGroup];
  for (std::size_t first = 0; first < count; first += kGroup) {
    const std::size_t n = std::min(kGroup, count - first);
    const float* p = xy + 2 * first;
    for (std::size_t k = 0; k < n; ++k) inside[k] = reader.place(p[2 * k], p[2 * k + 1], places[k]);
    float* out = heights + first;
    for (std::size_t k = 0; k < n; ++k) out[k] = inside[k] ? reader.finish(places[k]) : reader.outside;
  }
}

bool build_floor_polygon_grid(scene_t& scene) {
  polygon_grid_t& grid = scene.polygon_grid;
  std::vector<std::uint32_t>().swap(grid.starts);
  std::vector<std::uint32_t>().swap(grid.ids);
  grid.width = std::max(scene.grid_width, 0) / 8 + 1;
  grid.height = std::max(scene.grid_height, 0) / 8 + 1;
  const float cell = scene.scale * 256.0f;
  struct box_t {
    std::int32_t c0, c1, r0, r1;
  };
  std::vector<box_t> boxes;
  boxes.reserve(scene.floor_polygons.size());
  // Counted before anything is listed: a few hundred polygons spanning the
  // map would otherwise ask for gigabytes of ids.
  std::uint64_t total = 0;
  for (const floor_polygon_t& p : scene.floor_polygons) {
    const box_t b{clamped_cell(p.min_x / cell, grid.width), clamped_cell(p.max_x / cell, grid.width),
                  clamped_cell(p.min_y / cell, grid.height), clamped_cell(p.max_y / cell, grid.height)};
    if (b.c1 >= b.c0 && b.r1 >= b.r0) {
      total += static_cast<std::uint64_t>(b.c1 - b.c0 + 1) * static_cast<std::uint64_t>(b.r1 - b.r0 + 1);
    }
    boxes.push_back(b);
  }
  if (total > kMaxExpandedBytes / sizeof(std::uint32_t)) {
    grid.width = 0;
    grid.height = 0;
    return false;
  }
  const std::size_t cells = static_cast<std::size_t>(grid.width) * static_cast<std::size_t>(grid.height);
  grid.starts.assign(cells + 1, 0);
  const auto each_cell = [&](const box_t& b, auto&& visit) {
    for (std::int32_t r = b.r0; r <= b.r1; ++r) {
      for (std::int32_t c = b.c0; c <= b.c1; ++c) visit(static_cast<std::size_t>(c + r * grid.width));
    }
  };
  for (const box_t& b : boxes) each_cell(b, [&](std::size_t c) { ++grid.starts[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) grid.starts[c + 1] += grid.starts[c];
  grid.ids.resize(grid.starts[cells]);
  std::vector<std::uint32_t> fill(grid.starts.begin(), grid.starts.end() - 1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    each_cell(boxes[i], [&](std::size_t c) { grid.ids[fill[c]++] = static_cast<std::uint32_t>(i); });
  }
  return true;
}

}  // namespace map3d
