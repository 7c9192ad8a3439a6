// The relief chunks in one small view, found through their sphere grid on a
// map of 1,024 x 1,024 chunks and on one of 16 x 16, beside testing every
// chunk of the large map: the walk's cost follows what is in view, so the
// two maps cost about the same.
#include "bench/client/chunk_view.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "client/map3d/map3d.h"
#include "client/map3d/render/sphere_visible.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/scene/sphere_grid.h"
#include "client/map3d/view/camera.h"

namespace {

constexpr float kViewW = 320.0f;
constexpr float kViewH = 240.0f;
constexpr int kLarge = 1024;  // chunks a side
constexpr int kSmall = 16;

// Chunks as the relief build makes them: 8 x 8 tiles of 32 pixels, spheres
// around their box, heights rolling.
std::vector<map3d::ground_chunk> chunks(int side) {
  std::vector<map3d::ground_chunk> out;
  out.reserve(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      map3d::ground_chunk c;
      c.centre_x = static_cast<float>(x) * 256.0f + 112.0f;
      c.centre_y = static_cast<float>(y) * 256.0f + 112.0f;
      c.centre_z = static_cast<float>((x * 7 + y * 13) % 40);
      c.radius = 185.0f;
      out.push_back(c);
    }
  }
  return out;
}

struct field {
  std::vector<map3d::ground_chunk> list;
  map3d::sphere_grid grid;
};

field& large() {
  static field f{chunks(kLarge), {}};
  return f;
}

field& small() {
  static field f{chunks(kSmall), {}};
  return f;
}

// The same camera over both maps, near their shared corner.
void place_camera() {
  map3d::setup_camera(1500.0f, 1500.0f, kViewW / 2, kViewH / 2, 30.0f, kViewW, kViewH, map3d::kDefaultScale, 48.0f,
                      1.0f, 0.0f);
}

std::size_t g_large_in_view = 0;
std::size_t g_small_in_view = 0;
std::size_t g_scan_in_view = 0;

void walk(benchmark::State& state, field& f, std::size_t& found) {
  place_camera();
  map3d::refresh_sphere_grid(f.grid, f.list);
  std::vector<std::uint32_t> ids;
  std::vector<float> depths;
  for (auto _ : state) {
    map3d::spheres_in_view(f.grid, kViewW, kViewH, ids, &depths);
    benchmark::DoNotOptimize(ids.data());
  }
  found = ids.size();
}

void BM_ChunksInViewLargeMap(benchmark::State& state) { walk(state, large(), g_large_in_view); }
void BM_ChunksInViewSmallMap(benchmark::State& state) { walk(state, small(), g_small_in_view); }

void BM_ChunksInViewEveryChunk(benchmark::State& state) {
  place_camera();
  const std::vector<map3d::ground_chunk>& list = large().list;
  std::vector<std::uint32_t> ids;
  for (auto _ : state) {
    ids.clear();
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      const map3d::ground_chunk& c = list[i];
      float depth = 0.0f;
      if (map3d::sphere_visible(c.centre_x, c.centre_y, c.centre_z, c.radius, kViewW, kViewH, &depth)) {
        ids.push_back(i);
      }
    }
    benchmark::DoNotOptimize(ids.data());
  }
  g_scan_in_view = ids.size();
}

BENCHMARK(BM_ChunksInViewLargeMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksInViewSmallMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChunksInViewEveryChunk)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

void print_chunk_view_summary(const SideBySideReporter& times) {
  const double big = times.time_of("BM_ChunksInViewLargeMap");
  const double little = times.time_of("BM_ChunksInViewSmallMap");
  const double scan = times.time_of("BM_ChunksInViewEveryChunk");
  if (big > 0.0 && little > 0.0 && scan > 0.0) {
    std::printf("chunks in a %.0f x %.0f view: %d x %d-chunk map %.2f us (%zu in view), %d x %d-chunk map %.2f us "
                "(%zu in view), ratio %.2f; every chunk of the large map tested %.0f us (%zu in view), ratio %.4f\n",
                kViewW, kViewH, kLarge, kLarge, big, g_large_in_view, kSmall, kSmall, little, g_small_in_view,
                big / little, scan, g_scan_in_view, big / scan);
  }
}

}  // namespace qm::bench
