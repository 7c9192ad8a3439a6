// Laying out the release notes of the selected version, per entry: a release
// of 500 entries beside one of 10, so a long release costs no more per entry
// than a short one (the window lays out again on every font-size change).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/side_by_side.h"
#include "client/assets/install_layout.h"
#include "client/windows/social/dialog_box_patch_notes.h"
#include "client/windows/social/patch_notes.h"
#include "tests/support/recording_text.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kLong = 500;
constexpr int kShort = 10;
constexpr int kBodySize = 13;

// Builds one patch as JSON text. The comma goes before every entry but the first, so the array
// stays valid for any count.
std::string release(const char* ver, int entries) {
  std::string items;
  for (int i = 0; i < entries; ++i) {
    items += std::string(i > 0 ? "," : "") + "\"**Fixed** entry " + std::to_string(i) +
             " where a long sentence of several words wraps across the notes panel, with a glued**bold**part\"";
  }
  return std::string(R"({"ver": ")") + ver + R"(", "date": "2026-12-18", "title": "T", "sections": [)" +
         R"({"title": "Fixes", "items": [)" + items + "]}]}";
}

// Patch 0 holds the long release, patch 1 the short one.
void write_notes(const std::filesystem::path& folder) {
  // The stream is a temporary, closed at the end of its statement, so the file is complete before
  // main() asks for the list.
  std::filesystem::create_directories(folder / "CONTENTS");
  std::ofstream(folder / "CONTENTS" / "patch_notes.json")
      << R"({"patches": [)" << release("2.0", kLong) << "," << release("1.0", kShort) << "]}";
}

void lay_out(benchmark::State& state, int selected, int entries) {
  DialogBox_PatchNotes window(nullptr);
  window.selected = selected;
  for (auto _ : state) {
    // No patch here has index -1, so a layout kept from the previous pass cannot match the
    // selection and be timed as a reuse.
    window.layout_selected = -1;
    window.layout(DialogBox_PatchNotes::kNotesWidth, kBodySize);
    benchmark::DoNotOptimize(window.content_height);
  }
  // Rate and invert together give time per entry: 1,000 passes over 500 entries in 0.5 s come to
  // one microsecond.
  state.counters["per_entry_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * entries,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LayoutLongRelease(benchmark::State& state) { lay_out(state, 0, kLong); }
BENCHMARK(BM_LayoutLongRelease);

void BM_LayoutShortRelease(benchmark::State& state) { lay_out(state, 1, kShort); }
BENCHMARK(BM_LayoutShortRelease);

}  // namespace

int main(int argc, char** argv) {
  qm::test::TempDir folder;
  // Declared after the folder, so it is destroyed first and the working directory is released
  // before the folder object goes.
  qm::test::ScopedWorkingDir cwd(folder.path());
  qm::shared::data::reset_packaged_layout_cache();
  write_notes(folder.path());
  qm::test::RecordingText text;
  // Order matters: the directory is changed and the notes are written before the list is forgotten
  // and asked for again.
  patch_notes_forget();
  // Both patches must be there, since the benchmarks select indices 0 and 1.
  if (patch_notes_list().size() != 2) {
    std::fprintf(stderr, "patch notes fixture did not load\n");
    return 1;
  }
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    // The times are for whole layouts, so each is divided by its own entry count: 1,000,000 ns
    // over 500 entries is 2,000 ns, and 25,000 ns over 10 is 2,500 ns, a ratio of 0.8.
    const double ours = r.time_of("BM_LayoutLongRelease") / kLong;
    const double base = r.time_of("BM_LayoutShortRelease") / kShort;
    std::printf("\nLaying out a release, per entry:\n");
    std::printf("  500 entries %10.1f ns   10 entries %10.1f ns   ratio %5.2f (goal at most 1.5)\n", ours,
                base, base > 0.0 ? ours / base : 0.0);
  });
}
