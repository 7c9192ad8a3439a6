// Route searches on a 752 x 752 maze, 10 and 200 in a row: the search as it
// runs (arrays validated by stamp) beside the same search with its arrays
// cleared first, as a search without stamps would; and one search that runs
// into the expansion cap.
#include "bench/effects/walk_path_bench.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "client/effects/world_fx/walk_path.h"
#include "client/world/map/map_data.h"

namespace {

constexpr int kSize = 752;

// Walls every 8 tiles both ways, each wall span with one gap: short routes
// turn through gaps, long ones wind.
std::unique_ptr<CMapData> make_maze() {
  auto map = std::make_unique<CMapData>(nullptr);
  map->map_size_x = kSize;
  map->map_size_y = kSize;
  std::uint32_t roll = 0x9E3779B9u;
  const auto next = [&roll] {
    roll = roll * 1664525u + 1013904223u;
    return roll >> 8;
  };
  for (int x = 0; x < kSize; x += 8) {
    for (int y0 = 0; y0 < kSize; y0 += 8) {
      const int gap = y0 + 1 + static_cast<int>(next() % 7);
      for (int y = y0; y < y0 + 8 && y < kSize; ++y) {
        if (y != gap) map->tile_at(x, y)->walkable = 0;
      }
    }
  }
  for (int y = 4; y < kSize; y += 8) {
    for (int x0 = 0; x0 < kSize; x0 += 8) {
      const int gap = x0 + 1 + static_cast<int>(next() % 7);
      for (int x = x0 + 1; x < x0 + 8 && x < kSize; ++x) {
        if (x != gap) map->tile_at(x, y)->walkable = 0;
      }
    }
  }
  return map;
}

const CMapData& maze() {
  static const std::unique_ptr<CMapData> map = make_maze();
  return *map;
}

// Short routes: about 20 tiles across a few walls.
void run_searches(benchmark::State& state, bool clear_first) {
  const CMapData& map = maze();
  const int searches = static_cast<int>(state.range(0));
  WalkPath::find_path(map, 2, 2, 3, 3);  // grows the arrays once
  std::size_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < searches; ++i) {
      const int sx = 2 + (i * 37) % 700;
      const int sy = 2 + (i * 53) % 700;
      if (clear_first) WalkPath::clear_search_arrays();
      found += WalkPath::find_path(map, sx, sy, sx + 17, sy + 19).size();
    }
  }
  benchmark::DoNotOptimize(found);
}

void BM_WalkPathStamped(benchmark::State& state) { run_searches(state, false); }
void BM_WalkPathCleared(benchmark::State& state) { run_searches(state, true); }

// A goal sealed in: the search gives up at its expansion cap.
void BM_WalkPathCapped(benchmark::State& state) {
  static const std::unique_ptr<CMapData> map = [] {
    auto m = make_maze();
    for (int x = 399; x <= 401; ++x) {
      for (int y = 399; y <= 401; ++y) m->tile_at(x, y)->walkable = 0;
    }
    return m;
  }();
  for (auto _ : state) benchmark::DoNotOptimize(WalkPath::find_path(*map, 10, 10, 400, 400).size());
}

BENCHMARK(BM_WalkPathStamped)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkPathCleared)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkPathCapped)->Unit(benchmark::kMillisecond);

}  // namespace

namespace qm::bench {

void walk_path_summary(const SideBySideReporter& reporter) {
  for (const char* n : {"10", "200"}) {
    const double stamped = reporter.time_of(std::string("BM_WalkPathStamped/") + n);
    const double cleared = reporter.time_of(std::string("BM_WalkPathCleared/") + n);
    if (stamped <= 0.0 || cleared <= 0.0) continue;
    std::printf("walk path, %s short searches: stamped %.1f us, cleared %.1f us, %.1fx\n", n,
                stamped, cleared, cleared / stamped);
  }
  const double capped = reporter.time_of("BM_WalkPathCapped");
  if (capped > 0.0) std::printf("walk path, one capped search: %.2f ms\n", capped);
}

}  // namespace qm::bench
