// The scene pass in colour over 2,000 model instances and a relief of 64
// chunks: the relief's merged multi-draw beside one draw per chunk (goal:
// at most 0.7 of it), the instances' sphere culling beside drawing them
// all, and 200 instances beside 2,000 for the cost of one. The relief pair
// also splits its frame: the draw calls, the rest of the pass (programs,
// uniforms, binds) and the wait for the rasterizer. Needs an X display (run
// under xvfb-run -a).
#include "bench/client/map3d_frame.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"
#include "client/map3d/map3d.h"
#include "client/map3d/render/model_parts.h"
#include "client/map3d/render/scene_state.h"
#include "client/map3d/render/view_begin.h"
#include "client/map3d/scene/scene.h"
#include "client/map3d/view/camera.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 300;
constexpr float kScale = 0.05f;
constexpr int kManyInstances = 2000;
constexpr int kFewInstances = 200;
constexpr int kReliefSide = 8;  // 8 x 8 chunks
constexpr int kChunkCells = 8;  // quads per chunk side
constexpr float kChunkPx = 10.0f;
constexpr GLsizei kChunkIndices = kChunkCells * kChunkCells * 6;
constexpr double kGoalRatio = 0.7;
// The square the instances stand on, about four views wide around the
// view's centre, so most of them lie outside the view.
constexpr float kMapPx = 1600.0f;

double now_us() {
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Where a relief frame's time goes, summed over the frames measured.
struct frame_split {
  double draw_calls_us = 0.0;
  double pass_us = 0.0;
  double finish_us = 0.0;
};
frame_split& split() {
  static frame_split value;
  return value;
}

using multi_draw_fn = void(APIENTRY*)(GLenum, const GLsizei*, GLenum, const void* const*, GLsizei);

// The driver's own merged draw, timed.
void APIENTRY timed_multi_draw(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                               GLsizei drawcount) {
  static const auto real = reinterpret_cast<multi_draw_fn>(sf::Context::getFunction("glMultiDrawElements"));
  const double start = now_us();
  real(mode, count, type, indices, drawcount);
  split().draw_calls_us += now_us() - start;
}

// One draw per chunk in place of a merged run: what the relief cost before
// its ranges were merged.
void APIENTRY one_draw_per_chunk(GLenum mode, const GLsizei* count, GLenum type, const void* const* indices,
                                 GLsizei drawcount) {
  const double start = now_us();
  for (GLsizei r = 0; r < drawcount; ++r) {
    const auto* first = static_cast<const std::uint8_t*>(indices[r]);
    for (GLsizei done = 0; done < count[r]; done += kChunkIndices) {
      glDrawElements(mode, kChunkIndices, type, first + done * sizeof(std::uint32_t));
    }
  }
  split().draw_calls_us += now_us() - start;
}

void use_multi_draw(bool merged, bool timed = false) {
  map3d::gl_lookup lookup;
  if (!merged || timed) {
    static bool per_chunk = false;
    per_chunk = !merged;
    lookup.get_function = [](const char* name) -> void* {
      if (std::string(name) == "glMultiDrawElements") {
        if (per_chunk) return reinterpret_cast<void*>(&one_draw_per_chunk);
        // A driver without it keeps the pass's own fallback.
        if (sf::Context::getFunction(name) == nullptr) return nullptr;
        return reinterpret_cast<void*>(&timed_multi_draw);
      }
      return reinterpret_cast<void*>(sf::Context::getFunction(name));
    };
  }
  map3d::set_gl_lookup_for_tests(lookup);
}

void add_box_model(map3d::scene_t& scene) {
  // A small box: five faces of 2 triangles, 12 px wide, 16 px tall.
  const float s = 6.0f;
  const float h = 16.0f;
  const std::array<std::array<float, 3>, 8> corners{{{-s, -s, 0}, {s, -s, 0}, {s, s, 0}, {-s, s, 0},
                                                     {-s, -s, h}, {s, -s, h}, {s, s, h}, {-s, s, h}}};
  for (const auto& c : corners) {
    map3d::model_vertex_t v;
    v.x = c[0];
    v.y = c[1];
    v.z = c[2];
    v.nz = 127;
    scene.model_vertices.push_back(v);
  }
  const std::uint32_t faces[] = {4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,
                                 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
  map3d::model_mesh_t mesh;
  mesh.first_index_byte = 0;
  mesh.index_count = static_cast<std::uint32_t>(std::size(faces));
  scene.model_indices.assign(std::begin(faces), std::end(faces));
  scene.model_meshes.push_back(mesh);
  map3d::model_t model;
  model.parts.push_back({0, -1});
  scene.models.push_back(model);
  scene.roof_variants.push_back(-1);
}

void place_instances(map3d::scene_t& scene, int count) {
  scene.instances.clear();
  const int side = 50;
  for (int i = 0; i < count; ++i) {
    // Spread over the map, a little off the grid so rows do not line up.
    const float centre = 0.5f * kReliefSide * kChunkPx;
    const float x = centre + (static_cast<float>(i % side) + 0.37f * static_cast<float>((i * 7) % 3)) * kMapPx / side -
                    0.5f * kMapPx;
    const float y = centre + (static_cast<float>(i / side) + 0.5f) * kMapPx / (kManyInstances / side) - 0.5f * kMapPx;
    map3d::instance_t inst;
    inst.matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, 0, 1};
    inst.x = x;
    inst.y = y;
    inst.radius = 12.0f;
    scene.instances.push_back(inst);
  }
}

// The relief: 64 chunks of 8 x 8 quads, packed row by row from the eye
// outward, so nearest first they follow each other in the index array.
void add_relief(map3d::scene_t& scene) {
  map3d::ground_mesh_t& mesh = scene.ground.ground_mesh;
  const float step = kChunkPx / kChunkCells;
  for (int row = kReliefSide - 1; row >= 0; --row) {
    for (int col = 0; col < kReliefSide; ++col) {
      map3d::ground_chunk chunk;
      chunk.first_index_byte = mesh.indices.size() * sizeof(std::uint32_t);
      chunk.index_count = kChunkIndices;
      const float x0 = col * kChunkPx;
      const float y0 = row * kChunkPx;
      for (int j = 0; j < kChunkCells; ++j) {
        for (int i = 0; i < kChunkCells; ++i) {
          const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
          for (const auto& p : {std::array<float, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
            map3d::ground_vertex v;
            v.x = x0 + (static_cast<float>(i) + p[0]) * step;
            v.y = y0 + (static_cast<float>(j) + p[1]) * step;
            v.z = 2.0f;
            v.nz = 1.0f;
            mesh.vertices.push_back(v);
          }
          for (const std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.indices.push_back(first + k);
        }
      }
      chunk.centre_x = x0 + 0.5f * kChunkPx;
      chunk.centre_y = y0 + 0.5f * kChunkPx;
      chunk.centre_z = 2.0f;
      chunk.radius = 0.75f * kChunkPx;
      chunk.top = 2.0f;
      scene.ground.ground_chunks.push_back(chunk);
    }
  }
}

struct Fixture {
  std::unique_ptr<sf::RenderTexture> target;
  bool ok = false;

  Fixture() {
    target = std::make_unique<sf::RenderTexture>();
    if (!target->create(kW, kH, sf::ContextSettings(24, 0, 0, 1, 1)) || !target->setActive(true)) return;
    if (!map3d::build_shaders()) return;
    map3d::scene_t& scene = map3d::state();
    scene.name = "frame bench";
    scene.scale = kScale;
    scene.grid_width = 10;
    scene.grid_height = 10;
    add_box_model(scene);
    add_relief(scene);
    place_instances(scene, kManyInstances);
    const float centre = 0.5f * kReliefSide * kChunkPx;
    map3d::setup_camera(centre - 0.5f * kW, centre - 0.5f * kH, 0.5f * kW, 0.5f * kH, 0.0f, kW, kH, kScale, 40.0f,
                        1.0f, 0.0f);
    ok = true;
  }

  void frame() {
    map3d::begin_3d_view(*target, kW, kH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map3d::state().triangle_count = 0;
    const double start = now_us();
    map3d::state().draw_scene(kW, kH, 1.0f, false);
    const double passed = now_us();
    glFinish();
    split().pass_us += passed - start;
    split().finish_us += now_us() - passed;
  }

  // The same instances through the same part drawing without a sphere
  // test: every one of them loaded and drawn.
  void frame_without_culling() {
    map3d::begin_3d_view(*target, kW, kH);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    map3d::begin_scene_state();
    map3d::scene_t& scene = map3d::state();
    scene.triangle_count = 0;
    sf::Shader* objects = map3d::shaders().get(map3d::kObjects);
    sf::Shader::bind(objects);
    map3d::object_uniforms uniforms(objects);
    map3d::draw_context ctx{scene, 1.0f, uniforms, scene.bind_model_mesh(), objects};
    for (std::uint32_t i = 0; i < scene.instances.size(); ++i) {
      glLoadMatrixf(scene.instances[i].matrix.data());
      for (const map3d::model_part_t& part : scene.models[scene.instances[i].model].parts) {
        map3d::draw_model_part(ctx, part, nullptr);
      }
    }
    glLoadIdentity();
    glFinish();
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

bool ready(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context with the renderer's programs");
    return false;
  }
  f.target->setActive(true);
  return true;
}

// Instances off: the relief alone, merged or one draw per chunk.
void relief_only(benchmark::State& state, bool merged) {
  if (!ready(state)) return;
  use_multi_draw(merged, true);
  map3d::scene_t& scene = map3d::state();
  place_instances(scene, 0);
  split() = frame_split{};
  int frames = 0;
  for (auto _ : state) {
    fixture().frame();
    ++frames;
  }
  state.counters["triangles"] = scene.triangle_count;
  if (frames > 0) {
    // The draw calls, the pass less them, and the wait at the frame's end.
    state.counters["draw_calls_us"] = split().draw_calls_us / frames;
    state.counters["rest_of_pass_us"] = (split().pass_us - split().draw_calls_us) / frames;
    state.counters["finish_us"] = split().finish_us / frames;
  }
  place_instances(scene, kManyInstances);
  use_multi_draw(true);
}

void BM_Map3dReliefMerged(benchmark::State& state) { relief_only(state, true); }
BENCHMARK(BM_Map3dReliefMerged)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dReliefOneDrawPerChunk_Baseline(benchmark::State& state) { relief_only(state, false); }
BENCHMARK(BM_Map3dReliefOneDrawPerChunk_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

void instances(benchmark::State& state, int count) {
  if (!ready(state)) return;
  map3d::scene_t& scene = map3d::state();
  place_instances(scene, count);
  for (auto _ : state) fixture().frame();
  state.counters["triangles"] = scene.triangle_count;
  place_instances(scene, kManyInstances);
}

void BM_Map3dScene2000(benchmark::State& state) { instances(state, kManyInstances); }
BENCHMARK(BM_Map3dScene2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dScene200(benchmark::State& state) { instances(state, kFewInstances); }
BENCHMARK(BM_Map3dScene200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dInstancesUnculled_Baseline(benchmark::State& state) {
  if (!ready(state)) return;
  for (auto _ : state) fixture().frame_without_culling();
  state.counters["triangles"] = map3d::state().triangle_count;
}
BENCHMARK(BM_Map3dInstancesUnculled_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The culled instances alone: the 2,000-instance pass less the relief.
void BM_Map3dInstancesCulled(benchmark::State& state) {
  if (!ready(state)) return;
  map3d::scene_t& scene = map3d::state();
  std::vector<map3d::ground_chunk> chunks;
  chunks.swap(scene.ground.ground_chunks);
  for (auto _ : state) fixture().frame();
  state.counters["triangles"] = scene.triangle_count;
  chunks.swap(scene.ground.ground_chunks);
}
BENCHMARK(BM_Map3dInstancesCulled)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_map3d_frame_summary(const SideBySideReporter& times) {
  const double merged = times.time_of("BM_Map3dReliefMerged/real_time");
  const double per_chunk = times.time_of("BM_Map3dReliefOneDrawPerChunk_Baseline/real_time");
  if (merged > 0.0 && per_chunk > 0.0) {
    const double ratio = merged / per_chunk;
    std::printf("\nRelief of 64 chunks: merged multi-draw %.3f ms, one draw per chunk %.3f ms; ratio %.2f "
                "(goal <= %.1f: %s)\n",
                merged, per_chunk, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
    const auto part = [&](const char* counter) {
      return std::array<double, 2>{times.counter_of("BM_Map3dReliefMerged/real_time", counter),
                                   times.counter_of("BM_Map3dReliefOneDrawPerChunk_Baseline/real_time", counter)};
    };
    const std::array<double, 2> calls = part("draw_calls_us");
    const std::array<double, 2> rest = part("rest_of_pass_us");
    const std::array<double, 2> finish = part("finish_us");
    if (calls[0] > 0.0 && calls[1] > 0.0) {
      std::printf("Relief frame, merged / one draw per chunk, us: draw calls %.0f / %.0f (ratio %.2f), rest of "
                  "the pass %.0f / %.0f, wait for the rasterizer %.0f / %.0f\n",
                  calls[0], calls[1], calls[0] / calls[1], rest[0], rest[1], finish[0], finish[1]);
    }
  }
  const double culled = times.time_of("BM_Map3dInstancesCulled/real_time");
  const double unculled = times.time_of("BM_Map3dInstancesUnculled_Baseline/real_time");
  if (culled > 0.0 && unculled > 0.0) {
    std::printf("2,000 instances: sphere culling %.3f ms, none %.3f ms; ratio %.2f\n", culled, unculled,
                culled / unculled);
  }
  const double many = times.time_of("BM_Map3dScene2000/real_time");
  const double few = times.time_of("BM_Map3dScene200/real_time");
  if (many > 0.0 && few > 0.0) {
    std::printf("Scene pass: 2,000 instances %.3f ms, 200 instances %.3f ms; %.2f us per instance\n", many, few,
                1000.0 * (many - few) / (kManyInstances - kFewInstances));
  }
}

}  // namespace qm::bench
