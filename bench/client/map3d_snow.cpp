// The snowfall of a frame: 2,600 flakes stepped and their quads rebuilt
// each frame by the pass, beside drawing the same quads with the same state
// from an array filled once (goal: at most 1.3 times it). 800 x 600 behind
// the game's camera. Needs an X display (run under xvfb-run -a).
#include "bench/client/map3d_snow.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <memory>
#include <vector>

#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/snow_field.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace {

// Compares a live snow pass with a bare draw of quads built beforehand, to show what stepping and
// rebuilding the flakes cost. One snow_setting, made on first use, holds the target, the scene and
// the frozen arrays for both benchmarks. Its constructor runs the real pass once, because the
// frozen quads are built from the field and texture that this first draw creates. Both loops clear
// the same way and end in glFinish, so the difference lies in the pass itself. The summary divides
// the two times.
constexpr double kGoalRatio = 1.3;
constexpr float kViewW = 800.0f;
constexpr float kViewH = 600.0f;
constexpr float kScale = 0.02117647f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct snow_setting {
  std::unique_ptr<sf::RenderTexture> target;
  map3d::scene_t scene;
  std::vector<float> still_quads;
  std::vector<float> texcoords;
  bool ok = false;

  // The order matters: an active target, then the camera and 3D view, then a first draw, then the
  // frozen copy. ok is reassigned at each stage that can fail, and a failure returns with it
  // false.
  snow_setting() {
    target = std::make_unique<sf::RenderTexture>();
    ok = target->create(static_cast<unsigned>(kViewW), static_cast<unsigned>(kViewH), sf::ContextSettings(24)) &&
         target->setActive(true);
    if (!ok) return;
    scene.name = "nieve";
    scene.scale = kScale;
    scene.snow.snow = true;
    map3d::setup_camera(0.0f, 0.0f, 0.5f * kViewW, 0.5f * kViewH, 0.0f, kViewW, kViewH, kScale, 48.0f, 1.0f, 0.0f);
    ok = map3d::begin_3d_view(*target, kViewW, kViewH);
    if (!ok) return;
    // The first frame makes the field and its texture.
    map3d::draw_snow(scene, 0.0f);
    // The texture serves as the sign that the first draw did its work; draw_still binds it later.
    ok = scene.snow.flake_texture != nullptr;
    if (!ok) return;
    const map3d::camera_t& cam = map3d::camera();
    // Three floats a corner, sized before build_flake_quads writes through the raw pointer.
    still_quads.resize(static_cast<std::size_t>(map3d::kFlakeCorners) * 3);
    map3d::build_flake_quads(scene.snow, kScale, cam.right, cam.up, still_quads.data());
    const auto& corner = map3d::flake_corner_texcoords();
    // The same corner set is repeated for each flake. The result must hold two floats for each of
    // the kFlakeCorners vertices, because glDrawArrays reads that many.
    for (int i = 0; i < map3d::kFlakeCount; ++i) texcoords.insert(texcoords.end(), corner.begin(), corner.end());
  }

  void clear() const {
    // glClear leaves the depth buffer alone while the depth mask is off, so writing is switched on
    // first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }

  // The pass's own state and draw, without stepping or rebuilding.
  void draw_still() const {
    sf::Shader::bind(nullptr);
    sf::Texture::bind(scene.snow.flake_texture.get(), sf::Texture::Normalized);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Flakes are tested against depth but do not write it, so one flake cannot cut out another
    // behind it.
    glDepthMask(GL_FALSE);
    glDisableClientState(GL_NORMAL_ARRAY);
    // An enabled colour array would override the glColor4f below, and an enabled normal array
    // would be read through whatever pointer was last set.
    glDisableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(1.0f, 1.0f, 1.0f, 0.95f);
    // Stride 0 means tightly packed. The pointers refer to the vectors' own memory, so these must
    // not be resized before the draw.
    glVertexPointer(3, GL_FLOAT, 0, still_quads.data());
    glTexCoordPointer(2, GL_FLOAT, 0, texcoords.data());
    glDrawArrays(GL_QUADS, 0, map3d::kFlakeCorners);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    sf::Texture::bind(nullptr);
  }
};

snow_setting& setting() {
  static snow_setting s;
  return s;
}

// Call this before the timed loop: the first call builds the setting. It also makes the target
// current again, since other benchmarks in the program have their own.
bool ready(benchmark::State& state) {
  if (setting().ok && setting().target->setActive(true)) return true;
  state.SkipWithError("no GL context, or the flake texture could not be made");
  return false;
}

void BM_Map3dSnowRebuilt(benchmark::State& state) {
  if (!ready(state)) return;
  snow_setting& s = setting();
  float t = 1.0f;
  for (auto _ : state) {
    s.clear();
    // The clock moves a fixed 1/60 s an iteration, so the step given to the pass does not depend
    // on the machine's speed.
    t += kFrameSeconds;
    map3d::draw_snow(s.scene, t);
    glFinish();
  }
}
BENCHMARK(BM_Map3dSnowRebuilt)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dSnowStill_Baseline(benchmark::State& state) {
  if (!ready(state)) return;
  // Held const: this side leaves the field and the arrays as the constructor made them.
  const snow_setting& s = setting();
  for (auto _ : state) {
    s.clear();
    s.draw_still();
    glFinish();
  }
}
BENCHMARK(BM_Map3dSnowStill_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_map3d_snow_summary(const SideBySideReporter& times) {
  const double rebuilt = times.time_of("BM_Map3dSnowRebuilt/real_time");
  const double still = times.time_of("BM_Map3dSnowStill_Baseline/real_time");
  // Prints only when both benchmarks gave a time. 2.4 ms against 2.0 ms is a ratio of 1.20, within
  // the goal.
  if (rebuilt > 0.0 && still > 0.0) {
    const double ratio = rebuilt / still;
    std::printf("\nSnow, 2600 flakes at 800 x 600: rebuilt each frame %.3f ms, static array %.3f ms; ratio %.2f "
                "(goal <= %.1f: %s)\n",
                rebuilt, still, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
}

}  // namespace qm::bench
