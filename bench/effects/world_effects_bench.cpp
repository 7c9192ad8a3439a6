// The world effect pass: its cost per fissure with a full list (twelve
// burning fissures of 600 particles and a fire ring beside one of them)
// against a single fissure, and a 3D fissure rebuilt every frame against
// resubmitting its cached batches.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "client/core/game.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/effects/world_fx/fire_ring.h"
#include "client/effects/world_fx/fissure_3d.h"
#include "client/effects/world_fx/world_effects_pass.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace {

namespace fx = qm::shared::effects;

// Milliseconds of the fake clock. The benchmarks set it outright and advance_frame steps it, so
// effect ages follow from the frame count.
std::int64_t g_now = 0;
std::size_t g_batches = 0;

// The static makes the source be installed once, however often this is called. The source reads
// g_now on each call, so assigning g_now is enough to move the effect clock.
void use_fake_clock() {
  static const bool set = [] {
    fx::set_effect_clock_source(
        [] { return std::chrono::steady_clock::time_point(std::chrono::milliseconds(g_now)); });
    return true;
  }();
  (void)set;
}

// A 3D ground with a gentle slope and a queue that only counts.
void use_fake_3d() {
  // Starts from the regular hooks and replaces some of them, so any hook not named here keeps its
  // regular behaviour. Each benchmark that calls this assigns map3d_world_fx() again when it ends.
  fx::WorldFx3d s = fx::map3d_world_fx();
  s.has_map = [] { return true; };
  s.disabled = [] { return false; };
  s.map_name = [] { return std::string("bench3d"); };
  // At the camera's focus of (1000, 1000) the ground is 10 + 20 = 30 high.
  s.ground_height = [](float x, float y) { return 0.01f * x + 0.02f * y; };
  s.ground_value = [](float, float) { return 0.0f; };
  s.has_abyss = [] { return false; };
  s.ground_is_mesh = [] { return false; };
  s.camera = [] {
    fx::WorldFxCamera c;
    c.active = true;
    c.x = 1000.0f;
    c.y = 1600.0f;
    c.z = 700.0f;
    c.focus_x = 1000.0f;
    c.focus_y = 1000.0f;
    return c;
  };
  s.submit_batch = [](const fx::WorldBatch&) { ++g_batches; };
  // The map offers no window points of its own; run_burning fills the point list directly.
  s.window_point_sets = [] { return std::vector<fx::WindowPointSet>{}; };
  fx::world_fx_3d() = s;
}

// `count` plain fissures near (1000, 1000), burning hard enough to hold
// their 600 particles; with `ring`, a fire ring beside the first one.
void lay_fissures(int count, bool ring) {
  use_fake_clock();
  fx::clear_world_particles();
  g_now = 100000;
  fx::get_time_ms();
  for (int i = 0; i < count; ++i) {
    // The fissures lie on a slanted row from (800, 900) to (1240, 1087) when there are twelve.
    fx::FissureRecord f = fx::make_fissure(800.0f + 40.0f * static_cast<float>(i),
                                           900.0f + 17.0f * static_cast<float>(i), 2.0f, 1.0f);
    f.strength = 8.0f;
    fx::world_fissures().push_back(std::move(f));
  }
  if (ring) fx::start_fire_ring(0, 900.0f, 900.0f, 160.0f, 32.0f, 0, 600000);
}

// Frames of 16 ms inside the fissures' full burn (1 s to 9 s of age).
void advance_frame() {
  g_now += 16;
  if (g_now > 109000) {
    g_now = 101000;
    for (fx::FissureRecord& f : fx::world_fissures()) f.last_update = 0;
  }
}

// The game is made on first use and kept, so its construction is not repeated for each pass
// benchmark.
std::unique_ptr<CGame>& bench_game() {
  static std::unique_ptr<CGame> game = [] {
    auto g = std::make_unique<CGame>(0, 0);
    g->camera.x = 600;
    g->camera.y = 700;
    return g;
  }();
  return game;
}

// Installs the fake ground, lays the fissures and runs 120 untimed frames, taking the clock from
// 100000 to 101920, before timing whole world effect passes. The 3D hooks are process-wide, so the
// end of the function must put them back.
void run_pass(benchmark::State& state, int count, bool ring) {
  use_fake_3d();
  lay_fissures(count, ring);
  CGame& game = *bench_game();
  // Fill every fissure to its cap before timing.
  for (int i = 0; i < 120; ++i) {
    advance_frame();
    game.run_world_effects();
  }
  // Counted between the warm-up and the timing, so it tells how full the fissures were when the
  // timed frames began.
  std::size_t particles = 0;
  for (const fx::FissureRecord& f : fx::world_fissures()) particles += f.particles.size();
  for (auto _ : state) {
    advance_frame();
    game.run_world_effects();
  }
  state.counters["fissures"] = static_cast<double>(count);
  state.counters["particles"] = static_cast<double>(particles);
  fx::clear_world_particles();
  fx::world_fx_3d() = fx::map3d_world_fx();
}

void BM_WorldPassOneFissure(benchmark::State& state) { run_pass(state, 1, false); }
void BM_WorldPassTwelveFissures(benchmark::State& state) { run_pass(state, 12, false); }
void BM_WorldPassTwelveFissuresAndRing(benchmark::State& state) { run_pass(state, 12, true); }

// The clock stands still at 103000, an age of 3 s, so each draw gets the same state and time. The
// draw before the loop builds the mesh, which leaves the cached variant with resubmission only.
void run_3d(benchmark::State& state, bool rebuild) {
  use_fake_3d();
  lay_fissures(1, false);
  g_now = 103000;
  // The first element is the fissure just laid, because lay_fissures empties the world before
  // adding to it. The reference holds only while nothing is added to or removed from the list.
  fx::FissureRecord& f = fx::world_fissures()[0];
  const auto now = static_cast<std::uint32_t>(fx::get_time_ms());
  const fx::FissureState s = fx::fissure_state_at(f, now);
  fx::draw_fissure_3d(f, s, now);
  for (auto _ : state) {
    // A changed opening is what makes a fissure rebuild between its ticks.
    if (rebuild) f.mesh_open = -1.0f;
    fx::draw_fissure_3d(f, s, now);
  }
  fx::clear_world_particles();
  fx::world_fx_3d() = fx::map3d_world_fx();
}

void BM_Fissure3dRebuiltEveryFrame(benchmark::State& state) { run_3d(state, true); }
void BM_Fissure3dCached(benchmark::State& state) { run_3d(state, false); }

// A town's burning square of 1,800 window points around the focus, alone or
// on a map whose other buildings add 200,000 points out of reach.
void run_burning(benchmark::State& state, bool wide) {
  use_fake_3d();
  use_fake_clock();
  g_now = 100000;
  fx::BurningWindows& w = fx::burning_windows();
  // The burning windows are one shared object, so they are emptied before the points are added and
  // again at the end.
  w = fx::BurningWindows{};
  auto add = [&w](float x, float y, std::size_t i) {
    fx::WindowPoint p;
    p.x = x;
    p.y = y;
    // The order runs from 0 to 59/60 and depends on the column alone, so the 30 points of one town
    // column share a value.
    p.order = static_cast<float>(i % 60) / 60.0f;
    w.points.push_back(p);
  };
  for (std::size_t i = 0; i < 1800; ++i) {
    // The town is 60 columns 40 apart and 30 rows 80 apart, spanning -200 to 2160 across and -200
    // to 2120 down, with the focus at (1000, 1000) inside it.
    add(1000.0f + static_cast<float>(i % 60) * 40.0f - 1200.0f, 1000.0f + static_cast<float>(i / 60) * 80.0f - 1200.0f, i);
  }
  if (wide) {
    for (std::size_t i = 0; i < 200000; ++i) {
      // The far points form 500 columns and 400 rows, 60 apart. The nearest column is at x 6000,
      // 5000 from the focus, while the rows run from -12000 to 11940.
      add(6000.0f + static_cast<float>(i % 500) * 60.0f, static_cast<float>(i / 500) * 60.0f - 12000.0f, i);
    }
  }
  fx::world_fx_state().burning_level = 7;
  // Sixty steps of 0.016 s, nearly one second, pass before timing, so the first steps after the
  // level is raised are not measured.
  for (int i = 0; i < 60; ++i) fx::update_burning_windows(0.016f);
  for (auto _ : state) {
    fx::update_burning_windows(0.016f);
    benchmark::DoNotOptimize(w.active.data());
  }
  // Both counters have to be read before the shared object is emptied below.
  state.counters["points"] = static_cast<double>(w.points.size());
  state.counters["active"] = static_cast<double>(w.active.size());
  w = fx::BurningWindows{};
  fx::world_fx_state().burning_level = 0;
  fx::world_fx_3d() = fx::map3d_world_fx();
}

void BM_BurningWindowsTown(benchmark::State& state) { run_burning(state, false); }
void BM_BurningWindowsTownOnAWideMap(benchmark::State& state) { run_burning(state, true); }

}  // namespace

BENCHMARK(BM_BurningWindowsTown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BurningWindowsTownOnAWideMap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldPassOneFissure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldPassTwelveFissures)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WorldPassTwelveFissuresAndRing)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fissure3dRebuiltEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Fissure3dCached)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

// The ring run is divided in two ways: by 12, which charges the whole ring to the fissures, and by
// 36, which counts the ring's 24 beside the twelve. With 100 us alone and 1800 us with the ring,
// that gives 150 us (1.50x) and 50 us (0.50x).
void world_effects_summary(const SideBySideReporter& reporter) {
  const double one = reporter.time_of("BM_WorldPassOneFissure");
  const double twelve = reporter.time_of("BM_WorldPassTwelveFissures");
  const double ring = reporter.time_of("BM_WorldPassTwelveFissuresAndRing");
  if (one > 0.0 && twelve > 0.0 && ring > 0.0) {
    std::printf("world effect pass: %.1f us alone, %.1f us a fissure of twelve (%.2fx), %.1f us a fissure "
                "of twelve with the whole ring charged to them (%.2fx; goal <= 1.5x), %.1f us a fissure "
                "counting the ring's 24 (%.2fx)\n",
                one, twelve / 12.0, twelve / 12.0 / one, ring / 12.0, ring / 12.0 / one, ring / 36.0,
                ring / 36.0 / one);
  }
  // Both runs have the same town, so a ratio near 1 means that the 200,000 distant points add
  // little to a frame.
  const double town = reporter.time_of("BM_BurningWindowsTown");
  const double wide = reporter.time_of("BM_BurningWindowsTownOnAWideMap");
  if (town > 0.0 && wide > 0.0) {
    std::printf("burning windows: a town's frame %.1f us alone, %.1f us with 200,000 points out of reach "
                "(%.2fx; goal <= 1.2x)\n",
                town, wide, wide / town);
  }
  const double rebuilt = reporter.time_of("BM_Fissure3dRebuiltEveryFrame");
  const double cached = reporter.time_of("BM_Fissure3dCached");
  // The rebuilt time is divided by the cached one, so a larger figure means that the cache saves
  // more.
  if (rebuilt > 0.0 && cached > 0.0) {
    std::printf("3D fissure: rebuilt every frame %.2f us, cached batches resubmitted %.2f us: "
                "%.1fx (goal >= 5x)\n",
                rebuilt, cached, rebuilt / cached);
  }
}

}  // namespace qm::bench
