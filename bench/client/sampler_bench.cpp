// One fixed workload (sorting and hashing through a few call levels) with the
// sampling profiler off, the baseline, and on: the difference is what
// sampling the main thread every 4 ms of its processor time costs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/core/sampling_profiler.h"

namespace {

__attribute__((noinline)) std::uint64_t mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  return value;
}

__attribute__((noinline)) std::uint64_t fill_and_sort(std::vector<std::uint64_t>& values, std::uint64_t seed) {
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = mix(seed + i);
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::uint64_t workload() {
  static std::vector<std::uint64_t> values(50000);
  std::uint64_t sum = 0;
  for (std::uint64_t round = 0; round < 4; ++round) sum += fill_and_sort(values, round * 7919);
  return sum;
}

void BM_Workload_SamplerOff(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(workload());
}

void BM_Workload_SamplerOn(benchmark::State& state) {
  start_sampling_profiler();
  for (auto _ : state) benchmark::DoNotOptimize(workload());
  stop_sampling_profiler();
  state.counters["report_chars"] = static_cast<double>(sampling_profiler_report(30).size());
}

}  // namespace

BENCHMARK(BM_Workload_SamplerOff)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Workload_SamplerOn)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
