/*
 * Counts sampled stacks into per-function totals and turns those totals into one line of
 * percentages. count_sample_frames adds one stack at a time, and format_sampling_report later
 * ranks the modules and both function maps against the number of samples. The caller must raise
 * `samples` itself, since counting frames doesn't touch it.
 */
#include "client/core/sampling_report.h"

#include <algorithm>
#include <cstdio>

namespace {

void append_ranked(std::string& out, const std::unordered_map<std::uint32_t, std::uint32_t>& map,
                   std::size_t limit, std::uint32_t samples) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> entries(map.begin(), map.end());
  // Equal counts by address, so the line is the same for the same counts.
  std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
  if (entries.size() > limit) entries.resize(limit);
  char item[48];
  for (const auto& [rva, count] : entries) {
    // The address is printed in hexadecimal, then its share: 25 of 200 samples gives 12.5.
    std::snprintf(item, sizeof(item), " %x %.1f", rva, count * 100.0 / samples);
    out += item;
  }
}

}  // namespace

std::string format_sampling_report(std::uint32_t stamp, const SamplingCounts& counts, int top) {
  if (counts.samples == 0) return {};
  char head[64];
  std::snprintf(head, sizeof(head), "exe %08x muestras=%u | donde:", stamp, counts.samples);
  std::string out = head;
  std::vector<SamplingModuleCount> modules = counts.modules;
  std::stable_sort(modules.begin(), modules.end(),
                   [](const auto& a, const auto& b) { return a.count > b.count; });
  if (modules.size() > 8) modules.resize(8);
  char item[32];
  for (const auto& module : modules) {
    std::snprintf(item, sizeof(item), " %.1f%%", module.count * 100.0 / counts.samples);
    out += " ";
    out += module.name;
    out += item;
  }
  // A negative `top` becomes 0 before the unsigned conversion. The inclusive list gets half as
  // many entries again: 15 gives 15 and 22.
  const std::size_t self_limit = top > 0 ? static_cast<std::size_t>(top) : 0;
  out += " | propio (RVA %):";
  append_ranked(out, counts.self, self_limit, counts.samples);
  out += " | con lo de abajo:";
  append_ranked(out, counts.inclusive, self_limit + self_limit / 2, counts.samples);
  return out;
}

// The first entry is the innermost frame and alone gets the self count. A recursive stack A, B, A
// adds one to A and one to B in the inclusive map, so a function counts at most once per sample.
void count_sample_frames(SamplingCounts& counts, const std::uint32_t* rvas, int count) {
  if (count <= 0) return;
  ++counts.self[rvas[0]];
  for (int i = 0; i < count; ++i) {
    bool seen = false;
    for (int k = 0; k < i && !seen; ++k) seen = rvas[k] == rvas[i];
    if (!seen) ++counts.inclusive[rvas[i]];
  }
}
