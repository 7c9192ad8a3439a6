// The grass pass over 200 chunks of 64 blades each, seen at the game's
// pitch on an 800 x 600 target, with the player and six characters that
// have walked through it (seven trails), beside the same pass with a push
// radius of 0, so that no chunk takes a trail and the program's trail loop
// never runs (goal: at most 1.5 of it). The pass runs on a scene of its own,
// swapped in for the measurement. Needs an X display (run under xvfb-run -a).
#include "bench/client/map3d_grass.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "client/map3d/gl/shaders.h"
#include "client/map3d/map3d.h"
#include "client/map3d/query/character_trails.h"
#include "client/map3d/render/later_passes.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"
#include "client/map3d/view/driver_entries.h"

namespace {

constexpr double kGoalRatio = 1.5;
constexpr int kW = 800;
constexpr int kH = 600;
constexpr float kScale = 0.05f;
constexpr int kChunksX = 20;
constexpr int kChunksY = 10;
constexpr float kChunkPx = 32.0f;
constexpr int kBladesPerSide = 8;
constexpr float kBladeH = 16.0f;
constexpr int kCharacters = 6;
constexpr float kFocusX = 400.0f;
constexpr float kFocusY = 300.0f;
constexpr float kWalkEnd = 3.0f;  // seconds of walking before the measurement

void add_blade(map3d::grass_batch_t& batch, float x, float y) {
  const auto first = static_cast<std::uint32_t>(batch.vertices.size());
  const float corners[4][2] = {{-1.5f, 0.0f}, {1.5f, 0.0f}, {1.5f, 1.0f}, {-1.5f, 1.0f}};
  for (const auto& c : corners) {
    map3d::grass_vertex_t v;
    v.x = x + c[0];
    v.y = y;
    v.z = c[1] * kBladeH;
    v.base_x = x;
    v.base_y = y;
    v.u = c[0] > 0.0f ? 1.0f : 0.0f;
    v.v = 1.0f - c[1];
    v.hk = c[1];
    v.wh = kBladeH;
    v.colour = {60, 170, 50, 255};
    batch.vertices.push_back(v);
  }
  for (const std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(first + i);
}

// A field of 20 x 10 chunks centred on the focus, each its own index range.
void build_field(map3d::scene_t& scene) {
  scene.name = "meadow bench";
  scene.scale = kScale;
  scene.grid_width = 32;
  scene.grid_height = 32;
  scene.ambient.fog_start = 1.0e9f;
  scene.ambient.fog_end = 2.0e9f;
  map3d::grass_t& grass = scene.grass;
  grass.present = true;
  grass.settings = {0.0f, 0.4f, 1.0f, 0.2f, 1.0f, 1.0f, 0.5f, 0.6f, 1.0f, 1.0f};
  grass.texture_files.resize(1);
  grass.texture_images.resize(1);
  grass.texture_images[0]->create(16, 16, sf::Color(255, 255, 255, 255));
  grass.batches.resize(1);
  map3d::grass_batch_t& batch = grass.batches[0];
  const float x0 = kFocusX - 0.5f * kChunksX * kChunkPx;
  const float y0 = kFocusY - 0.5f * kChunksY * kChunkPx;
  const float step = kChunkPx / kBladesPerSide;
  for (int cy = 0; cy < kChunksY; ++cy) {
    for (int cx = 0; cx < kChunksX; ++cx) {
      map3d::grass_chunk_t chunk;
      chunk.first_index_byte = batch.indices.size() * sizeof(std::uint32_t);
      const float bx = x0 + cx * kChunkPx;
      const float by = y0 + cy * kChunkPx;
      for (int j = 0; j < kBladesPerSide; ++j) {
        for (int i = 0; i < kBladesPerSide; ++i) add_blade(batch, bx + (i + 0.5f) * step, by + (j + 0.5f) * step);
      }
      chunk.index_count = kBladesPerSide * kBladesPerSide * 6;
      chunk.centre_x = bx + 0.5f * kChunkPx;
      chunk.centre_y = by + 0.5f * kChunkPx;
      chunk.centre_z = 0.5f * kBladeH;
      chunk.radius = kChunkPx;
      chunk.min_x = bx;
      chunk.min_y = by;
      chunk.max_x = bx + kChunkPx;
      chunk.max_y = by + kChunkPx;
      batch.chunks.push_back(chunk);
    }
  }
}

// Where character k stands at time t: each walks a circle of its own
// around the player at about 1 m/s.
void character_at(int k, float t, float& x, float& y) {
  const float r = 40.0f + 18.0f * static_cast<float>(k);
  const float a = 1.1f * static_cast<float>(k) + t * 20.0f / r;
  x = kFocusX + r * std::cos(a);
  y = kFocusY + r * std::sin(a);
}

struct grass_setting {
  std::unique_ptr<sf::RenderTexture> target;
  map3d::scene_t scene;
  std::string error;

  grass_setting() {
    target = std::make_unique<sf::RenderTexture>();
    if (!target->create(kW, kH, sf::ContextSettings(24, 0, 0, 1, 1)) || !target->setActive(true) ||
        !map3d::build_shaders() || map3d::shaders().get(map3d::kGrass) == nullptr) {
      error = "no GL context with the grass program";
      return;
    }
    build_field(scene);
  }
};

grass_setting& setting() {
  static grass_setting s;
  return s;
}

void frame(grass_setting& s, float time) {
  if (!map3d::begin_3d_view(*s.target, kW, kH)) return;
  glClearColor(0.3f, 0.2f, 0.1f, 1.0f);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  map3d::state().triangle_count = 0;
  map3d::draw_grass(kW, kH, time);
  glFinish();
}

void report_characters(float t) {
  for (int k = 0; k < kCharacters; ++k) {
    float x = 0.0f;
    float y = 0.0f;
    character_at(k, t, x, y);
    map3d::note_character(100 + k, x, y);
  }
}

void run(benchmark::State& state, float push_radius_m) {
  grass_setting& s = setting();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  s.target->setActive(true);
  // The measured scene stands in for whatever the program holds.
  std::swap(map3d::state(), s.scene);
  map3d::scene_t& scene = map3d::state();
  scene.grass.settings[6] = push_radius_m;
  const map3d::render_options_t options = map3d::render_options();
  map3d::set_render_options(options.shadow_level, true);
  map3d::setup_camera(kFocusX - 0.5f * kW, kFocusY - 0.5f * kH, 0.5f * kW, 0.5f * kH, 0.0f, kW, kH, kScale, 48.0f,
                      1.0f, 0.0f);
  map3d::character_trails().clear();
  // The characters walk for a while, so every trail holds its 14 points.
  for (float t = 0.0f; t < kWalkEnd; t += 1.0f / 30.0f) {
    report_characters(t);
    frame(s, t);
  }
  for (auto _ : state) {
    report_characters(kWalkEnd);
    frame(s, kWalkEnd);
  }
  state.counters["triangles"] = static_cast<double>(scene.triangle_count);
  map3d::set_render_options(options.shadow_level, options.grass);
  map3d::character_trails().clear();
  std::swap(map3d::state(), s.scene);
}

void BM_Map3dGrassSevenTrails(benchmark::State& state) { run(state, 0.5f); }
BENCHMARK(BM_Map3dGrassSevenTrails)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dGrassNoTrails_Baseline(benchmark::State& state) { run(state, 0.0f); }
BENCHMARK(BM_Map3dGrassNoTrails_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_map3d_grass_summary(const SideBySideReporter& times) {
  const double trails = times.time_of("BM_Map3dGrassSevenTrails/real_time");
  const double none = times.time_of("BM_Map3dGrassNoTrails_Baseline/real_time");
  if (trails > 0.0 && none > 0.0) {
    const double ratio = trails / none;
    std::printf("\nGrass pass, 200 chunks on 800 x 600: seven trails %.3f ms, no trail %.3f ms; ratio %.2f "
                "(goal <= %.1f: %s)\n",
                trails, none, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
  }
}

}  // namespace qm::bench
