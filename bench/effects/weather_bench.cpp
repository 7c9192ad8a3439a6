// The weather layer: a frame of heavy rain (full drop and splash pools)
// against light rain, per drop; and a storm's bolts drawn through the one
// reused line list against a list allocated for every bolt.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/core/sprite_tables.h"
#include "client/effects/weather/weather_fx.h"
#include "client/map3d/world_turn_view.h"
#include "client/render/render_types.h"
#include "client/world/map/map_data.h"
#include "tests/support/recording_backend.h"

namespace {

using qm::shared::render::ColoredSegment;

// The time in milliseconds that the weather sees. Only frame() moves it, so the rain's progress
// depends on the number of frames and not on how fast the machine runs them.
std::int64_t g_now = 1000000;

// Keeps nothing it is given; with `fresh`, copies every line list into a
// list made for it, as drawing without the shared list would.
class NullRenderer : public qm::test::RecordingRenderer {
 public:
  NullRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  // Replaces the recording of the base class without calling it, so the record does not grow
  // during a run.
  void draw_lines(const ColoredSegment* segments, std::int32_t count, bool) override {
    if (fresh) {
      std::vector<ColoredSegment> list;
      // The list grows by push_back with nothing reserved, so the per-bolt variant pays for the
      // regrowth as well as for the first allocation.
      for (std::int32_t i = 0; i < count; ++i) list.push_back(segments[i]);
      benchmark::DoNotOptimize(list.data());
      sink += list.size();
    } else {
      sink += static_cast<std::size_t>(count);
    }
  }
  void fill_rect(std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                 const qm::shared::render::RgbaColor*) override {
    ++sink;
  }
  // Selects the copying variant. The renderer is shared by all the benchmarks here, so whoever
  // sets this must clear it again.
  bool fresh = false;
  // Counts the segments and rectangles received, by the same amount in both variants. It is read
  // after the loops so that the work has a visible result.
  std::size_t sink = 0;
};

// Answers no to every sound question and ignores play and stop, so no audio work enters the
// timings.
class QuietAudio : public WeatherAudio {
 public:
  bool sounds_on() const override { return false; }
  bool ambient_on() const override { return false; }
  bool music_on() const override { return false; }
  void play_loop(int) override {}
  void stop(int) override {}
};

// WeatherFx is a single instance for the whole process. The scene binds its own renderer, sprites,
// camera and map to it, and the destructor unbinds them while those members still exist.
struct Scene {
  Scene() : game(0, 0) {
    qm::shared::set_time_ms_source([] { return g_now; });
    game.map_data = std::make_unique<CMapData>(&game);
    game.map_data->set_pivot(100, 100);
    // The camera sits at 3200 on both axes, the pivot of 100 times 32.
    game.camera.x = 100 * 32;
    game.camera.y = 100 * 32;
    WeatherFx::set_audio(&audio);
    WeatherFx& weather = WeatherFx::instance();
    weather.bind(&renderer, &sprites, &game.camera.x);
    weather.set_map_data(game.map_data.get());
  }
  ~Scene() {
    WeatherFx::instance().unbind();
    WeatherFx::set_audio(nullptr);
  }
  CGame game;
  QuietAudio audio;
  NullRenderer renderer;
  SpriteTable sprites;
};

// Built on the first call and then shared by the rain and bolt benchmarks. It has to be called
// before WeatherFx is used, because its constructor does the binding.
Scene& scene() {
  static Scene s;
  return s;
}

// The clock moves first, so update already sees the new time. One frame is 16 ms.
void frame(WeatherFx& weather) {
  g_now += 16;
  weather.update(static_cast<std::uint32_t>(g_now));
  weather.draw();
}

// Resets the shared weather, starts rain of the given kind and runs 300 untimed frames, 4.8 s of
// weather time, so that the timed frames start with drops already falling.
void run_rain(benchmark::State& state, int kind) {
  Scene& s = scene();
  WeatherFx& weather = WeatherFx::instance();
  weather.reset();
  weather.set_weather(true, kind);
  // Fill the pools before timing.
  for (int i = 0; i < 300; ++i) frame(weather);
  // Set to zero and counted again in each iteration, so the counter reports the active drops of
  // the last frame and not a sum. The count runs inside the timed loop for heavy and light rain
  // alike.
  std::size_t drops = 0;
  for (auto _ : state) {
    frame(weather);
    drops = 0;
    for (const RainDrop& d : weather.drops()) drops += d.active ? 1 : 0;
  }
  state.counters["drops"] = static_cast<double>(drops);
  state.counters["splashes"] = static_cast<double>(weather.splashes().size());
  benchmark::DoNotOptimize(s.renderer.sink);
  // The rain is switched off and its particles dropped because the next benchmark uses the same
  // WeatherFx.
  weather.set_weather(false, 0);
  weather.clear_particles();
}

void BM_WeatherHeavyRain(benchmark::State& state) { run_rain(state, 3); }

// The whole pools: a wide turned view triples the drops of heavy rain to
// 2100, and their splashes reach the cap. The flat drawing culls the drops
// that land beyond the screen, as the 3D drawing culls its unprojectable ones.
void BM_WeatherFullPools(benchmark::State& state) {
  WorldTurnView& view = world_turn_view();
  // The turned view is shared state, so it is copied before being replaced and put back
  // afterwards, along with the forced flag. The light rain benchmark is registered after this one
  // and would otherwise run under the wide view.
  const WorldTurnView saved = view;
  view = WorldTurnView{};
  view.on = true;
  view.eye_height = 1000.0f;
  view.f = 100.0f;
  world_turn_view_forced() = true;
  run_rain(state, 3);
  world_turn_view_forced() = false;
  view = saved;
}
void BM_WeatherLightRain(benchmark::State& state) { run_rain(state, 1); }

// One storm strike's bolts a frame: a thick one and two thin ones, long.
void run_bolts(benchmark::State& state, bool fresh) {
  Scene& s = scene();
  s.renderer.fresh = fresh;
  WeatherFx& weather = WeatherFx::instance();
  for (auto _ : state) {
    weather.spawn_lightning(400, -400, 420, 560, 0, 0, 1, 20, 1);
    weather.spawn_lightning(400, -400, 420, 560, 4, 2, 2, 20, 1);
    weather.spawn_lightning(400, -400, 420, 560, -2, -2, 2, 20, 1);
  }
  s.renderer.fresh = false;
  benchmark::DoNotOptimize(s.renderer.sink);
}

void BM_BoltsSharedList(benchmark::State& state) { run_bolts(state, false); }
void BM_BoltsListPerBolt(benchmark::State& state) { run_bolts(state, true); }

}  // namespace

BENCHMARK(BM_WeatherHeavyRain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeatherFullPools)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WeatherLightRain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoltsSharedList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoltsListPerBolt)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

// Compares cost per drop and not per frame, since the two rains differ in how many drops they
// hold. For example, 70 us for 700 drops is 0.1 us each and 16 us for 200 drops is 0.08 us each,
// which prints as 1.25x.
void weather_summary(const SideBySideReporter& reporter) {
  const double heavy = reporter.time_of("BM_WeatherHeavyRain");
  const double light = reporter.time_of("BM_WeatherLightRain");
  const double heavy_drops = reporter.counter_of("BM_WeatherHeavyRain", "drops");
  const double light_drops = reporter.counter_of("BM_WeatherLightRain", "drops");
  // time_of and counter_of give -1 for a benchmark that did not run, so testing for more than zero
  // rules out both absent figures and a division by zero drops.
  if (heavy > 0.0 && light > 0.0 && heavy_drops > 0.0 && light_drops > 0.0) {
    const double per_heavy = heavy / heavy_drops;
    const double per_light = light / light_drops;
    std::printf("weather: heavy rain %.1f us for %.0f drops (%.4f us a drop), light rain %.1f us for "
                "%.0f drops (%.4f us a drop): %.2fx a drop (goal <= 1.3x)\n",
                heavy, heavy_drops, per_heavy, light, light_drops, per_light, per_heavy / per_light);
  } else {
    std::printf("weather: no drops fell (heavy %.0f, light %.0f); no per-drop figure\n", heavy_drops,
                light_drops);
  }
  const double full = reporter.time_of("BM_WeatherFullPools");
  const double full_drops = reporter.counter_of("BM_WeatherFullPools", "drops");
  const double full_splashes = reporter.counter_of("BM_WeatherFullPools", "splashes");
  // Light rain is the reference here too, so this line needs its figures as well as those of the
  // full pools.
  if (full > 0.0 && full_drops > 0.0 && light > 0.0 && light_drops > 0.0) {
    std::printf("weather: full pools %.1f us for %.0f drops and %.0f splashes (%.4f us a drop): "
                "%.2fx a drop of light rain (goal <= 1.3x)\n",
                full, full_drops, full_splashes, full / full_drops,
                (full / full_drops) / (light / light_drops));
  }
  const double shared = reporter.time_of("BM_BoltsSharedList");
  const double fresh = reporter.time_of("BM_BoltsListPerBolt");
  // The ratio is the separate lists over the shared one, so higher is better: 6 us against 2 us
  // prints 3.00x.
  if (shared > 0.0 && fresh > 0.0) {
    std::printf("bolts: one shared line list %.2f us a strike, a list per bolt %.2f us: %.2fx "
                "(goal >= 2x)\n",
                shared, fresh, fresh / shared);
  }
}

}  // namespace qm::bench
