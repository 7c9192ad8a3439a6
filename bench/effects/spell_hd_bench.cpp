// The see-through highlight of 200 characters for one frame: through the
// fading table, whose per-key stagger tests each character about every
// 100 to 116 ms, beside a baseline that runs the occlusion test for every
// character every frame. The occlusion test is a stand-in of fixed cost, so
// the ratio shows what the stagger and the table save.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/spell_hd_occlusion.h"

namespace {

constexpr int kCharacters = 200;
constexpr std::int64_t kFrameMs = 16;

// About what one ray cast against the map's objects costs.
bool fixed_cost_test(float x, float y, float, bool, bool) {
  std::uint32_t v = static_cast<std::uint32_t>(x) * 2654435761u ^ static_cast<std::uint32_t>(y);
  for (int i = 0; i < 2000; ++i) {
    v = v * 1664525u + 1013904223u;
    benchmark::DoNotOptimize(v);
  }
  return (v & 1u) != 0u;
}

std::int64_t g_now = 100000;

void install() {
  qm::shared::reset_process_statics();
  spell_hd::occlusion_probes probes;
  probes.hidden = fixed_cost_test;
  probes.view_active = [] { return true; };
  spell_hd::set_occlusion_probes(probes);
  qm::shared::set_time_ms_source([] { return g_now; });
}

float place_x(int i) { return static_cast<float>(i % 20) * 32.0f; }
float place_y(int i) { return static_cast<float>(i / 20) * 32.0f; }

void BM_HighlightFrame_Staggered(benchmark::State& state) {
  install();
  std::int64_t tests = 0;
  spell_hd::occlusion_probes probes;
  probes.hidden = [&tests](float x, float y, float z, bool low, bool relief) {
    ++tests;
    return fixed_cost_test(x, y, z, low, relief);
  };
  probes.view_active = [] { return true; };
  spell_hd::set_occlusion_probes(probes);
  std::int64_t frames = 0;
  for (auto _ : state) {
    g_now += kFrameMs;
    float sum = 0.0f;
    for (int i = 0; i < kCharacters; ++i) {
      sum += spell_hd::xray_for_character(1000 + i, i == 0, place_x(i), place_y(i)).strength;
    }
    benchmark::DoNotOptimize(sum);
    ++frames;
  }
  state.counters["tests_per_frame"] = frames > 0 ? static_cast<double>(tests) / static_cast<double>(frames) : 0.0;
  qm::shared::set_time_ms_source({});
  qm::shared::reset_process_statics();
}

void BM_HighlightFrame_TestEveryFrame_Baseline(benchmark::State& state) {
  install();
  for (auto _ : state) {
    g_now += kFrameMs;
    int hidden = 0;
    for (int i = 0; i < kCharacters; ++i) {
      hidden += fixed_cost_test(place_x(i), place_y(i), 0.0f, false, true) ? 1 : 0;
    }
    benchmark::DoNotOptimize(hidden);
  }
  state.counters["tests_per_frame"] = kCharacters;
  qm::shared::set_time_ms_source({});
  qm::shared::reset_process_statics();
}

BENCHMARK(BM_HighlightFrame_Staggered)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HighlightFrame_TestEveryFrame_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

void spell_hd_summary(const SideBySideReporter& times) {
  const double staggered = times.time_of("BM_HighlightFrame_Staggered");
  const double every = times.time_of("BM_HighlightFrame_TestEveryFrame_Baseline");
  if (staggered <= 0.0 || every <= 0.0) return;
  std::printf("highlight of %d characters a frame: staggered %.1f us, tested every frame %.1f us, "
              "%.1fx (goal >= 5x)\n",
              kCharacters, staggered, every, every / staggered);
}

}  // namespace qm::bench
