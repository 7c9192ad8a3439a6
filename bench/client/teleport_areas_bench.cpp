// The teleport areas of a full 180 x 180 tile window: one large area over a
// third of it and thousands of single-tile ones, found, split and labelled;
// beside the baseline of a plain scan of the same tiles' teleport flags. Both
// run in one program; compare their times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "client/core/game.h"
#include "client/render/screen_layout.h"
#include "client/world/map/map_data.h"
#include "client/world/teleport/teleport_areas.h"

namespace {

namespace tl = qm::client::teleport_labels;

constexpr int kCamera = 3200;
// A logical screen wider than the window cap, so the window is 180 x 180.
constexpr int kScreen = 6000;

struct Fixture {
  Fixture() : game(0, 0) {
    auto& layout = qm::shared::render::get_screen_layout();
    layout.logical_width = kScreen;
    layout.logical_height = kScreen;
    game.map_key = "benchmap";
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 752;
    game.map_data->map_size_y = 752;
    game.camera.x = kCamera;
    game.camera.y = kCamera;
    tl::find_areas(game, true);
    const tl::AreaWindow& w = tl::area_window();
    origin_x = w.origin_x;
    origin_y = w.origin_y;
    width = w.width;
    height = w.height;
    for (int ly = 0; ly < height; ++ly) {
      for (int lx = 0; lx < width; ++lx) {
        const bool large = lx < width / 3;
        const bool small = lx > width / 3 + 1 && lx % 2 == 0 && ly % 2 == 0;
        if (large || small) game.map_data->tile_at(origin_x + lx, origin_y + ly)->teleport = 1;
      }
    }
  }
  CGame game;
  int origin_x = 0, origin_y = 0, width = 0, height = 0;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_FindTeleportAreas(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    tl::find_areas(f.game, true);
    benchmark::DoNotOptimize(tl::areas().size());
  }
  state.counters["window"] = static_cast<double>(f.width * f.height);
  state.counters["records"] = static_cast<double>(tl::areas().size());
}

void BM_ScanTeleportFlags(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    int flagged = 0;
    for (int y = f.origin_y; y < f.origin_y + f.height; ++y) {
      for (int x = f.origin_x; x < f.origin_x + f.width; ++x) {
        flagged += f.game.map_data->tile_at(x, y)->teleport != 0;
      }
    }
    benchmark::DoNotOptimize(flagged);
  }
  state.counters["window"] = static_cast<double>(f.width * f.height);
}

BENCHMARK(BM_FindTeleportAreas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanTeleportFlags)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
