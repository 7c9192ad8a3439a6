// Whether 2,000 points in view are hidden from the eye by 10 and by 500
// kind-2 houses, through the occluder grid, beside testing every triangle of
// every house for each sight line (goal at most 0.1 with 500 houses).
#include "bench/client/occlusion.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/projection_hooks.h"

namespace {

// The map is square, 512 tiles of 32 pixels, so kSpan is 16384 and the centre used below is 8192
// on both axes.
constexpr int kSide = 512;  // tiles
constexpr float kSpan = kSide * 32.0f;  // map pixels
constexpr int kPoints = 2000;
constexpr float kViewReach = 500.0f;  // how far from the view's centre the points lie
// The scan tries these heights in turn for each point, and one blocked sight line is enough to
// count the point as hidden.
constexpr std::array<float, 3> kHeights{8.0f, 38.0f, 70.0f};
constexpr int kFaceCuts = 2;  // each face of a house cut into 2 x 2 squares

// Steps the caller's seed in place, wrapping modulo 2^32. The low bits of such a generator repeat
// after short cycles, so the lowest eight are dropped and 24 bits are returned.
std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// Divides a 24-bit value by 2^24, which a float holds exactly, so the result is at least 0 and
// always below 1.
float unit(std::uint32_t& seed) { return static_cast<float>(next(seed)) / 16777216.0f; }

// A house: the unit box (y up from 0 to 1), each face cut into squares, 48
// triangles.
map3d::model_mesh_t house_mesh() {
  map3d::model_mesh_t mesh;
  // Returns the new vertex's index: after the third vertex there are nine floats, and 9 / 3 - 1
  // gives 2.
  const auto add = [&mesh](std::array<float, 3> p) {
    mesh.positions.insert(mesh.positions.end(), p.begin(), p.end());
    return static_cast<std::uint32_t>(mesh.positions.size() / 3 - 1);
  };
  for (int axis = 0; axis < 3; ++axis) {
    for (const float side : {0.0f, 1.0f}) {
      // Holds the vertex indices of one face. Faces do not share vertices along their common
      // edges, so the mesh has 6 x 9 = 54 vertices.
      std::uint32_t grid[kFaceCuts + 1][kFaceCuts + 1];
      for (int i = 0; i <= kFaceCuts; ++i) {
        for (int j = 0; j <= kFaceCuts; ++j) {
          std::array<float, 3> p{};
          // One coordinate is fixed at the face's side and the other two run over the grid. For
          // axis 1, y is the side, z follows i and x follows j.
          p[static_cast<std::size_t>(axis)] = side;
          p[static_cast<std::size_t>((axis + 1) % 3)] = static_cast<float>(i) / kFaceCuts;
          p[static_cast<std::size_t>((axis + 2) % 3)] = static_cast<float>(j) / kFaceCuts;
          // Centres the box on x and z only; y keeps running from 0 to 1, so the base stays at
          // height 0.
          p[0] -= 0.5f;
          p[2] -= 0.5f;
          grid[i][j] = add(p);
        }
      }
      for (int i = 0; i < kFaceCuts; ++i) {
        for (int j = 0; j < kFaceCuts; ++j) {
          mesh.indices.insert(mesh.indices.end(), {grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j],
                                                   grid[i + 1][j + 1], grid[i][j + 1]});
        }
      }
    }
  }
  return mesh;
}

// A flat height-grid map with `count` houses of 4 to 10 m a side and 3 to 8
// m high strewn over it.
map3d::scene_t house_scene(int count) {
  map3d::scene_t scene;
  scene.name = "bench3d";
  scene.scale = map3d::kDefaultScale;
  scene.grid_width = kSide;
  scene.grid_height = kSide;
  scene.height_grid.origin_x = 0.0f;
  scene.height_grid.origin_y = 0.0f;
  // A single cell as wide as the whole map, with one sample of 0, makes the ground flat.
  scene.height_grid.cell_size = kSpan * scene.scale;
  scene.height_grid.width = 1;
  scene.height_grid.height = 1;
  scene.height_grid.samples = {0};
  scene.model_meshes.push_back(house_mesh());
  map3d::model_t house;
  house.name = "house";
  house.parts = {{0, -1}};
  scene.models.push_back(house);
  map3d::outline_models(scene);
  // The fixed seed gives both benchmarks the same houses for a given count, and the 10 houses are
  // also the first 10 of the 500. Each house takes six draws in a set order, so adding or swapping
  // one changes the scene and the hidden counts.
  std::uint32_t seed = 991;
  const float metres = kSpan * scene.scale;
  for (int i = 0; i < count; ++i) {
    // Spread evenly: a view of the map shows a house or two.
    const float x = unit(seed) * metres;
    const float y = unit(seed) * metres;
    const float yaw = 360.0f * unit(seed);
    const float width = 4.0f + 6.0f * unit(seed);
    const float depth = 4.0f + 6.0f * unit(seed);
    const float high = 3.0f + 5.0f * unit(seed);
    // Height is the second coordinate here, so the map's y goes third, and the sizes follow the
    // same order: width, height, depth.
    scene.instances.push_back(map3d::make_placement(scene, 0, 2, {x, 0.0f, y, yaw, width, high, depth}));
  }
  return scene;
}

// Built once as a flat list of x, y pairs in map pixels, so both benchmarks test the same points.
// A draw of 0.75 gives 8192 + 0.25 * 2 * 500 = 8442.
std::vector<float>& points() {
  static std::vector<float> p = [] {
    std::vector<float> out;
    std::uint32_t seed = 4242;
    for (int i = 0; i < 2 * kPoints; ++i) out.push_back(0.5f * kSpan + (unit(seed) - 0.5f) * 2.0f * kViewReach);
    return out;
  }();
  return p;
}

// Gives both benchmarks the same eye. The offsets of 400 and 300 are half of the 800 by 600 passed
// later, and added to the first two arguments they give the map's centre, around which points()
// spreads its points.
void place_camera() {
  map3d::setup_camera(0.5f * kSpan - 400.0f, 0.5f * kSpan - 300.0f, 400.0f, 300.0f, 30.0f, 800.0f, 600.0f,
                      map3d::kDefaultScale, 48.0f, 1.0f, 0.0f);
}

// The plain way: every triangle of every house for each sample height.
bool every_triangle_hides(const std::vector<float>& triangles, const map3d::point3& eye, float x, float y) {
  for (const float h : kHeights) {
    // Runs from the eye to the sample and is left at full length, because the test is for a
    // segment that ends at the point.
    const map3d::point3 d{x - eye[0], y - eye[1], h - eye[2]};
    // Each triangle takes nine floats. Writing the bound as t + 8 avoids subtracting from an
    // unsigned size, which would wrap on an empty list.
    for (std::size_t t = 0; t + 8 < triangles.size(); t += 9) {
      const float* c = &triangles[t];
      if (map3d::segment_hits_triangle(eye, d, {c[0], c[1], c[2]}, {c[3], c[4], c[5]}, {c[6], c[7], c[8]})) {
        return true;
      }
    }
  }
  return false;
}

// The two arrays start with different values, so counts that were never filled in cannot pass for
// matching answers.
int g_grid_hidden[2] = {-1, -1};
int g_scan_hidden[2] = {-2, -2};

// Every count other than 10 lands in slot 1, so a third house count would overwrite the result for
// 500.
int slot(int houses) { return houses == 10 ? 0 : 1; }

void BM_OcclusionGrid(benchmark::State& state) {
  const int houses = static_cast<int>(state.range(0));
  map3d::state() = house_scene(houses);
  map3d::set_view_active(true);
  place_camera();
  const std::vector<float>& p = points();
  // Called ahead of the loop so that the build is not timed.
  map3d::is_point_occluded(p[0], p[1], 0.0f, false, true);  // builds the grid
  for (auto _ : state) {
    int hidden = 0;
    for (std::size_t i = 0; i < p.size(); i += 2) hidden += map3d::is_point_occluded(p[i], p[i + 1], 0.0f, false, true);
    benchmark::DoNotOptimize(hidden);
    g_grid_hidden[slot(houses)] = hidden;
  }
  state.counters["hidden"] = g_grid_hidden[slot(houses)];
  // The scene and the view flag are global, so both are put back before another benchmark runs.
  map3d::set_view_active(false);
  map3d::state() = map3d::scene_t{};
}

void BM_OcclusionEveryTriangle(benchmark::State& state) {
  const int houses = static_cast<int>(state.range(0));
  map3d::scene_t scene = house_scene(houses);
  // The scan needs only the flat triangle list from this grid, and works on a local scene instead
  // of the global one.
  map3d::build_occluder_grid(scene);
  place_camera();
  // Read after place_camera(), which sets the eye.
  const map3d::point3 eye = map3d::camera().eye;
  const std::vector<float>& triangles = scene.occluder_grid.triangles;
  const std::vector<float>& p = points();
  for (auto _ : state) {
    int hidden = 0;
    for (std::size_t i = 0; i < p.size(); i += 2) hidden += every_triangle_hides(triangles, eye, p[i], p[i + 1]);
    benchmark::DoNotOptimize(hidden);
    g_scan_hidden[slot(houses)] = hidden;
  }
  state.counters["hidden"] = g_scan_hidden[slot(houses)];
}

BENCHMARK(BM_OcclusionGrid)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OcclusionEveryTriangle)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

// Looks the times up by benchmark name plus argument, such as BM_OcclusionGrid/500, so the names
// and counts must match the registrations above.
void print_occlusion_summary(const SideBySideReporter& times) {
  for (const int houses : {10, 500}) {
    const std::string arg = "/" + std::to_string(houses);
    const double grid = times.time_of("BM_OcclusionGrid" + arg);
    const double scan = times.time_of("BM_OcclusionEveryTriangle" + arg);
    // Written as a negation so that NaN is skipped too, along with zero times, before the
    // division.
    if (!(grid > 0.0 && scan > 0.0)) continue;
    const bool same = g_grid_hidden[slot(houses)] == g_scan_hidden[slot(houses)];
    // A grid time of 500 us against 10,000 us gives 0.05, which meets the goal; the verdict is
    // printed only for 500 houses.
    const double ratio = grid / scan;
    std::printf("%d sight lines over %d kind-2 houses (%d hidden): %.0f us (%.2f us a point), every triangle %.0f us "
                "(%.2f us a point), ratio %.4f%s%s\n",
                kPoints, houses, g_grid_hidden[slot(houses)], grid, grid / kPoints, scan, scan / kPoints, ratio,
                houses == 500 ? (ratio <= 0.1 ? " (goal <= 0.1: met)" : " (goal <= 0.1: NOT met)") : "",
                same ? "" : "; the answers differ, so the ratio means nothing");
  }
}

}  // namespace qm::bench
