// Two figures of the 3D map on the card: the GPU build of a large map in the
// frame driver's 30 ms steps (goal: no step longer than the budget plus its
// dearest texture or layer batch), and the background pass of the dev
// world's 3D map beside the same view's ground drawn as 2D tiles (goal: at
// most 3 times). Needs an X display (run under xvfb-run -a).
#include "bench/client/map3d_upload.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/client/ground_frame.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/sprite_tables.h"
#include "client/map3d/gl/gl_build.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/scene/gpu_build.h"
#include "client/map3d/scene/map_cache.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "client/render/sfml_renderer.h"
#include "client/world/map/map_data.h"
#include "tests/support/m3d_writer.h"
#include "tests/support/temp_dir.h"
#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/world_generator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The frame driver's budget for one load step.
constexpr float kStepBudgetMs = 30.0f;
constexpr double kGoalRatio = 3.0;
constexpr int kFloorLayers = 2000;
constexpr int kTextures = 300;
constexpr int kAtlasColumns = 50;
constexpr int kGridSide = 64;
constexpr int kBuildsTimed = 3;
// The seed `make run` generates the dev world with.
constexpr std::uint32_t kWorldSeed = 1;
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// The sheet set the demo ground's sprite key opens (its first key and size).
constexpr const char* kGroundSheetFile = "sprites/tiles/maptiles2.pak";
constexpr int kGroundSheets = 15;
constexpr int kWarmUpFrames = 5;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The map of the first figure: 2,000 distinct floor layers over a 64 x 64
// grid and 300 small file textures of four sizes.
qm::test::M3dFile bulk_map() {
  qm::test::M3dFile file;
  const int rows = (kFloorLayers + kAtlasColumns - 1) / kAtlasColumns;
  const int atlas_w = 32 * kAtlasColumns;
  const int atlas_h = 32 * rows;
  std::vector<std::uint8_t> colour(static_cast<std::size_t>(atlas_w) * atlas_h * 4);
  for (int y = 0; y < atlas_h; ++y) {
    for (int x = 0; x < atlas_w; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * atlas_w + x) * 4;
      const int layer = (y / 32) * kAtlasColumns + x / 32;
      colour[i] = static_cast<std::uint8_t>(layer * 7 + x);
      colour[i + 1] = static_cast<std::uint8_t>(layer * 13 + y);
      colour[i + 2] = static_cast<std::uint8_t>(layer + x * y);
      colour[i + 3] = 255;
    }
  }
  file.atlas_columns = kAtlasColumns;
  file.atlas_layers = kFloorLayers;
  file.atlas_colour = qm::test::tga_image(atlas_w, atlas_h, colour);
  file.atlas_alpha = qm::test::tga_image(atlas_w, atlas_h, std::array<std::uint8_t, 4>{255, 255, 255, 255});
  file.width = kGridSide;
  file.height = kGridSide;
  for (int i = 0; i < kGridSide * kGridSide; ++i) file.cells.push_back(static_cast<std::uint16_t>(i % kFloorLayers));
  for (int t = 0; t < kTextures; ++t) {
    const int side = 32 << (t % 4);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(side) * side * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>((i * 31 + t * 17) % 251);
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    file.textures.push_back({0, qm::test::tga_image(side, side, pixels)});
  }
  return file;
}

// The renderer's own build on the real clock, noting what each texture and
// each batch of floor layers cost on the way.
class observed_build final : public map3d::gl_build {
 public:
  void texture(map3d::scene_t& scene, std::size_t index) override {
    const double start = now_ms();
    map3d::gl_build::texture(scene, index);
    texture_ms = std::max(texture_ms, now_ms() - start);
  }
  bool upload_floor_layers(map3d::scene_t& scene, float budget_ms, double start_ms) override {
    const bool making = scene.floor_array_textures.empty();
    double last = now_ms();
    bool first = true;
    const bool done = scene.upload_floor_layers(budget_ms, start_ms, [&] {
      const double now = now_ms();
      note_batch(now - last, first && making);
      first = false;
      last = now;
      return now;
    });
    // The clock is not read after the last batch of all.
    if (done && !scene.gl_failed) note_batch(now_ms() - last, first && making);
    return done;
  }

  double texture_ms = 0.0;
  double batch_ms = 0.0;
  // The call that makes the arrays: their creation and the first batch.
  double arrays_and_batch_ms = 0.0;

 private:
  void note_batch(double ms, bool with_arrays) {
    double& slot = with_arrays ? arrays_and_batch_ms : batch_ms;
    slot = std::max(slot, ms);
  }
};

struct build_figures {
  int steps = 0;
  int steps_over_budget = 0;
  double longest_step_ms = 0.0;
  double longest_finished_ms = 0.0;  // the step and the card's queued work
  double last_step_ms = 0.0;
  std::string last_stages;
  double texture_ms = 0.0;
  double batch_ms = 0.0;
  double arrays_and_batch_ms = 0.0;
  bool ready = true;
  int builds = 0;
  // The process's first mipmapped texture, made before the timed builds:
  // the driver sets its mipmap path up then, once.
  double first_texture_ms = -1.0;
};

build_figures& figures() {
  static build_figures f;
  return f;
}

struct base_view {
  int column = 0;
  int pixel_x = 0;
  int row = 0;
  int pixel_y = 0;
};

base_view& chosen_view() {
  static base_view v;
  return v;
}

// One process-wide setting: the renderer with its 800 x 600 back buffer
// (24-bit depth, where the program draws the 3D background), the dev world
// and the bulk map in a folder of their own, made the working folder.
struct Fixture {
  qm::test::TempDir dir;
  std::unique_ptr<qm::test::ScopedWorkingDir> here;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  sf::RenderTexture* target = nullptr;
  SpriteTable tiles;
  std::unique_ptr<CMapData> map2d;
  std::string error;

  Fixture() {
    try {
      qm::dev_world::generate_demo_world(dir.path(), kWorldSeed);
      qm::test::write_m3d(dir.path() / "mapdata" / "bulk3d.m3d", bulk_map());
    } catch (const std::exception& e) {
      error = e.what();
      return;
    }
    here = std::make_unique<qm::test::ScopedWorkingDir>(dir.path());
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    if (!renderer->create_render_textures() || !renderer->back_buffer_has_depth()) {
      error = "no back buffer with a depth buffer";
      return;
    }
    target = renderer->back_buffer();
    if (target == nullptr || !target->setActive(true) || !map3d::build_shaders()) {
      error = "no OpenGL context with the renderer's programs";
      return;
    }
    figures().first_texture_ms = first_texture_ms();
    const std::string sheets = (dir.path() / kGroundSheetFile).string();
    const auto first_key = static_cast<std::uint64_t>(qm::dev_world::demo_ground_sprite());
    for (int i = 0; i < kGroundSheets; ++i) {
      auto* sheet = new qm::shared::sprite::SFMLSprite(renderer.get(), sheets, i, false);
      tiles.set(first_key + static_cast<std::uint64_t>(i), sheet);
    }
    map2d = std::make_unique<CMapData>(nullptr);
    map2d->open_map_data_file(qm::dev_world::kDemo3dMapPath);
    choose_view();
  }
  ~Fixture() {
    tiles.clear();
  }

  static double first_texture_ms() {
    map3d::scene_t scratch;
    map3d::texture_t t;
    t.data = qm::test::tga_image(32, 32, std::array<std::uint8_t, 4>{90, 120, 60, 255});
    scratch.textures.push_back(std::move(t));
    const auto start = Clock::now();
    scratch.texture(0);
    glFinish();
    return ms_since(start);
  }

  // The view centred between the pool and the lava pit, so the pass draws
  // what shows through the ground's holes, kept inside the map.
  void choose_view() {
    const qm::dev_world::Demo3dLayout layout = qm::dev_world::demo_3d_layout(kWorldSeed);
    float cx = 32.0f * map2d->map_size_x / 2.0f;
    float cy = 32.0f * map2d->map_size_y / 2.0f;
    if (!layout.pool.empty() && !layout.lava.empty()) {
      cx = 16.0f * static_cast<float>(layout.pool.front().x + layout.lava.front().x) + 16.0f;
      cy = 16.0f * static_cast<float>(layout.pool.front().y + layout.lava.front().y) + 16.0f;
    }
    const int vx = std::clamp(static_cast<int>(cx) - kWidth / 2, 0, std::max(0, 32 * map2d->map_size_x - kWidth));
    const int vy = std::clamp(static_cast<int>(cy) - kHeight / 2, 0, std::max(0, 32 * map2d->map_size_y - kHeight));
    chosen_view() = {vx / 32, vx % 32, vy / 32, vy % 32};
  }

  // Polls the load as the frame driver does until it answers; false when
  // the map is not drawn in 3D.
  bool make_current(const std::string& name) {
    map3d::request_map(name);
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    int answer = map3d::kLoadWorking;
    while (answer == map3d::kLoadWorking && Clock::now() < deadline) {
      answer = map3d::load_map(name, target, kStepBudgetMs);
      if (answer == map3d::kLoadWorking) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return answer == map3d::kLoadReady;
  }

  float view_x() const { return static_cast<float>(chosen_view().column * 32 + chosen_view().pixel_x); }
  float view_y() const { return static_cast<float>(chosen_view().row * 32 + chosen_view().pixel_y); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

// One build of a fresh copy of the bulk map, from the request to ready,
// timing every load step (a call that finds the uploads pending or
// finishes them) on its own.
void build_once(Fixture& f, const std::string& name, observed_build& observer) {
  build_figures& out = figures();
  map3d::request_map(name);
  const auto deadline = Clock::now() + std::chrono::seconds(120);
  int answer = map3d::kLoadWorking;
  while (answer == map3d::kLoadWorking && Clock::now() < deadline) {
    const bool pending_before = map3d::build_pending() && map3d::state().name == name;
    const auto start = Clock::now();
    answer = map3d::load_map(name, f.target, kStepBudgetMs);
    const double step_ms = ms_since(start);
    const bool pending_after = map3d::build_pending() && map3d::state().name == name;
    if (!pending_before && !pending_after && answer == map3d::kLoadWorking) {
      // The read is still under way on the loading thread: no step yet.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if (f.target->setActive(true)) glFinish();
    const double finished_ms = ms_since(start);
    ++out.steps;
    out.longest_step_ms = std::max(out.longest_step_ms, step_ms);
    if (step_ms > kStepBudgetMs) ++out.steps_over_budget;
    out.longest_finished_ms = std::max(out.longest_finished_ms, finished_ms);
    if (answer != map3d::kLoadWorking) {
      out.last_step_ms = std::max(out.last_step_ms, step_ms);
      out.last_stages = map3d::last_build_timing();
    }
  }
  out.ready = out.ready && answer == map3d::kLoadReady;
  out.texture_ms = std::max(out.texture_ms, observer.texture_ms);
  out.batch_ms = std::max(out.batch_ms, observer.batch_ms);
  out.arrays_and_batch_ms = std::max(out.arrays_and_batch_ms, observer.arrays_and_batch_ms);
  ++out.builds;
}

void BM_Map3dUploadSteps(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  int copy = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A name of its own each time, so no cached scene stands in for the build.
    const std::string name = "bulk3d" + std::to_string(++copy);
    std::error_code ec;
    fs::copy_file("mapdata/bulk3d.m3d", "mapdata/" + name + ".m3d", fs::copy_options::overwrite_existing, ec);
    observed_build observer;
    map3d::set_gpu_build(&observer);
    state.ResumeTiming();
    build_once(f, name, observer);
    state.PauseTiming();
    map3d::set_gpu_build(nullptr);
    state.ResumeTiming();
  }
  const build_figures& out = figures();
  state.counters["steps"] = static_cast<double>(out.steps) / std::max(1, out.builds);
  state.counters["longest_ms"] = out.longest_step_ms;
}
BENCHMARK(BM_Map3dUploadSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(kBuildsTimed);

void BM_Map3dBasePass(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  if (!f.make_current(qm::dev_world::kDemo3dMapKey)) {
    state.SkipWithError("the demo 3D map did not build");
    return;
  }
  map3d::setup_view_camera(f.view_x(), f.view_y(), static_cast<float>(kWidth), static_cast<float>(kHeight),
                           map3d::view_state().zoom);
  float time = 0.0f;
  // The driver compiles its fragment code for each new state on first use.
  for (int i = 0; i < kWarmUpFrames; ++i) map3d::draw_scene_base(*f.target, time);
  for (auto _ : state) {
    map3d::draw_scene_base(*f.target, time);
    if (f.target->setActive(true)) glFinish();
    time += 1.0f / 60.0f;
  }
  state.counters["triangles"] = map3d::state().triangle_count;
}
BENCHMARK(BM_Map3dBasePass)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dBasePassGround2d_Baseline(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.error.empty()) {
    state.SkipWithError(f.error.c_str());
    return;
  }
  const base_view& v = chosen_view();
  const qm::bench::GroundView view{v.column, v.pixel_x, v.row, v.pixel_y, kWidth, kHeight};
  sf::RenderTarget* target = f.renderer->current_target();
  for (int i = 0; i < kWarmUpFrames; ++i) qm::bench::draw_ground_per_sheet(*f.map2d, f.tiles, *target, view);
  f.renderer->flush_sprites();
  for (auto _ : state) {
    benchmark::DoNotOptimize(qm::bench::draw_ground_per_sheet(*f.map2d, f.tiles, *target, view));
    f.renderer->flush_sprites();
    if (f.target->setActive(true)) glFinish();
  }
}
BENCHMARK(BM_Map3dBasePassGround2d_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_map3d_upload_summary(const SideBySideReporter& times) {
  const build_figures& b = figures();
  if (b.builds > 0) {
    const double dearest = std::max(b.texture_ms, b.batch_ms);
    const double limit = kStepBudgetMs + dearest;
    const bool met = b.ready && b.longest_step_ms <= limit;
    std::printf("\nGPU build of %d floor layers and %d textures in %.0f ms steps (%d builds, %s): %.1f steps a build, "
                "%d of %d over the budget; longest step %.2f ms beside the %.0f ms budget (%.2f ms with the card "
                "finished)\n",
                kFloorLayers, kTextures, kStepBudgetMs, b.builds, b.ready ? "all ready" : "NOT ready",
                static_cast<double>(b.steps) / b.builds, b.steps_over_budget, b.steps, b.longest_step_ms,
                kStepBudgetMs, b.longest_finished_ms);
    std::printf("  dearest texture %.2f ms, dearest batch of floor layers %.2f ms (the arrays' creation and the "
                "first batch %.2f ms); goal (no step above %.0f + %.2f = %.2f ms): %s\n",
                b.texture_ms, b.batch_ms, b.arrays_and_batch_ms, kStepBudgetMs, dearest, limit,
                met ? "met" : "missed");
    std::printf("  the finishing step %.2f ms [%s]; the process's first texture, before the builds: %.2f ms\n",
                b.last_step_ms, b.last_stages.c_str(), b.first_texture_ms);
  }
  const double base = times.time_of("BM_Map3dBasePass/real_time");
  const double ground = times.time_of("BM_Map3dBasePassGround2d_Baseline/real_time");
  if (base > 0.0 && ground > 0.0) {
    const base_view& v = chosen_view();
    const double ratio = base / ground;
    std::printf("huntzone3d background pass, 800 x 600 at tile %d, %d: %.3f ms a frame; the same view's 2D ground "
                "%.3f ms; base / ground %.2f (goal <= %.1f: %s)\n",
                v.column, v.row, base, ground, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
}

}  // namespace qm::bench
