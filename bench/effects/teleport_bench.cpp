// The teleport bursts of many departing characters in one frame: through the
// two reused lists the cost per character should not grow with their number,
// and lists made for each character should cost clearly more.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Vertex.hpp>
#include <cstdio>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/effects/world_fx/teleport_particles.h"

namespace {

namespace tfx = qm::client::teleport_fx;

constexpr int kFew = 10;
constexpr int kMany = 200;
constexpr int kModes[4] = {1, 4, 5, 6};

// Each character its own portal kind and point in its departure, so every
// burst shape and phase is in the mix.
struct Departure {
  int mode;
  float progress;
  float x;
  float y;
};

Departure departure(int i) {
  return {kModes[i % 4], 0.05f + 0.9f * static_cast<float>((i * 37) % 100) / 100.0f,
          static_cast<float>(100 + (i % 20) * 30), static_cast<float>(100 + (i / 20) * 40)};
}

std::size_t burst(tfx::BurstList& additive, tfx::BurstList& alpha, const Departure& d) {
  additive.clear();
  alpha.clear();
  float flash = 0.0f;
  tfx::build_particles(additive, alpha, d.mode, d.progress, d.x, d.y, {155.0f, 146.0f, 255.0f}, 12.5f,
                       flash);
  return additive.size() + alpha.size();
}

void BM_TeleportBurstsReused(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  static tfx::BurstList additive;
  static tfx::BurstList alpha;
  std::size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (int i = 0; i < count; ++i) vertices += burst(additive, alpha, departure(i));
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["characters"] = count;
  state.counters["quads_each"] = static_cast<double>(vertices) / 6.0 / count;
}

void BM_TeleportBurstsAllocated(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (int i = 0; i < count; ++i) {
      tfx::BurstList additive;
      tfx::BurstList alpha;
      vertices += burst(additive, alpha, departure(i));
    }
    benchmark::DoNotOptimize(vertices);
  }
  state.counters["characters"] = count;
}

}  // namespace

BENCHMARK(BM_TeleportBurstsReused)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TeleportBurstsAllocated)->Arg(kMany)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

void teleport_summary(const SideBySideReporter& times) {
  const double few = times.time_of("BM_TeleportBurstsReused/10");
  const double many = times.time_of("BM_TeleportBurstsReused/200");
  if (few > 0.0 && many > 0.0) {
    const double per_few = few / kFew;
    const double per_many = many / kMany;
    std::printf("teleport bursts, %d against %d characters: %.2f us and %.2f us a character, %.2fx (goal <= 1.3x)\n",
                kFew, kMany, per_few, per_many, per_many / per_few);
  }
  const double allocated = times.time_of("BM_TeleportBurstsAllocated/200");
  if (allocated > 0.0 && many > 0.0) {
    std::printf("teleport bursts, %d characters: lists made for each %.2f us, reused %.2f us: %.2fx (goal >= 2x)\n",
                kMany, allocated, many, allocated / many);
  }
}

}  // namespace qm::bench
