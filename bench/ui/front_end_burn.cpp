// The login burn's map, built at every start on the main thread: six octaves
// of value noise over 480 x 360 cells, normalised and packed into texture
// pixels, beside the same cells sampled with one octave only.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

#include "bench/ui/front_end.h"
#include "client/ui/frontend/login_look/login_burn_map.h"

namespace {

constexpr char kBuild[] = "BM_BurnMapBuild";
constexpr char kOneOctave[] = "BM_BurnMapOneOctaveLoop";
// A six-octave map should cost at most this many one-octave passes, and the
// whole build (values and pixels) stay within a couple of frames.
constexpr double kGoalRatio = 6.0;
constexpr double kGoalBuildMs = 35.0;

void BM_BurnMapBuild(benchmark::State& state) {
  std::mt19937 generator(7);
  for (auto _ : state) {
    const std::vector<float> values = build_burn_values(generator);
    const std::vector<std::uint8_t> pixels = encode_burn_map(values);
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_BurnMapBuild)->Unit(benchmark::kMillisecond);

void BM_BurnMapOneOctaveLoop(benchmark::State& state) {
  std::mt19937 generator(7);
  std::vector<float> grid(16 * 16);
  for (float& v : grid) v = burn_random_fraction(generator);
  std::vector<float> out(kBurnMapCells);
  for (auto _ : state) {
    for (int y = 0; y < kBurnMapHeight; ++y) {
      for (int x = 0; x < kBurnMapWidth; ++x) {
        out[static_cast<std::size_t>(y) * kBurnMapWidth + x] = burn_noise_one_octave(
            grid, 16, static_cast<float>(x) / kBurnMapWidth * 1.33f * 16.0f,
            static_cast<float>(y) / kBurnMapHeight * 16.0f);
      }
    }
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_BurnMapOneOctaveLoop)->Unit(benchmark::kMillisecond);

}  // namespace

namespace qm::bench {

void print_burn_map_summary(const SideBySideReporter& times) {
  const double build = times.time_of(kBuild);
  const double one = times.time_of(kOneOctave);
  if (build < 0.0 || one <= 0.0) return;
  const double ratio = build / one;
  std::printf("burn map: build %.2f ms, one-octave loop %.2f ms, ratio %.2fx (goal <= %.0fx: %s), "
              "build goal <= %.0f ms: %s\n",
              build, one, ratio, kGoalRatio, ratio <= kGoalRatio ? "met" : "NOT met", kGoalBuildMs,
              build <= kGoalBuildMs ? "met" : "NOT met");
}

}  // namespace qm::bench
