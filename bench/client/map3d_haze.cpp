// The abyss haze over a 400 x 300 target that is chasm from edge to edge,
// seen straight down: every pixel runs all seven layers' noise. A software
// rasteriser spends most of this in the fragment noise, so the figure is
// the time per layer, printed for comparison across commits, with no goal.
// Needs an X display (run under xvfb-run -a).
#include "bench/client/map3d_haze.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <string>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/mask_layers.h"
#include "client/map3d/scene/scene.h"

namespace {

constexpr unsigned kPixelsW = 400;
constexpr unsigned kPixelsH = 300;
constexpr int kTilesX = 14;
constexpr int kTilesY = 11;

struct haze_setting {
  sf::RenderTexture target;
  map3d::scene_t scene;
  std::string error;
  haze_setting() {
    if (!target.create(kPixelsW, kPixelsH, sf::ContextSettings(24, 0, 0, 1, 1)) || !target.setActive(true) ||
        !map3d::build_shaders() || map3d::shaders().get(map3d::kMaskLayer) == nullptr) {
      error = "no GL context with the mask_layer program";
      return;
    }
    scene.name = "haze";
    scene.scale = 0.05f;
    scene.grid_width = kTilesX;
    scene.grid_height = kTilesY;
    scene.ambient.fog_start = 1.0e9f;
    scene.ambient.fog_end = 2.0e9f;
    scene.ground.abyss_on = true;
    scene.ground.abyss_decoded->create(kTilesX, kTilesY, sf::Color(255, 0, 0));
  }
};

// Never destroyed: its GL objects would outlive the contexts at exit.
haze_setting& setting() {
  static haze_setting* s = new haze_setting;
  return *s;
}

void haze_frame(haze_setting& s, float time) {
  glViewport(0, 0, kPixelsW, kPixelsH);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
  glClearDepth(1.0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0.0, kPixelsW, 0.0, kPixelsH, -1000.0, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  map3d::draw_mask_layers(s.scene, time);
  glFinish();
}

void BM_Map3dHazePass(benchmark::State& state) {
  haze_setting& s = setting();
  if (!s.error.empty() || !s.target.setActive(true)) {
    state.SkipWithError(s.error.empty() ? "no GL context" : s.error.c_str());
    return;
  }
  // The first frame makes the mask and noise textures.
  haze_frame(s, 1.0f);
  float time = 1.0f;
  for (auto _ : state) {
    time += 1.0f / 60.0f;
    haze_frame(s, time);
  }
  state.counters["layers"] = map3d::kMaskLayers;
}
BENCHMARK(BM_Map3dHazePass)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_map3d_haze_summary(const SideBySideReporter& times) {
  const double pass = times.time_of("BM_Map3dHazePass/real_time");
  if (pass > 0.0) {
    std::printf("\nAbyss haze, %u x %u all chasm: %.3f ms a frame, %.3f ms a layer (%d layers; no goal)\n", kPixelsW,
                kPixelsH, pass, pass / map3d::kMaskLayers, map3d::kMaskLayers);
  }
}

}  // namespace qm::bench
