// The ground height under one map point: the height grid read directly, else
// the relief terrain raised by the floor polygons found through their 8-tile
// grid, the stairs' steps over all of it, and the last answer kept.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "client/map3d/build/heightfield.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"

namespace map3d {

namespace {

constexpr std::uint16_t kNoSample = 0xFFFF;
constexpr float kSampleUnit = 0.01f;  // hundredths of a metre
// A floor this far below the terrain lies under it and is not stood on.
constexpr float kFloorBelowTerrain = 0.02f;
constexpr float kPolygonBin = 256.0f;  // map pixels: 8 tiles
constexpr float kLastStep = 0.9999f;
constexpr float kLeastStairsLength = 1e-9f;
// Floors beyond any map: a coordinate past this is no grid cell, whatever
// its integer conversion would make of it.
constexpr float kFarCell = 1.0e9f;

bool cell_value(const height_grid_t& grid, std::int64_t c, std::int64_t r, float& value) {
  if (c < 0 || r < 0 || c >= static_cast<std::int64_t>(grid.width) || r >= static_cast<std::int64_t>(grid.height)) {
    return false;
  }
  const auto index = static_cast<std::size_t>(r) * grid.width + static_cast<std::size_t>(c);
  if (index >= grid.samples.size() || grid.samples[index] == kNoSample) return false;
  value = static_cast<float>(grid.samples[index]) * kSampleUnit;
  return true;
}

// The bin a metre coordinate falls in, of `count` bins of `bin` metres.
std::size_t polygon_bin(float metres, float bin, std::int32_t count) {
  const float f = metres / bin;
  if (!(f > 0.0f)) return 0;
  return static_cast<std::size_t>(std::min(f, static_cast<float>(count - 1)));
}

// The even-odd test itself, kept in this file so the ground query's loop
// over a cell's polygons has it inline.
bool even_odd_inside(const float* points, std::size_t count, float x, float y) {
  bool inside = false;
  for (std::size_t i = 0, previous = count - 1; i < count; previous = i++) {
    const float xi = points[2 * i];
    const float yi = points[2 * i + 1];
    const float xp = points[2 * previous];
    const float yp = points[2 * previous + 1];
    if ((y < yi) != (y < yp) && x < (xp - xi) * (y - yi) / (yp - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

bool point_in_polygon(const float* points, std::size_t count, float x, float y) {
  return even_odd_inside(points, count, x, y);
}

bool height_grid_value(const height_grid_t& grid, float x, float y, float& value) {
  if (grid.samples.empty() || !(grid.cell_size > 0.0f)) return false;
  const float u = (x - grid.origin_x) / grid.cell_size - 0.5f;
  const float v = (y - grid.origin_y) / grid.cell_size - 0.5f;
  if (!(std::fabs(u) < kFarCell && std::fabs(v) < kFarCell)) return false;
  const float fi = std::floor(u);
  const float fj = std::floor(v);
  const auto i = static_cast<std::int64_t>(fi);
  const auto j = static_cast<std::int64_t>(fj);
  float a = 0.0f;
  float b = 0.0f;
  float c = 0.0f;
  float d = 0.0f;
  if (cell_value(grid, i, j, a) && cell_value(grid, i + 1, j, b) && cell_value(grid, i, j + 1, c) &&
      cell_value(grid, i + 1, j + 1, d)) {
    const float fx = u - fi;
    const float fy = v - fj;
    value = ((1.0f - fx) * a + fx * b) * (1.0f - fy) + ((1.0f - fx) * c + fx * d) * fy;
    return true;
  }
  return cell_value(grid, static_cast<std::int64_t>(std::floor(u + 0.5f)),
                    static_cast<std::int64_t>(std::floor(v + 0.5f)), value);
}

const height_query_cache_t& scene_t::sample_ground(float x, float y) {
  height_query_cache_t& cache = height_query_cache;
  if (x == cache.x && y == cache.y) return cache;
  const float s = scale;
  const float mx = s * x;
  const float my = s * y;

  float grid_value = 0.0f;
  const bool from_grid = !height_grid.samples.empty() && height_grid_value(height_grid, mx, my, grid_value);
  const float terrain = from_grid ? grid_value : heightfield_height(*this, mx, my);
  float result = terrain;
  bool floor = from_grid;

  const polygon_grid_t& bins = polygon_grid;
  if (!from_grid && bins.width > 0 && bins.height > 0 && std::isfinite(mx) && std::isfinite(my)) {
    const float bin = kPolygonBin * s;
    const std::size_t bin_index = static_cast<std::size_t>(bins.width) * polygon_bin(my, bin, bins.height) +
                                  polygon_bin(mx, bin, bins.width);
    if (bin_index + 1 < bins.starts.size()) {
      const std::size_t last = std::min<std::size_t>(bins.starts[bin_index + 1], bins.ids.size());
      for (std::size_t k = bins.starts[bin_index]; k < last; ++k) {
        if (bins.ids[k] >= floor_polygons.size()) continue;
        const floor_polygon_t& p = floor_polygons[bins.ids[k]];
        // Against the terrain, not the running result: floors stack freely.
        // One branch for the level and the box: which polygons pass is
        // anyone's guess, and each guessed wrong costs more than the tests.
        const bool near = (p.level > terrain - kFloorBelowTerrain) & (mx >= p.min_x) & (mx <= p.max_x) &
                          (my >= p.min_y) & (my <= p.max_y);
        if (!near) continue;
        if (p.points.size() < 2 || !even_odd_inside(p.points.data(), p.points.size() / 2, mx, my)) continue;
        floor = true;
        result = std::max(result, p.level);
      }
    }
  }
  result /= s;

  if (stairs_steps > 0 && point_in_polygon(stairs_quad.data(), 4, mx, my)) {
    const float ax = (stairs_quad[0] + stairs_quad[2]) * 0.5f;
    const float ay = (stairs_quad[1] + stairs_quad[3]) * 0.5f;
    const float dx = (stairs_quad[4] + stairs_quad[6]) * 0.5f - ax;
    const float dy = (stairs_quad[5] + stairs_quad[7]) * 0.5f - ay;
    const float length2 = dx * dx + dy * dy;
    if (length2 > kLeastStairsLength) {
      const float t = std::clamp(((mx - ax) * dx + (my - ay) * dy) / length2, 0.0f, kLastStep);
      const float n = static_cast<float>(stairs_steps);
      result = -(std::floor(n * t) + 1.0f) * (stairs_depth / n) / s;
    }
  }

  cache.x = x;
  cache.y = y;
  cache.height = result;
  cache.on_floor = floor;
  return cache;
}

}  // namespace map3d
