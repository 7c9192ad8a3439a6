// A still frame of the direct path (an 800 x 600 back buffer showing a
// 400 x 300 view) copying the cached scene picture beside drawing the scene
// (goal: at most 0.5 of it), and the background pass with its cached ground
// beside drawing the ground each frame. The scene pass is played by the
// ground program over the whole view three times, a fragment load like a
// screen full of models. Needs an X display (run under xvfb-run -a).
#include "bench/client/frame_cache.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/View.hpp>
#include <SFML/OpenGL.hpp>

#include <array>
#include <cstdio>
#include <string>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/frame_cache.h"
#include "client/map3d/render/frame_render.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"
#include "tests/client/map3d/render/floor_colours.h"

namespace {

constexpr unsigned kPixelsW = 800;
constexpr unsigned kPixelsH = 600;
constexpr float kViewW = 400.0f;
constexpr float kViewH = 300.0f;
constexpr int kTiles = 24;
constexpr int kScenePasses = 3;
constexpr double kGoalRatio = 0.5;

struct still_setting {
  sf::RenderTexture target;
  std::string error;
  still_setting() {
    if (!target.create(kPixelsW, kPixelsH, sf::ContextSettings(24, 0, 0, 1, 1)) || !target.setActive(true) ||
        !map3d::build_shaders() || map3d::shaders().get(map3d::kCachedBlit) == nullptr) {
      error = "no GL context with the cached_blit program";
      return;
    }
    map3d::scene_t& scene = map3d::state();
    scene.name = "still";
    scene.scale = 0.05f;
    scene.grid_width = kTiles;
    scene.grid_height = kTiles;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.outside_layers.fill(3.0f);
    const std::array<map3d_test::rgba, 4> colours{{{200, 40, 30, 255}, {30, 180, 60, 255}, {40, 60, 220, 255},
                                                   {120, 120, 120, 255}}};
    map3d_test::give_floor_colours(scene, colours, kTiles, kTiles);
    scene.prepare_gpu(true);
    if (scene.gl_failed) {
      error = "the scene's GPU set-up failed";
      return;
    }
    map3d::set_scene_pass_for_tests([](map3d::scene_t& s, float, float, float, bool) {
      for (int i = 0; i < kScenePasses; ++i) s.draw_flat_ground();
    });
    target.setView(sf::View(sf::FloatRect(0.0f, 0.0f, kViewW, kViewH)));
    map3d::setup_camera(384.0f - 0.5f * kViewW, 384.0f - 0.5f * kViewH, 0.5f * kViewW, 0.5f * kViewH, 0.0f, kViewW,
                        kViewH, scene.scale, 10.0f, 0.6f, 0.0f);
  }
};

still_setting& setting() {
  static still_setting s;
  return s;
}

template <typename Draw>
void still_frames(benchmark::State& state, bool cached, map3d::frame_cache& cache, Draw draw) {
  still_setting& s = setting();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  cache = map3d::frame_cache{};
  // Past the key's first frames and the query's answer.
  for (int i = 0; i < 8; ++i) draw(s.target);
  for (auto _ : state) {
    // Forgetting the key each frame keeps the cache from ever being used.
    if (!cached) cache = map3d::frame_cache{};
    draw(s.target);
    if (s.target.setActive(true)) glFinish();
  }
}

void frame(sf::RenderTexture& target) { map3d::render_frame(target, 1.0f); }
void base(sf::RenderTexture& target) { map3d::draw_scene_base(target, 1.0f); }

void BM_Map3dStillFrameCached(benchmark::State& state) {
  still_frames(state, true, map3d::scene_frame_cache(), frame);
}
BENCHMARK(BM_Map3dStillFrameCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dStillFrameDrawn_Baseline(benchmark::State& state) {
  still_frames(state, false, map3d::scene_frame_cache(), frame);
}
BENCHMARK(BM_Map3dStillFrameDrawn_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dBasePassGroundCached(benchmark::State& state) {
  still_frames(state, true, map3d::ground_frame_cache(), base);
}
BENCHMARK(BM_Map3dBasePassGroundCached)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dBasePassGroundDrawn_Baseline(benchmark::State& state) {
  still_frames(state, false, map3d::ground_frame_cache(), base);
}
BENCHMARK(BM_Map3dBasePassGroundDrawn_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_frame_cache_summary(const SideBySideReporter& times) {
  const double cached = times.time_of("BM_Map3dStillFrameCached/real_time");
  const double drawn = times.time_of("BM_Map3dStillFrameDrawn_Baseline/real_time");
  if (cached > 0.0 && drawn > 0.0) {
    const double ratio = cached / drawn;
    std::printf("\nStill frame, 800 x 600 direct: cached picture %.3f ms, scene drawn %.3f ms; ratio %.2f "
                "(goal <= %.1f: %s)\n",
                cached, drawn, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
  const double ground_cached = times.time_of("BM_Map3dBasePassGroundCached/real_time");
  const double ground_drawn = times.time_of("BM_Map3dBasePassGroundDrawn_Baseline/real_time");
  if (ground_cached > 0.0 && ground_drawn > 0.0) {
    std::printf("Background pass, 800 x 600 direct: cached ground %.3f ms, ground drawn %.3f ms; ratio %.2f\n",
                ground_cached, ground_drawn, ground_cached / ground_drawn);
  }
}

}  // namespace qm::bench
