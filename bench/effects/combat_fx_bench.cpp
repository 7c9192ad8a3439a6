// The melee hit marks of one frame: through the one reused vertex array the
// cost per mark should not grow with their number, and an array made for
// each mark should cost clearly more.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Vertex.hpp>

#include <cstdint>
#include <cstdio>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/effects/world_fx/melee_hit_fx.h"

namespace {

constexpr int kOne = 1;
constexpr int kFull = static_cast<int>(melee_hit_fx::kMaxMarks);

// Mark i in frame k: every phase of the 421 ms comes round, whatever the
// count, so one mark and 48 see the same mix of slash, impact and sparks.
float elapsed(int i, std::int64_t k) { return static_cast<float>(((i + k) * 9) % melee_hit_fx::kVisibleMs); }

melee_hit_fx::Frame frame_of(int i) {
  return {static_cast<float>(100 + (i % 8) * 60), static_cast<float>(100 + (i / 8) * 60), i % 2 == 0 ? 1.0f : -1.0f,
          0.7071f, i % 3 == 0 ? -0.7071f : 0.7071f};
}

void BM_MeleeMarksReused(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  static melee_hit_fx::MarkTriangles geometry;
  std::int64_t k = 0;
  std::size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (int i = 0; i < count; ++i) {
      geometry.clear();
      melee_hit_fx::append_mark_geometry(geometry, frame_of(i), elapsed(i, k), i % 5 == 0, 1234u + static_cast<std::uint32_t>(i));
      vertices += geometry.size();
    }
    benchmark::DoNotOptimize(vertices);
    ++k;
  }
  state.counters["marks"] = count;
}

void BM_MeleeMarksAllocated(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::int64_t k = 0;
  std::size_t vertices = 0;
  for (auto _ : state) {
    vertices = 0;
    for (int i = 0; i < count; ++i) {
      melee_hit_fx::MarkTriangles geometry;
      melee_hit_fx::append_mark_geometry(geometry, frame_of(i), elapsed(i, k), i % 5 == 0, 1234u + static_cast<std::uint32_t>(i));
      vertices += geometry.size();
      benchmark::DoNotOptimize(geometry);
    }
    benchmark::DoNotOptimize(vertices);
    ++k;
  }
  state.counters["marks"] = count;
}

}  // namespace

BENCHMARK(BM_MeleeMarksReused)->Arg(kOne)->Arg(kFull)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MeleeMarksAllocated)->Arg(kFull)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

void combat_fx_summary(const SideBySideReporter& times) {
  const double one = times.time_of("BM_MeleeMarksReused/1");
  const double full = times.time_of("BM_MeleeMarksReused/48");
  if (one > 0.0 && full > 0.0) {
    const double per_one = one / kOne;
    const double per_full = full / kFull;
    std::printf("melee hit marks, %d against %d a frame: %.2f us and %.2f us a mark, %.2fx (goal <= 1.3x)\n", kOne,
                kFull, per_one, per_full, per_full / per_one);
  }
  const double allocated = times.time_of("BM_MeleeMarksAllocated/48");
  if (allocated > 0.0 && full > 0.0) {
    std::printf("melee hit marks, %d a frame: an array made for each %.2f us, one reused %.2f us: %.2fx (goal >= 2x)\n",
                kFull, allocated, full, allocated / full);
  }
}

}  // namespace qm::bench
