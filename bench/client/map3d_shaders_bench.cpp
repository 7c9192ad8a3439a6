// One 800 x 600 quad of flat ground through the relief-terrain and the water
// programs, beside the same quad through the plain ground program. Goal:
// terrain at most 3 times the plain ground. The objects program's lean
// build runs beside its full one. The programs are the game's
// own, built by build_shaders. The map's load steps and background pass
// (map3d_upload.cpp) and the scene pass (map3d_frame.cpp) join this
// program and print after it. Needs an X display (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/side_by_side.h"
#ifdef QM_BENCH_MAP3D_FRAME
#include "bench/client/map3d_frame.h"
#endif
#ifdef QM_BENCH_MAP3D_UPLOAD
#include "bench/client/map3d_upload.h"
#endif
#ifdef QM_BENCH_WORLD_QUEUE
#include "bench/client/world_queue.h"
#endif
#ifdef QM_BENCH_FRAME_CACHE
#include "bench/client/frame_cache.h"
#endif
#ifdef QM_BENCH_MAP3D_GRASS
#include "bench/client/map3d_grass.h"
#endif
#ifdef QM_BENCH_MAP3D_HAZE
#include "bench/client/map3d_haze.h"
#endif
#ifdef QM_BENCH_MAP3D_SNOW
#include "bench/client/map3d_snow.h"
#endif
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/shaders.h"
#include "client/map3d/gl/uniforms.h"

namespace {

// Times a full-target quad through the renderer's own programs and compares the averages. Each
// benchmark hands run() a shader slot; run() picks the program, sets its uniforms once and leaves
// only Fixture::draw inside the timed loop. The benchmarks here share one Fixture, built on first
// use, that holds the render target and the textures the programs sample. Its ok flag is set last,
// so a setup that stops half way makes them skip instead of draw. main looks the finished times up
// by name, prints the ratios, then calls the summaries compiled in.
constexpr int kW = 800;
constexpr int kH = 600;
constexpr double kGoalRatio = 3.0;
constexpr int kTiles = 32;
// Tiles to cover the target, rounded up, plus one to spare: (800 + 31) / 32 + 1 = 26 across and
// (600 + 31) / 32 + 1 = 20 down.
constexpr int kTileW = (kW + kTiles - 1) / kTiles + 1;
constexpr int kTileH = (kH + kTiles - 1) / kTiles + 1;

// Members are destroyed in reverse order, so the two SFML textures go before the target they were
// made under.
struct Fixture {
  std::unique_ptr<sf::RenderTexture> target;
  sf::Texture idx;
  sf::Texture flat;
  GLuint tile_array = 0;
  bool ok = false;

  // Each early return leaves ok false. The target comes first because the shader build and the
  // texture uploads need a current GL context.
  Fixture() {
    target = std::make_unique<sf::RenderTexture>();
    if (!target->create(kW, kH, sf::ContextSettings(24, 0, 0, 1, 1)) || !target->setActive(true)) return;
    if (!map3d::build_shaders()) return;
    const map3d::gl_api_t& gl = map3d::gl_api();
    if (gl.glTexImage3D == nullptr || gl.glActiveTexture == nullptr) return;

    // Every tile shows layer 0 of a 32 x 32 tile image with some detail.
    sf::Image index;
    index.create(kTileW, kTileH, sf::Color(0, 0, 0, 255));
    idx.loadFromImage(index);
    // An index texel selects a tile, so neighbouring texels must not be blended into a value
    // between them.
    idx.setSmooth(false);
    std::vector<std::uint8_t> tile(32 * 32 * 4);
    // A fixed byte pattern, the same on each run: 0, 37, 74 for the first texel's colour. The next
    // loop then overwrites each fourth byte, the alpha, with 255.
    for (std::size_t i = 0; i < tile.size(); ++i) tile[i] = static_cast<std::uint8_t>((i * 37) % 251);
    for (std::size_t i = 3; i < tile.size(); i += 4) tile[i] = 255;
    glGenTextures(1, &tile_array);
    // The array stays bound to this unit from here on: draw() does not bind it again, and
    // ground_uniforms points t0 at the same unit.
    gl.glActiveTexture(GL_TEXTURE0 + map3d::kGroundArrayUnit);
    glBindTexture(GL_TEXTURE_2D_ARRAY, tile_array);
    gl.glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, 32, 32, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, tile.data());
    // Only level 0 is uploaded. GL's default minifying filter wants mipmaps, and without them the
    // texture would be incomplete and not sample as filled.
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Back to unit 0, so that later binds, the upload of the grey image among them, do not land on
    // the array's unit.
    gl.glActiveTexture(GL_TEXTURE0);

    sf::Image grey;
    grey.create(4, 4, sf::Color(128, 128, 128, 255));
    flat.loadFromImage(grey);
    ok = true;
  }

  // Sets what the ground and water set-ups have in common. The values are constants, time
  // included, so each iteration draws the same picture.
  void view_uniforms(sf::Shader& p) {
    map3d::set_uniform(p, "sun_dir", sf::Glsl::Vec3(0.3f, 0.2f, 0.93f));
    map3d::set_uniform(p, "eye", sf::Glsl::Vec3(kW / 2.0f, kH + 400.0f, 600.0f));
    map3d::set_uniform(p, "fwd", sf::Glsl::Vec3(0, -0.6f, -0.8f));
    map3d::set_uniform(p, "pxm", 0.05f);
    map3d::set_uniform(p, "time", 1.5f);
    map3d::set_uniform(p, "fog_color", sf::Glsl::Vec3(0.6f, 0.65f, 0.7f));
    map3d::set_uniform(p, "fog_range", sf::Glsl::Vec2(60, 200));
  }

  // Serves the terrain, the plain ground and both builds of the objects program, since run() sends
  // each slot but kWater here.
  void ground_uniforms(sf::Shader& p) {
    view_uniforms(p);
    map3d::set_uniform(p, "idx", idx);
    // Array samplers keep to their own units: GL refuses a draw that puts
    // two sampler types on one unit.
    map3d::set_uniform(p, "t0", static_cast<std::int32_t>(map3d::kGroundArrayUnit));
    map3d::set_uniform(p, "t1", static_cast<std::int32_t>(map3d::kGroundArrayUnit + 1));
    map3d::set_uniform(p, "t2", static_cast<std::int32_t>(map3d::kGroundArrayUnit + 2));
    map3d::set_uniform(p, "t3", static_cast<std::int32_t>(map3d::kGroundArrayUnit + 3));
    map3d::set_uniform(p, "piso_t", static_cast<std::int32_t>(map3d::kMaterialArrayUnit));
    map3d::set_uniform(p, "layers", 1.0f);
    // Must match the size of the index image, 26 x 20.
    map3d::set_uniform(p, "map_size", sf::Glsl::Vec2(kTileW, kTileH));
  }

  void water_uniforms(sf::Shader& p) {
    view_uniforms(p);
    // One uniform 4 x 4 grey image stands behind both samplers, so each lookup gives the same
    // value wherever it falls: 128 / 255, about 0.5.
    map3d::set_uniform(p, "nmap", flat);
    map3d::set_uniform(p, "wmask", flat);
    map3d::set_uniform(p, "waves", 1.0f);
    map3d::set_uniform(p, "shallow", sf::Glsl::Vec3(0.05f, 0.2f, 0.2f));
    map3d::set_uniform(p, "deep", sf::Glsl::Vec3(0.01f, 0.04f, 0.08f));
    map3d::set_uniform(p, "sky_lin", sf::Glsl::Vec3(0.4f, 0.5f, 0.7f));
  }

  // The quad covers the target: world [0, 800] x [0, 600] at height 0.
  void draw(sf::Shader& program) {
    glViewport(0, 0, kW, kH);
    glDisable(GL_BLEND);
    // With depth test and blending off no pixel is rejected or mixed, so each draw shades all 800
    // x 600 of them once.
    glDisable(GL_DEPTH_TEST);
    // Column-major, as glLoadMatrixf reads it: x' = 2x / 800 - 1 and y' = 2y / 600 - 1. Corner (0,
    // 0) goes to (-1, -1) and (800, 600) to (1, 1), the whole viewport.
    const GLfloat projection[16] = {2.0f / kW, 0, 0, 0, 0, 2.0f / kH, 0, 0, 0, 0, 0.001f, 0, -1, -1, 0, 1};
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(projection);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    sf::Shader::bind(&program);
    glBegin(GL_QUADS);
    const float xs[4] = {0, kW, kW, 0};
    const float ys[4] = {0, 0, kH, kH};
    for (int i = 0; i < 4; ++i) {
      // glVertex3f emits the vertex with the current normal and texture coordinate, so both are
      // set before it.
      glNormal3f(0, 0, 1);
      glMultiTexCoord2f(GL_TEXTURE0, 0, 0);
      glVertex3f(xs[i], ys[i], 0);
    }
    glEnd();
    sf::Shader::bind(nullptr);
    // Waits for the card. Without it the loop would time the queueing of commands and not the
    // shading.
    glFinish();
  }
};

// Built on the first call, before that benchmark's timed loop starts. The one result is kept: a
// failed setup is not tried again, and each later benchmark skips too.
Fixture& fixture() {
  static Fixture f;
  return f;
}

// With lean set, the program comes from objects_lean and slot only decides which uniforms are
// written. The program table is consulted only after the fixture succeeded; a null program, for
// either reason, ends in a skip.
void run(benchmark::State& state, map3d::shader_slot slot, bool lean = false) {
  Fixture& f = fixture();
  sf::Shader* program = nullptr;
  if (f.ok) program = lean ? map3d::shaders().objects_lean.get() : map3d::shaders().get(slot);
  if (program == nullptr) {
    state.SkipWithError("no OpenGL context with the renderer's programs");
    return;
  }
  // Other benchmarks linked into this program activate targets of their own, so this one is made
  // current again before any uniform or draw.
  f.target->setActive(true);
  if (slot == map3d::kWater) {
    f.water_uniforms(*program);
  } else {
    f.ground_uniforms(*program);
  }
  for (auto _ : state) f.draw(*program);
  // An item is one pixel, 480,000 an iteration, so the report's items per second is a fill rate.
  state.SetItemsProcessed(state.iterations() * kW * kH);
}

void BM_Map3dTerrainQuad(benchmark::State& state) { run(state, map3d::kTerrain); }
BENCHMARK(BM_Map3dTerrainQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dWaterQuad(benchmark::State& state) { run(state, map3d::kWater); }
BENCHMARK(BM_Map3dWaterQuad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dGroundQuad_Baseline(benchmark::State& state) { run(state, map3d::kGround); }
BENCHMARK(BM_Map3dGroundQuad_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

// The objects program over the quad with its shadows and sand off, in full
// and in its lean build.
void BM_Map3dObjectsQuadLean(benchmark::State& state) { run(state, map3d::kObjects, true); }
BENCHMARK(BM_Map3dObjectsQuadLean)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Map3dObjectsQuadFull_Baseline(benchmark::State& state) { run(state, map3d::kObjects); }
BENCHMARK(BM_Map3dObjectsQuadFull_Baseline)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    // UseRealTime() adds "/real_time" to a benchmark's reported name, so the lookups must carry
    // the suffix and follow any renaming of the functions.
    const double terrain = times.time_of("BM_Map3dTerrainQuad/real_time");
    const double water = times.time_of("BM_Map3dWaterQuad/real_time");
    const double ground = times.time_of("BM_Map3dGroundQuad_Baseline/real_time");
    // Terrain and ground are both needed for the line, which also keeps the divisor from being
    // zero. With 9 ms against 3 ms the ratio is 3.00, still met because the limit itself counts.
    if (terrain > 0.0 && ground > 0.0) {
      const double ratio = terrain / ground;
      // Water is optional: with no positive water time the line still prints, with -1.00 as its
      // ratio.
      std::printf("\n800 x 600 quad: terrain %.2f ms, water %.2f ms, plain ground %.2f ms; terrain / ground %.2f "
                  "(goal <= %.1f: %s), water / ground %.2f\n",
                  terrain, water, ground, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed",
                  water > 0.0 ? water / ground : -1.0);
    }
    const double lean = times.time_of("BM_Map3dObjectsQuadLean/real_time");
    const double full = times.time_of("BM_Map3dObjectsQuadFull_Baseline/real_time");
    // Lean over full, with no goal: 2 ms against 5 ms prints as 0.40 of it.
    if (lean > 0.0 && full > 0.0) {
      std::printf("800 x 600 quad: objects lean %.2f ms, full %.2f ms (%.2f of it)\n",
                  lean, full, lean / full);
    }
#ifdef QM_BENCH_MAP3D_UPLOAD
    // Each summary sits behind the same macro as its header's include, so a build without that
    // benchmark neither declares nor calls it.
    qm::bench::print_map3d_upload_summary(times);
#endif
#ifdef QM_BENCH_MAP3D_FRAME
    qm::bench::print_map3d_frame_summary(times);
#endif
#ifdef QM_BENCH_WORLD_QUEUE
    qm::bench::print_world_queue_summary(times);
#endif
#ifdef QM_BENCH_FRAME_CACHE
    qm::bench::print_frame_cache_summary(times);
#endif
#ifdef QM_BENCH_MAP3D_GRASS
    qm::bench::print_map3d_grass_summary(times);
#endif
#ifdef QM_BENCH_MAP3D_HAZE
    qm::bench::print_map3d_haze_summary(times);
#endif
#ifdef QM_BENCH_MAP3D_SNOW
    qm::bench::print_map3d_snow_summary(times);
#endif
  });
}
