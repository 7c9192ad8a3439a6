// The death replay captures the scene about 30 times a second while the
// player lives: the game thread's share of one capture (a read started now
// and handed over a frame later, copied out and compressed on the recorder's
// thread) beside a read-back the thread waits for followed by the JPEG
// compression on that same thread. Goal: the capture costs the game thread
// at most a fifth. Measured three ways: the call right after the scene was
// drawn (a software GL draws a frame only once something reads it, so both
// also wait for that), the call once the scene has been drawn, and what each
// adds to a whole frame. Joined to the HUD markers program for its GL
// context. Needs an X display (run under xvfb-run).
#include "bench/client/death_replay_bench.h"

#include <SFML/OpenGL.hpp>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/media/death_replay_recorder.h"
#include "client/media/jpeg_image.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace {

namespace render = qm::shared::render;

// A scene that changes each frame, as the world does.
void draw_scene(render::SFMLRenderer& renderer, int frame) {
  renderer.begin_frame();
  for (int i = 0; i < 24; ++i) {
    const render::RgbaColor c{static_cast<std::uint8_t>(i * 10 + frame), static_cast<std::uint8_t>(frame * 3),
                              static_cast<std::uint8_t>(200 - i * 5), 255};
    renderer.fill_rect((i * 37 + frame) % 700, (i * 23) % 500, 100, 80, &c);
  }
}

struct GlScene {
  GlScene() {
    ok = render::create_renderer(0) && render::sfml_renderer() != nullptr &&
         render::sfml_renderer()->create_render_textures();
    if (ok) game.renderer = render::get_renderer();
  }
  ~GlScene() {
    game.renderer = nullptr;
    render::destroy_renderer();
  }
  bool ok = false;
  qm::test::TestGame game;
};

// Has the GL draw the scene before the timed part, as the frame would
// later in any case.
void finish_scene(render::SFMLRenderer& renderer) {
  renderer.flush_sprites();
  renderer.back_buffer()->display();
  glFinish();
}

void BM_DeathReplayCapture(benchmark::State& state) {
  const bool drawn_first = state.range(0) != 0;
  GlScene scene;
  if (!scene.ok) {
    state.SkipWithError("no GL renderer");
    return;
  }
  CPlayer player;
  player.hp = 100;
  scene.game.player = &player;
  ConfigManager::get().display.deathReplay = true;
  std::int64_t clock = 100000;
  qm::shared::set_time_ms_source([&clock] { return clock; });
  DeathReplayRecorder& recorder = DeathReplayRecorder::instance();
  recorder.reset();
  int frame = 0;
  // The first captures build the copy's program and buffers, once a run.
  for (int i = 0; i < 4; ++i) {
    draw_scene(*render::sfml_renderer(), ++frame);
    clock += 34;
    recorder.capture_frame(scene.game);
    glFinish();
  }
  while (!recorder.encoder_idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  for (auto _ : state) {
    state.PauseTiming();
    draw_scene(*render::sfml_renderer(), ++frame);
    if (drawn_first) finish_scene(*render::sfml_renderer());
    clock += 34;
    state.ResumeTiming();
    recorder.capture_frame(scene.game);
    state.PauseTiming();
    // Every capture is taken, not skipped for a full queue: the encoder
    // catches up outside the measured time. The GL finishes the frame too, as
    // it has done in the game by the next capture a frame interval later, so
    // each call hands a picture over rather than finding it still running.
    glFinish();
    while (!recorder.encoder_idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.ResumeTiming();
  }
  recorder.reset();
  scene.game.player = nullptr;
  qm::shared::set_time_ms_source(nullptr);
}

void BM_SynchronousReadBackAndJpeg(benchmark::State& state) {
  const bool drawn_first = state.range(0) != 0;
  GlScene scene;
  if (!scene.ok) {
    state.SkipWithError("no GL renderer");
    return;
  }
  int frame = 0;
  std::vector<std::uint8_t> pixels;
  for (auto _ : state) {
    state.PauseTiming();
    draw_scene(*render::sfml_renderer(), ++frame);
    if (drawn_first) finish_scene(*render::sfml_renderer());
    state.ResumeTiming();
    std::int32_t w = 0;
    std::int32_t h = 0;
    if (!scene.game.renderer->capture_frame(&pixels, &w, &h)) {
      state.SkipWithError("no read-back");
      return;
    }
    benchmark::DoNotOptimize(qm::client::media::encode_jpeg(pixels.data(), w, h, DeathReplayRecorder::kJpegQuality));
  }
}

// A whole frame: the world, the capture (none, ours, or the waited read-back
// and JPEG), the interface over it, and the GL finishing the frame as its
// display would. What a capture adds is its frame less the frame without one.
void BM_DeathReplayFrame(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  GlScene scene;
  if (!scene.ok) {
    state.SkipWithError("no GL renderer");
    return;
  }
  CPlayer player;
  player.hp = 100;
  scene.game.player = &player;
  ConfigManager::get().display.deathReplay = true;
  std::int64_t clock = 100000;
  qm::shared::set_time_ms_source([&clock] { return clock; });
  DeathReplayRecorder& recorder = DeathReplayRecorder::instance();
  recorder.reset();
  render::SFMLRenderer& renderer = *render::sfml_renderer();
  std::vector<std::uint8_t> pixels;
  int frame = 0;
  const auto one_frame = [&] {
    draw_scene(renderer, ++frame);
    clock += 34;
    if (kind == 1) recorder.capture_frame(scene.game);
    if (kind == 2) {
      std::int32_t w = 0;
      std::int32_t h = 0;
      if (scene.game.renderer->capture_frame(&pixels, &w, &h)) {
        benchmark::DoNotOptimize(
            qm::client::media::encode_jpeg(pixels.data(), w, h, DeathReplayRecorder::kJpegQuality));
      }
    }
    const render::RgbaColor bar{40, 40, 40, 255};
    for (int i = 0; i < 8; ++i) renderer.fill_rect(20 + i * 90, 560, 80, 30, &bar);
    finish_scene(renderer);
  };
  for (int i = 0; i < 4; ++i) one_frame();
  while (!recorder.encoder_idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  for (auto _ : state) {
    one_frame();
    state.PauseTiming();
    while (!recorder.encoder_idle()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    state.ResumeTiming();
  }
  recorder.reset();
  scene.game.player = nullptr;
  qm::shared::set_time_ms_source(nullptr);
}

BENCHMARK(BM_DeathReplayCapture)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
BENCHMARK(BM_SynchronousReadBackAndJpeg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(120);
BENCHMARK(BM_DeathReplayFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(240);

}  // namespace

namespace qm::bench {

void print_death_replay_summary(const SideBySideReporter& reporter) {
  const char* kinds[] = {"with the wait for the scene's drawing", "of a scene already drawn"};
  for (int drawn = 0; drawn < 2; ++drawn) {
    const std::string arg = "/" + std::to_string(drawn) + "/iterations:120/real_time";
    const double ours = reporter.time_of("BM_DeathReplayCapture" + arg);
    const double sync = reporter.time_of("BM_SynchronousReadBackAndJpeg" + arg);
    if (ours <= 0.0 || sync <= 0.0) continue;
    std::printf(
        "%sDeath replay capture, 800 x 600, %s: %.3f ms of the game thread a frame beside %.3f ms for a waited "
        "read-back and JPEG on it (x%.1f, goal >= 5: %s)\n",
        drawn == 0 ? "\n" : "", kinds[drawn], ours, sync, sync / ours, sync / ours >= 5.0 ? "met" : "MISSED");
  }
  const double bare = reporter.time_of("BM_DeathReplayFrame/0/iterations:240/real_time");
  const double with_ours = reporter.time_of("BM_DeathReplayFrame/1/iterations:240/real_time");
  const double with_sync = reporter.time_of("BM_DeathReplayFrame/2/iterations:240/real_time");
  if (bare <= 0.0 || with_ours <= 0.0 || with_sync <= 0.0) return;
  const double ours = with_ours - bare;
  const double sync = with_sync - bare;
  std::printf(
      "Death replay capture, 800 x 600, added to a whole frame of %.3f ms: %.3f ms beside %.3f ms for a waited "
      "read-back and JPEG (x%.1f, goal >= 5: %s)\n",
      bare, ours, sync, ours > 0.0 ? sync / ours : 0.0, ours <= 0.0 || sync / ours >= 5.0 ? "met" : "MISSED");
}

}  // namespace qm::bench
