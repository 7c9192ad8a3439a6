// The custom logo scan of 20 pictures of 256 x 256 (decode, reduce to the
// 19 x 15 mark, encode and read back the small PNG) beside decoding the same
// files and nothing else. Goal: the scan at most 1.3 times the decoding.
#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/side_by_side.h"
#include "client/windows/guild/dialog_box_guild_menu.h"
#include "client/windows/guild/guild_custom_logo.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 20;
constexpr unsigned kSide = 256;
constexpr double kGoalRatio = 1.3;

// Soft gradients with a little pattern: pictures a player would keep, which
// compress as real logos do.
const fs::path& folder() {
  static const fs::path path = [] {
    const fs::path made = fs::temp_directory_path() / ("qm_logo_bench_" + std::to_string(::getpid()));
    fs::create_directories(made);
    for (int i = 0; i < kPictures; ++i) {
      sf::Image image;
      image.create(kSide, kSide);
      for (unsigned y = 0; y < kSide; ++y) {
        for (unsigned x = 0; x < kSide; ++x) {
          image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x + i * 7), static_cast<sf::Uint8>(y ^ x),
                                         static_cast<sf::Uint8>((x * y) >> 8), 255));
        }
      }
      image.saveToFile((made / ("logo" + std::to_string(i) + ".png")).string());
    }
    return made;
  }();
  return path;
}

void BM_ScanLogos(benchmark::State& state) {
  const fs::path temp = folder() / "_tmp_logo.png";
  std::size_t listed = 0;
  for (auto _ : state) {
    const std::vector<CustomLogo> logos = scan_custom_logos(folder(), temp);
    listed = logos.size();
    benchmark::DoNotOptimize(logos.data());
  }
  state.counters["listed"] = static_cast<double>(listed);
}

void BM_DecodeOnly(benchmark::State& state) {
  for (auto _ : state) {
    for (const fs::directory_entry& entry : fs::directory_iterator(folder())) {
      sf::Image image;
      benchmark::DoNotOptimize(image.loadFromFile(entry.path().string()));
    }
  }
}

}  // namespace

BENCHMARK(BM_ScanLogos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  const int result = qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double scan = times.time_of("BM_ScanLogos");
    const double decode = times.time_of("BM_DecodeOnly");
    if (scan <= 0.0 || decode <= 0.0) return;
    std::printf("\ncustom logo scan of %d pictures of %ux%u: %.2f ms; decoding them alone %.2f ms (x%.2f); "
                "goal at most x%.1f: %s\n",
                kPictures, kSide, kSide, scan, decode, scan / decode, kGoalRatio,
                scan / decode <= kGoalRatio ? "met" : "missed");
  });
  std::error_code error;
  fs::remove_all(folder(), error);
  return result;
}
