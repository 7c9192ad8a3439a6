// Relief heights read bilinearly from the samples, and the coarse grid that
// lists the floor polygons near each 8 x 8-tile cell.
#include "client/map3d/build/heightfield.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/map3d/build/builders.h"

namespace map3d {

namespace {

struct bilinear_t {
  std::size_t s00 = 0;
  std::size_t s10 = 0;
  std::size_t s01 = 0;
  std::size_t s11 = 0;
  float s = 0.0f;
  float t = 0.0f;
  // Whether all four samples lie in an array of `stride` bytes a sample.
  bool inside(const std::vector<std::uint8_t>& bytes, std::size_t stride) const {
    return (s11 + 1) * stride <= bytes.size();
  }
  // The blend of one byte per sample, read at `stride` bytes a sample.
  float of(const std::vector<std::uint8_t>& bytes, std::size_t stride, std::size_t channel) const {
    const auto at = [&](std::size_t sample) { return static_cast<float>(bytes[sample * stride + channel]); };
    return (at(s10) * s * (1.0f - t) + at(s00) * (1.0f - s) * (1.0f - t) + at(s01) * (1.0f - s) * t +
            at(s11) * s * t) /
           255.0f;
  }
};

}  // namespace

float heightfield_height(const scene_t& scene, float x, float y) {
  const ground_t& g = scene.ground;
  const std::int32_t a = g.relief_subdiv;
  if (a <= 0 || g.ground_tile_index.empty()) return 0.0f;
  const float px = x / scene.scale + 16.0f;
  const float py = y / scene.scale + 16.0f;
  const float ftx = std::floor(px * 0.03125f);
  const float fty = std::floor(py * 0.03125f);
  if (!(ftx >= 0.0f && fty >= 0.0f && ftx < static_cast<float>(scene.grid_width) &&
        fty < static_cast<float>(scene.grid_height))) {
    return g.outside_level_on ? g.outside_level : 0.0f;
  }
  const auto tx = static_cast<std::int32_t>(ftx);
  const auto ty = static_cast<std::int32_t>(fty);
  float result = 0.0f;
  // The tile's position in the relief list: from the slots when the build
  // made them for this grid, else from the hash map.
  const auto key = static_cast<std::uint32_t>(tx + ty * scene.grid_width);
  std::int64_t position = -1;
  const std::size_t cells = static_cast<std::size_t>(scene.grid_width) * static_cast<std::size_t>(scene.grid_height);
  if (g.ground_tile_slots.size() == cells) {
    position = g.ground_tile_slots[key];
  } else if (const auto found = g.ground_tile_index.find(key); found != g.ground_tile_index.end()) {
    position = found->second;
  }
  if (position >= 0) {
    const float fx = (px - static_cast<float>(tx) * 32.0f) * 0.03125f * static_cast<float>(a);
    const float fy = (py - static_cast<float>(ty) * 32.0f) * 0.03125f * static_cast<float>(a);
    const std::int32_t u = std::clamp(static_cast<std::int32_t>(std::floor(fx)), 0, a - 1);
    const std::int32_t v = std::clamp(static_cast<std::int32_t>(std::floor(fy)), 0, a - 1);
    const auto side = static_cast<std::size_t>(a) + 1;
    bilinear_t b;
    b.s = fx - static_cast<float>(u);
    b.t = fy - static_cast<float>(v);
    b.s00 = static_cast<std::size_t>(position) * side * side + static_cast<std::size_t>(v) * side +
            static_cast<std::size_t>(u);
    b.s10 = b.s00 + 1;
    b.s01 = b.s00 + side;
    b.s11 = b.s01 + 1;
    if (!b.inside(g.relief_weights, 3)) return abyss_adjusted(g, 0.0f);
    result = b.of(g.relief_weights, 3, 1) * g.relief_gain[1] + b.of(g.relief_weights, 3, 0) * g.relief_gain[0] +
             b.of(g.relief_weights, 3, 2) * g.relief_gain[2];
    if (!g.mountain_heights.empty() && b.inside(g.mountain_heights, 1)) result += b.of(g.mountain_heights, 1, 0) * g.mountain_gain;
  }
  return abyss_adjusted(g, result);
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
