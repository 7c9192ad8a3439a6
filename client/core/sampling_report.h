// The profiler's one-line report of a counting period.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct SamplingModuleCount {
  std::string name;  // "exe", "?", a file name or the base in hex
  std::uint32_t count = 0;
};

struct SamplingCounts {
  std::uint32_t samples = 0;
  std::vector<SamplingModuleCount> modules;
  std::unordered_map<std::uint32_t, std::uint32_t> self;       // RVA -> samples
  std::unordered_map<std::uint32_t, std::uint32_t> inclusive;  // RVA -> samples
};

// Empty when no sample was taken. `stamp` names the build the RVAs belong to.
std::string format_sampling_report(std::uint32_t stamp, const SamplingCounts& counts, int top);

// Adds one sample's frames (innermost first, executable RVAs) to the counts:
// self for the first, inclusive once per distinct RVA.
void count_sample_frames(SamplingCounts& counts, const std::uint32_t* rvas, int count);
