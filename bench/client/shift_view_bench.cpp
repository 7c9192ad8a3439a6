// The view shift of a full object window, every cell holding a living
// object and a corpse with names too long for the short-string buffer, moved
// in place; beside the baseline of copying the same cells through a second
// buffer and back. Both run in one program; compare their times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/world/map/map_data.h"

namespace {

void fill_window(CMapData& map) {
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      MapCell& cell = *map.cell_at_offset(dx, dy);
      cell.object_id = static_cast<std::uint16_t>(10000 + dx * kObjectWindowSize + dy);
      cell.object_type = 10;
      cell.name = "Monster with a long name " + std::to_string(dx) + "-" + std::to_string(dy);
      cell.corpse_type = 1;
      cell.corpse_name = "Fallen adventurer number " + std::to_string(dx * dy);
      cell.ground_item_id = 12;
    }
  }
}

// The rings a shift empties get their objects back, as the object block of
// the shifting message would give them.
void refill_rings(CMapData& map) {
  for (int dx = 0; dx < kObjectWindowSize; ++dx) {
    for (int dy = 0; dy < kObjectWindowSize; ++dy) {
      if (dx > 1 && dx < kObjectWindowSize - 2 && dy > 1 && dy < kObjectWindowSize - 2) continue;
      MapCell& cell = *map.cell_at_offset(dx, dy);
      cell.object_type = 10;
      cell.name = "Monster with a long name at the edge of view";
      cell.corpse_name = "Fallen adventurer at the edge of view";
    }
  }
}

void BM_ShiftViewInPlace(benchmark::State& state) {
  auto map = std::make_unique<CMapData>(nullptr);
  map->set_pivot(1000, 1000);
  fill_window(*map);
  std::uint8_t direction = 3;
  for (auto _ : state) {
    map->shift_view(direction);
    direction = direction == 3 ? 7 : 3;
    state.PauseTiming();
    refill_rings(*map);
    state.ResumeTiming();
    benchmark::DoNotOptimize(map->cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjectWindowCells);
}

// Baseline: the same move done the plain way, into a second window and back.
void BM_ShiftViewSecondBuffer(benchmark::State& state) {
  auto map = std::make_unique<CMapData>(nullptr);
  map->set_pivot(1000, 1000);
  fill_window(*map);
  std::vector<MapCell> second(static_cast<std::size_t>(kObjectWindowCells));
  int dx = 1;
  for (auto _ : state) {
    for (int h = 0; h < kObjectWindowSize; ++h) {
      for (int l = 0; l < kObjectWindowSize; ++l) {
        const int sx = h + dx;
        MapCell& dest = second[static_cast<std::size_t>(h * kObjectWindowSize + l)];
        if (sx < 0 || sx >= kObjectWindowSize || h <= 1 || h >= kObjectWindowSize - 2 || l <= 1 ||
            l >= kObjectWindowSize - 2) {
          dest.reset();
        } else {
          dest = map->cells[static_cast<std::size_t>(sx * kObjectWindowSize + l)];
        }
      }
    }
    for (std::size_t i = 0; i < second.size(); ++i) map->cells[i] = second[i];
    dx = -dx;
    state.PauseTiming();
    refill_rings(*map);
    state.ResumeTiming();
    benchmark::DoNotOptimize(map->cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjectWindowCells);
}

BENCHMARK(BM_ShiftViewInPlace)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShiftViewSecondBuffer)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
