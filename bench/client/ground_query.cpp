// The ground height under 10,000 map points over 10 and over 200 floor
// polygons, found through the 8-tile polygon index, beside a scan of every
// polygon for each point (goal at most 0.1 with 200 polygons).
#include "bench/client/ground_query.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/map3d/build/builders.h"
#include "client/map3d/build/heightfield.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/ground_queries.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/projection_hooks.h"

namespace {

// Times two ways of finding the ground height at the same random map points. The grid benchmark
// loads its scene into the shared map3d state and asks ground_height, while the scan benchmark
// keeps a local scene and tests the polygons one after another. Fixed seeds give both the same
// polygons and points, so each leaves a height sum that the summary compares before it lets the
// ratio stand. The summary must therefore run after the benchmarks.
constexpr int kSide = 256;  // tiles
constexpr int kPoints = 10000;
constexpr float kSpan = kSide * 32.0f;  // map pixels

// The unsigned product wraps modulo 2^32 by design; dropping the low 8 bits, the least random in
// such a generator, leaves a 24-bit value.
std::uint32_t next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// A 24-bit integer fits a float exactly, so dividing by 2^24 gives 0 up to just below 1, never 1
// itself.
float unit(std::uint32_t& seed) { return static_cast<float>(next(seed)) / 16777216.0f; }

// A map with `count` floor polygons of 2 to 6 m a side (some pentagons)
// strewn over it, their index built as the reader builds it.
map3d::scene_t polygon_scene(int count) {
  map3d::scene_t scene;
  scene.name = "bench3d";
  scene.scale = map3d::kDefaultScale;
  scene.grid_width = kSide;
  scene.grid_height = kSide;
  // The draws do not depend on count, so the 200-polygon scene starts with the same ten polygons
  // as the small one.
  std::uint32_t seed = 77;
  const float metres = kSpan * scene.scale;
  for (int i = 0; i < count; ++i) {
    map3d::floor_polygon_t p;
    const float cx = unit(seed) * metres;
    const float cy = unit(seed) * metres;
    const float r = 1.0f + 2.0f * unit(seed);
    const int corners = i % 3 == 0 ? 5 : 4;
    for (int k = 0; k < corners; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(corners);
      p.points.push_back(cx + r * std::cos(a));
      p.points.push_back(cy + r * std::sin(a));
    }
    p.level = 0.5f + 3.0f * unit(seed);
    // The box surrounds the circle through the corners, so it can be wider than the outline but
    // never cuts a corner off.
    p.min_x = cx - r;
    p.max_x = cx + r;
    p.min_y = cy - r;
    p.max_y = cy + r;
    scene.floor_polygons.push_back(p);
  }
  // Indexes the polygons already in the scene, so it has to follow the last push_back.
  map3d::build_floor_polygon_grid(scene);
  return scene;
}

std::vector<float>& points() {
  // Filled on the first call and then shared: x and y alternate in map pixels, 20,000 floats for
  // 10,000 points.
  static std::vector<float> p = [] {
    std::vector<float> out;
    std::uint32_t seed = 4242;
    for (int i = 0; i < 2 * kPoints; ++i) out.push_back(unit(seed) * kSpan);
    return out;
  }();
  return p;
}

// The plain way: every polygon's box and outline for each point.
float scanned_height(const map3d::scene_t& scene, float x, float y) {
  const float s = scene.scale;
  const float mx = s * x;
  const float my = s * y;
  const float terrain = map3d::heightfield_height(scene, mx, my);
  float result = terrain;
  for (const map3d::floor_polygon_t& p : scene.floor_polygons) {
    // Floors more than 0.02 below the terrain are passed over. With terrain at 1.00, a floor at
    // 0.97 stops here; one at 0.99 goes on, but the max below still keeps 1.00.
    if (!(p.level > terrain - 0.02f)) continue;
    if (mx < p.min_x || mx > p.max_x || my < p.min_y || my > p.max_y) continue;
    if (!map3d::point_in_polygon(p.points.data(), p.points.size() / 2, mx, my)) continue;
    result = std::max(result, p.level);
  }
  // Levels and terrain are in scaled units; the division returns the height to map pixels.
  return result / s;
}

double g_grid_sum[2] = {};
double g_scan_sum[2] = {};

// Any count other than 10 lands in slot 1, so a third Arg would overwrite the sum for 200 unless
// this grows too.
int slot(int polygons) { return polygons == 10 ? 0 : 1; }

void BM_GroundQueryGrid(benchmark::State& state) {
  const int polygons = static_cast<int>(state.range(0));
  map3d::state() = polygon_scene(polygons);
  map3d::set_view_active(true);
  const std::vector<float>& p = points();
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); i += 2) sum += map3d::ground_height(p[i], p[i + 1]);
    benchmark::DoNotOptimize(sum);
    g_grid_sum[slot(polygons)] = sum;
  }
  // Leaves the shared state empty and the view off for whatever benchmark runs next in the same
  // process.
  map3d::set_view_active(false);
  map3d::state() = map3d::scene_t{};
}

void BM_GroundQueryScan(benchmark::State& state) {
  const int polygons = static_cast<int>(state.range(0));
  const map3d::scene_t scene = polygon_scene(polygons);
  const std::vector<float>& p = points();
  for (auto _ : state) {
    double sum = 0.0;
    for (std::size_t i = 0; i < p.size(); i += 2) sum += scanned_height(scene, p[i], p[i + 1]);
    benchmark::DoNotOptimize(sum);
    g_scan_sum[slot(polygons)] = sum;
  }
}

BENCHMARK(BM_GroundQueryGrid)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GroundQueryScan)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

void print_ground_query_summary(const SideBySideReporter& times) {
  for (const int polygons : {10, 200}) {
    const std::string arg = "/" + std::to_string(polygons);
    const double grid = times.time_of("BM_GroundQueryGrid" + arg);
    const double scan = times.time_of("BM_GroundQueryScan" + arg);
    // A count is skipped unless both benchmarks gave a positive time, which also keeps the ratio's
    // divisor above zero.
    if (!(grid > 0.0 && scan > 0.0)) continue;
    const bool same = std::fabs(g_grid_sum[slot(polygons)] - g_scan_sum[slot(polygons)]) < 1e-3;
    std::printf("%d ground heights over %d floor polygons: %.0f us (%.1f ns a point), scan of every polygon %.0f us "
                "(%.1f ns a point), ratio %.3f%s%s\n",
                kPoints, polygons, grid, grid * 1000.0 / kPoints, scan, scan * 1000.0 / kPoints, grid / scan,
                polygons == 200 ? " (goal <= 0.1)" : "", same ? "" : "; the heights differ, so the ratio means nothing");
  }
}

}  // namespace qm::bench
