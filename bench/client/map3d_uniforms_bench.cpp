// 10,000 uniform writes into one program of the 3D renderer: our writers
// (straight into the program object, locations cached per literal) beside
// SFML's setUniform (bind, location by string, write, rebind) with the same
// names and values. Goal: ours at most half of SFML's time.
// Needs an X display (run under xvfb-run -a).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <memory>

#include "bench/side_by_side.h"
#ifdef QM_BENCH_RIDER_COMPOSE
#include "bench/client/rider_compose.h"
#endif
#include "client/map3d/gl/gl_api.h"
#include "client/map3d/gl/uniforms.h"

namespace {

// Times two ways of writing the same uniforms into the same shader program. Both benchmarks share
// a Fixture, made on first use, that supplies the context and the linked program; nothing is ever
// drawn, so the cost is that of the writes. The two loops match in names, values and order and
// differ only in the call that writes. main prints the ratio of the two times.
constexpr int kWrites = 10000;
constexpr double kGoalRatio = 0.5;
// Must stay a power of two, because the loops pick a name with i & (kNames - 1): i = 10 gives 10 &
// 7 = 2. Each name gets 10,000 / 8 = 1,250 writes an iteration.
constexpr int kNames = 8;
// A pass writes a handful of uniforms per program, by literal.
constexpr const char* kUniformNames[kNames] = {"u0", "u1", "u2", "u3", "u4", "u5", "u6", "u7"};

constexpr const char* kVertex = "void main() { gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex; }\n";
// Each uniform feeds the output colour. A linker may drop one that does not, and its writes would
// then have no location to go to.
constexpr const char* kFragment = R"(
uniform float u0, u1, u2, u3, u4, u5, u6, u7;
uniform vec3 tint;
void main() { gl_FragColor = vec4(tint * (u0 + u1 + u2 + u3 + u4 + u5 + u6 + u7), 1.0); }
)";

struct Fixture {
  std::unique_ptr<sf::RenderTexture> target;
  sf::Shader program;
  bool ok = false;

  Fixture() {
    target = std::make_unique<sf::RenderTexture>();
    if (!target->create(200, 150, sf::ContextSettings(24, 0, 0, 1, 1)) || !target->setActive(true)) return;
    if (!program.loadFromMemory(kVertex, kFragment)) return;
    // Set last, from the GL capability: without program uniforms both benchmarks skip, the SFML
    // one included, so neither time appears alone.
    ok = map3d::gl_api().program_uniforms;
  }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Map3dSetUniform(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context with program uniforms");
    return;
  }
  float value = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      map3d::set_uniform(f.program, kUniformNames[i & (kNames - 1)], value);
      // The value rises as the loop goes, so the writes are not all of one constant. It stands
      // near 10 after the first iteration.
      value += 0.001f;
    }
    // One vec3 write on top of the floats. It is timed on both sides but not counted in the items
    // processed.
    map3d::set_uniform(f.program, "tint", sf::Glsl::Vec3(value, 0.5f, 0.25f));
    // Work the driver has queued is finished inside the iteration that caused it.
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_Map3dSetUniform)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SfmlSetUniform_Baseline(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok) {
    state.SkipWithError("no OpenGL context with program uniforms");
    return;
  }
  float value = 0.0f;
  for (auto _ : state) {
    for (int i = 0; i < kWrites; ++i) {
      // The name is passed as a C string, from which SFML builds a std::string on each call; that
      // is part of the cost measured.
      f.program.setUniform(kUniformNames[i & (kNames - 1)], value);
      value += 0.001f;
    }
    f.program.setUniform("tint", sf::Glsl::Vec3(value, 0.5f, 0.25f));
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_SfmlSetUniform_Baseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double ours = times.time_of("BM_Map3dSetUniform/real_time");
    const double sfml = times.time_of("BM_SfmlSetUniform_Baseline/real_time");
    // Both times are needed, which also rules out a zero divisor. 400 us against 1,000 us gives
    // 0.400, within the goal of 0.5.
    if (ours > 0.0 && sfml > 0.0) {
      const double ratio = ours / sfml;
      std::printf("\n%d uniform writes: ours %.1f us, SFML's setUniform %.1f us, ratio %.3f (goal <= %.1f: %s)\n",
                  kWrites, ours, sfml, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "missed");
    }
#ifdef QM_BENCH_RIDER_COMPOSE
    qm::bench::print_rider_compose_summary(times);
#endif
  });
}
