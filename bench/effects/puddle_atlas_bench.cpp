// One rebuild of the rain puddles' 128 x 128 atlas while it rains hard
// (choosing the 16 nearest of the placed puddles and painting their masks)
// beside only clearing the atlas. Compare the two times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "bench/effects/walk_path_bench.h"
#include "client/core/game.h"
#include "client/effects/weather/puddle_layer.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace {

struct WetMap {
  WetMap() : game(0, 0) {
    game.map_key = "vuzariv";
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->map_size_x = 300;
    game.map_data->map_size_y = 300;
    player.x = 150;
    player.y = 150;
    game.player = &player;
    game.camera.x = 150 * 32 - 400;
    game.camera.y = 150 * 32 - 300;
    PuddleLayer& layer = puddle_layer();
    layer.level = 1.0f;
    place_puddles(game, 150, 150);
  }
  ~WetMap() { game.player = nullptr; }
  CPlayer player;
  CGame game;
};

void BM_PuddleAtlasRebuild(benchmark::State& state) {
  WetMap wet;
  for (auto _ : state) {
    collect_visible_puddles(wet.game, false);
    benchmark::DoNotOptimize(puddle_layer().atlas_pixels.data());
    benchmark::ClobberMemory();
  }
  state.counters["drawn"] = static_cast<double>(puddle_layer().draw_list.size());
  state.counters["placed"] = static_cast<double>(puddle_layer().puddles.size());
}

void BM_PuddleAtlasClear(benchmark::State& state) {
  PuddleLayer& layer = puddle_layer();
  for (auto _ : state) {
    std::memset(layer.atlas_pixels.data(), 0, layer.atlas_pixels.size());
    benchmark::DoNotOptimize(layer.atlas_pixels.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_PuddleAtlasRebuild);
BENCHMARK(BM_PuddleAtlasClear);

}  // namespace

// The route search, highlight, monster effect and stowed item benchmarks share
// this program; their summaries follow.
int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    qm::bench::walk_path_summary(times);
    qm::bench::spell_hd_summary(times);
    qm::bench::monster_fx_summary(times);
    qm::bench::weapon_stow_summary(times);
    qm::bench::world_effects_summary(times);
    qm::bench::character_shader_summary(times);
    qm::bench::weather_summary(times);
    qm::bench::terrain_masks_summary(times);
    qm::bench::hero_aura_summary(times);
    qm::bench::rift_summary(times);
    qm::bench::teleport_summary(times);
    qm::bench::combat_fx_summary(times);
    qm::bench::fishing_summary(times);
  });
}
