// Benchmarks that print our figure beside a baseline in one run: the console
// report as usual, then a summary line that the benchmark writes from the
// kept times (the median when repetitions ran).
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qm::bench {

class SideBySideReporter : public benchmark::ConsoleReporter {
 public:
  using Summary = std::function<void(const SideBySideReporter&)>;
  explicit SideBySideReporter(Summary summary) : summary_(std::move(summary)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred || run.iterations == 0) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
      for (const auto& [key, counter] : run.counters) {
        counters_[run.benchmark_name() + "/" + key] = counter.value;
      }
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (summary_) summary_(*this);
  }
  // The real time per iteration in the run's unit: with repetitions the
  // median, otherwise the one run; -1 when the benchmark did not run.
  double time_of(const std::string& name) const {
    auto it = times_.find(name + "_median");
    if (it == times_.end()) it = times_.find(name);
    return it != times_.end() ? it->second : -1.0;
  }
  // A counter the benchmark set, from the run time_of would pick; -1 when
  // there is none.
  double counter_of(const std::string& name, const std::string& counter) const {
    auto it = counters_.find(name + "_median/" + counter);
    if (it == counters_.end()) it = counters_.find(name + "/" + counter);
    return it != counters_.end() ? it->second : -1.0;
  }

 private:
  Summary summary_;
  std::map<std::string, double> times_;
  std::map<std::string, double> counters_;  // "name/counter"
};

// The usual main: the benchmarks, then `summary`.
inline int run_side_by_side(int argc, char** argv, SideBySideReporter::Summary summary) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  SideBySideReporter reporter(std::move(summary));
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qm::bench
