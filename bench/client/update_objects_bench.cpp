// The per-frame object update over 2,000 animated monsters around the view,
// frame sounds and all, and the slide advance over the whole object window
// that the drawing runs each frame, beside the baseline of a loop that only
// steps the same cells' animations. All run in one program on a clock moved
// 16 ms a frame; compare their times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/world/view/camera_placement.h"
#include "client/world/map/map_data.h"

namespace {

constexpr int kObjects = 2000;
constexpr int kPivot = 300;
// The camera that centres the updated region on window offset (40, 40).
constexpr std::int16_t kCamX = 32 * kPivot + 28 * 32;
constexpr std::int16_t kCamY = 32 * kPivot + 31 * 32;

std::int64_t g_now = 100000;
// Long enough that no slide ends while the benchmark runs.
constexpr std::uint32_t kEndlessSlideMs = 1u << 30;

// Monsters walking, swinging and getting hit, spread over the region the
// update visits, every animation looping with its own phase.
std::unique_ptr<CMapData> animated_window() {
  auto map = std::make_unique<CMapData>(nullptr);
  map->set_pivot(kPivot, kPivot);
  for (int type = 10; type < 40; ++type) {
    for (int action = 0; action < kTimingActions; ++action) {
      map->action_timing[type][action] = ActionTiming{7, static_cast<std::int16_t>(60 + type)};
    }
  }
  int placed = 0;
  for (int dx = 5; dx < 76 && placed < kObjects; ++dx) {
    for (int dy = 5; dy < 76 && placed < kObjects; dy += 2) {
      MapCell& cell = *map->cell_at_offset(dx, dy);
      cell.object_id = static_cast<std::uint16_t>(10000 + placed);
      cell.object_type = static_cast<std::int16_t>(10 + placed % 30);
      cell.name = "monster";
      const auto action = static_cast<std::uint8_t>((placed % 3) == 0 ? 1 : (placed % 3) == 1 ? 3 : 6);
      cell.animation.set(action, 3, 7, 70, 1, static_cast<std::uint8_t>(placed % 7));
      cell.animation.last_step_ms = static_cast<std::uint32_t>(g_now - placed % 60);
      // Every monster gliding in from a neighbouring tile for the whole run.
      cell.motion.active = 1;
      cell.motion.start_x = static_cast<float>((placed % 3 - 1) * 32);
      cell.motion.start_y = static_cast<float>((placed % 5 % 3 - 1) * 32);
      cell.motion.start_ms = static_cast<std::uint32_t>(g_now);
      cell.motion.duration_ms = kEndlessSlideMs;
      ++placed;
    }
  }
  return map;
}

struct FakeClock {
  FakeClock() {
    qm::shared::set_time_ms_source([] { return g_now; });
  }
  ~FakeClock() { qm::shared::set_time_ms_source({}); }
};

void BM_UpdateObjects(benchmark::State& state) {
  FakeClock clock;
  auto map = animated_window();
  const std::string local = "hero";
  for (auto _ : state) {
    g_now += 16;
    benchmark::DoNotOptimize(map->update_objects(local, kCamX, kCamY));
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// The frame's object work: the update, then every cell's slide as the drawing
// advances it before placing the camera.
void BM_UpdateObjectsAndSlides(benchmark::State& state) {
  FakeClock clock;
  auto map = animated_window();
  const std::string local = "hero";
  for (auto _ : state) {
    g_now += 16;
    benchmark::DoNotOptimize(map->update_objects(local, kCamX, kCamY));
    qm::client::advance_motion_offsets(*map, static_cast<std::uint32_t>(g_now));
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// The slide advance alone, over all 6,561 cells of the window.
void BM_SlidesOnly(benchmark::State& state) {
  auto map = animated_window();
  for (auto _ : state) {
    g_now += 16;
    qm::client::advance_motion_offsets(*map, static_cast<std::uint32_t>(g_now));
    benchmark::DoNotOptimize(map->cells.data());
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

// Baseline: only the animation step of every occupied cell.
void BM_AnimationStepOnly(benchmark::State& state) {
  auto map = animated_window();
  for (auto _ : state) {
    g_now += 16;
    const auto now = static_cast<std::uint32_t>(g_now);
    int changed = 0;
    for (MapCell& cell : map->cells) {
      if (cell.object_type != 0) changed += cell.animation.step(now) ? 1 : 0;
    }
    benchmark::DoNotOptimize(changed);
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}

BENCHMARK(BM_UpdateObjects);
BENCHMARK(BM_UpdateObjectsAndSlides);
BENCHMARK(BM_SlidesOnly);
BENCHMARK(BM_AnimationStepOnly);

}  // namespace

BENCHMARK_MAIN();
