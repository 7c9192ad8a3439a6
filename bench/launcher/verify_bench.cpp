// How long the update's verify path takes over a whole game folder when the
// verify cache is empty (every file hashed), beside the system's sha256sum
// over the same files. The folder (2,000 files, about 500 MB) is generated in
// a temporary folder and removed afterwards.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/crypto/sha256.h"
#include "launcher/files/install_layout.h"
#include "launcher/files/verify_cache.h"
#include "launcher/update/folder_compare.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/update_manifest.h"

namespace {

namespace fs = std::filesystem;
using namespace qm::launcher;

// The sizes cycle from 250 down to 244 KiB, 247 KiB on average, which over 2,000 files comes to
// about 506 million bytes.
constexpr int kFiles = 2000;
constexpr size_t kFileSize = 250 * 1024;

// Writes the files and builds the manifest from the same bytes in memory, so a comparison of this
// folder should find nothing to replace.
struct GameFolder {
  fs::path root;
  UpdateManifest manifest;
  uint64_t bytes = 0;

  GameFolder() {
    // mkdtemp writes the final name over the X characters in place, so it needs a writable string,
    // and `root` is taken only after the call succeeds.
    std::string pattern = (fs::temp_directory_path() / "qmbench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern;
    // The fixed seed gives the same contents on every run.
    std::mt19937_64 rng(20261216);
    std::string content(kFileSize, '\0');
    for (int i = 0; i < kFiles; ++i) {
      // Sizes vary a little so not every file is the same length.
      content.resize(kFileSize - (i % 7) * 1024);
      // Every size is a multiple of 8, so these steps fill the whole buffer, including any part
      // that the resize has just added.
      for (size_t j = 0; j + 8 <= content.size(); j += 8) {
        const uint64_t v = rng();
        std::memcpy(content.data() + j, &v, 8);
      }
      // A hundred files share a folder: number 1234 becomes data/set12/file1234.bin. The manifest
      // keeps this path relative to the root.
      const std::string rel = "data/set" + std::to_string(i / 100) + "/file" + std::to_string(i) + ".bin";
      fs::create_directories((root / rel).parent_path());
      // The stream is a temporary, so the file is flushed and closed at the end of this statement.
      std::ofstream(root / rel, std::ios::binary).write(content.data(), content.size());
      ManifestFile entry;
      entry.path = rel;
      entry.sha256 = qm::common::crypto::sha256_hex(content.data(), content.size());
      entry.size = content.size();
      manifest.files.push_back(entry);
      bytes += content.size();
    }
  }
  ~GameFolder() {
    // With the error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// Generated on the first call, shared by both benchmarks, and removed when statics are destroyed
// at program exit.
GameFolder& folder() {
  static GameFolder f;
  return f;
}

void BM_VerifyFolderEmptyCache(benchmark::State& state) {
  GameFolder& f = folder();
  fs::current_path(f.root);
  set_launcher_dir(f.root.string());
  reset_game_layout_flag();
  for (auto _ : state) {
    // Each pass must start without a cache, or it would find what the pass before it stored. The
    // removal is kept out of the measured time.
    state.PauseTiming();
    std::error_code ec;
    fs::remove(verify_cache_path(), ec);
    state.ResumeTiming();
    const FolderComparison result = compare_game_folder(f.manifest, false);
    // A queued file means that the comparison did not accept it, so the time would not stand for a
    // full verification.
    if (!result.queue.empty()) state.SkipWithError("the generated folder did not verify");
    benchmark::DoNotOptimize(result.queue.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
  state.counters["files"] = kFiles;
}

void BM_Sha256sumSameFiles(benchmark::State& state) {
  GameFolder& f = folder();
  // The folder name comes from mkdtemp, so it holds no quote.
  const std::string command = "cd '" + f.root.string() +
                              "' && find data -type f -print0 | xargs -0 sha256sum > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("sha256sum failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
  state.counters["files"] = kFiles;
}

// Wall time is used because the baseline's work happens in child processes, whose CPU time is not
// counted for this process. Three iterations are fixed, as each one goes through the whole folder.
BENCHMARK(BM_VerifyFolderEmptyCache)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Sha256sumSameFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The console report plus one line with the ratio of the two real times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      // Compared by prefix, because the reported name also carries suffixes for the iteration
      // count and real time.
      if (name.starts_with("BM_VerifyFolderEmptyCache")) ours_ = run.GetAdjustedRealTime();
      if (name.starts_with("BM_Sha256sumSameFiles")) baseline_ = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    // Both times stay 0 until their benchmark reports, so a filtered run prints no ratio. Below 1
    // our verification is the faster: 300 ms against 400 ms gives 0.750.
    if (ours_ > 0 && baseline_ > 0) {
      std::printf("verify %.0f ms, xargs sha256sum %.0f ms: ratio %.3f (SHA extensions %s)\n", ours_, baseline_,
                  ours_ / baseline_, qm::common::crypto::sha256_uses_cpu_extensions() ? "on" : "off");
    }
  }

 private:
  double ours_ = 0;
  double baseline_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
