// A dungeon frame's darkness buffer (the cached base, the frame's 64 lights
// added at half resolution) beside the plain copy of the 400 x 300 buffer it
// starts from. Compare the two times.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/effects/lighting/scene_lighting.h"
#include "client/effects/lighting/world_lights.h"

namespace {

// Both benchmarks build the same base once, untimed, then fill a work buffer from it in each
// iteration. The base stays const, so light added in one pass never carries into the next.
constexpr int kWidth = 400;
constexpr int kHeight = 300;

std::vector<WorldLight> frame_lights() {
  std::vector<WorldLight> lights;
  for (int i = 0; i < 64; ++i) {
    WorldLight l;
    // Light positions span 800 x 600, twice the buffer each way, to suit its half resolution; i =
    // 10 gives 170, 10.
    l.x = (i * 97) % 800;
    l.y = (i * 61) % 600;
    l.radius = 60 + (i * 13) % 140;
    l.strength = 40 + i % 60;
    l.red = 255;
    l.green = 190;
    l.blue = 120;
    // Hard and soft lights alternate, and each third one is flattened, so the mix covers all four
    // combinations.
    l.softness = i % 2 == 0 ? 0.0f : 0.3f;
    l.vertical_scale = i % 3 == 0 ? 0.62f : 1.0f;
    lights.push_back(l);
  }
  return lights;
}

std::vector<std::uint8_t> dungeon_base() {
  std::vector<std::uint8_t> base;
  build_darkness_base(base, kWidth, kHeight, darkness_profiles()[1], kWidth / 2.0f,
                      kHeight / 2.0f);
  return base;
}

void BM_DarknessFrame64Lights(benchmark::State& state) {
  const std::vector<std::uint8_t> base = dungeon_base();
  const std::vector<WorldLight> lights = frame_lights();
  std::vector<std::uint8_t> work;
  for (auto _ : state) {
    compose_darkness(base, work, kWidth, kHeight, lights, 0.0f);
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
}

void BM_CopyDarknessBuffer(benchmark::State& state) {
  const std::vector<std::uint8_t> base = dungeon_base();
  std::vector<std::uint8_t> work;
  for (auto _ : state) {
    // After the first pass the vector already has the capacity, so this times the copy without an
    // allocation.
    work = base;
    benchmark::DoNotOptimize(work.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_DarknessFrame64Lights);
BENCHMARK(BM_CopyDarknessBuffer);

}  // namespace

BENCHMARK_MAIN();
