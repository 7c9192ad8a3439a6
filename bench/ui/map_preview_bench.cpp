// The map preview worker's cost on a largest-size map picture: decoding plus
// the box-filter reduction, beside decoding alone (the baseline). Then the
// teleport backdrop: the main thread's longest frame while a full-screen
// picture decodes on its task, beside decoding it on the main thread.
#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "client/assets/install_layout.h"
#include "client/ui/frontend/map_preview.h"
#include "client/windows/teleport/teleport_previews.h"

namespace {

using qm::client::frontend::RgbaImage;

// A 5120 x 3840 JPEG with some structure, so the decoder does real work.
const std::vector<std::uint8_t>& picture() {
  static const std::vector<std::uint8_t> bytes = [] {
    sf::Image image;
    image.create(5120, 3840);
    for (unsigned y = 0; y < 3840; ++y) {
      for (unsigned x = 0; x < 5120; ++x) {
        image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x / 10 * 7), static_cast<sf::Uint8>(y / 10 * 5),
                                       static_cast<sf::Uint8>((x ^ y) & 0xff)));
      }
    }
    const std::string path = "/tmp/qm_map_preview_bench.jpg";
    image.saveToFile(path);
    std::vector<std::uint8_t> out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f != nullptr) {
      std::fseek(f, 0, SEEK_END);
      out.resize(static_cast<std::size_t>(std::ftell(f)));
      std::fseek(f, 0, SEEK_SET);
      if (std::fread(out.data(), 1, out.size(), f) != out.size()) out.clear();
      std::fclose(f);
    }
    std::remove(path.c_str());
    return out;
  }();
  return bytes;
}

RgbaImage decode(const std::vector<std::uint8_t>& bytes) {
  sf::Image image;
  RgbaImage out;
  if (!image.loadFromMemory(bytes.data(), bytes.size())) return out;
  out.width = static_cast<int>(image.getSize().x);
  out.height = static_cast<int>(image.getSize().y);
  out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
  std::memcpy(out.pixels.data(), image.getPixelsPtr(), out.pixels.size());
  return out;
}

void BM_DecodeOnly(benchmark::State& state) {
  const auto& bytes = picture();
  for (auto _ : state) {
    RgbaImage image = decode(bytes);
    benchmark::DoNotOptimize(image.pixels.data());
  }
}
BENCHMARK(BM_DecodeOnly)->Unit(benchmark::kMillisecond);

void BM_DecodeAndDownscale(benchmark::State& state) {
  const auto& bytes = picture();
  for (auto _ : state) {
    RgbaImage image = decode(bytes);
    RgbaImage small = qm::client::frontend::downscale_image(image, 512);
    benchmark::DoNotOptimize(small.pixels.data());
  }
}
BENCHMARK(BM_DecodeAndDownscale)->Unit(benchmark::kMillisecond);

// The reduction by itself, which the two above differ by.
void BM_DownscaleOnly(benchmark::State& state) {
  const RgbaImage image = decode(picture());
  for (auto _ : state) {
    RgbaImage small = qm::client::frontend::downscale_image(image, 512);
    benchmark::DoNotOptimize(small.pixels.data());
  }
}
BENCHMARK(BM_DownscaleOnly)->Unit(benchmark::kMillisecond);

// A 1920 x 1080 backdrop written where the client looks for it, in a folder
// of its own that becomes the working directory.
const std::string& backdrop_picture_path() {
  static const std::string path = [] {
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "qm_teleport_backdrop_bench";
    std::filesystem::create_directories(root / "sprites" / "interface");
    sf::Image image;
    image.create(1920, 1080);
    for (unsigned y = 0; y < 1080; ++y) {
      for (unsigned x = 0; x < 1920; ++x) {
        image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x / 6 * 7), static_cast<sf::Uint8>(y / 6 * 5),
                                       static_cast<sf::Uint8>((x ^ y) & 0xff)));
      }
    }
    std::filesystem::current_path(root);
    qm::shared::data::reset_packaged_layout_cache();
    const std::string relative = qm::client::teleport_panel::teleport_picture_path("benchmap");
    image.saveToFile(relative);
    return relative;
  }();
  return path;
}

// Decoding the backdrop where the frame would wait for it.
void BM_BackdropDecodeOnMainThread(benchmark::State& state) {
  const std::string& path = backdrop_picture_path();
  for (auto _ : state) {
    sf::Image image;
    if (!image.loadFromFile(path)) state.SkipWithError("no backdrop");
    benchmark::DoNotOptimize(image.getPixelsPtr());
  }
}
BENCHMARK(BM_BackdropDecodeOnMainThread)->Unit(benchmark::kMillisecond);

// The frames while the same picture decodes on its task: the first asks for
// it (starting the task), the rest poll with a zero wait about once a
// millisecond until it has ended. The time kept is the longest frame; the
// texture upload is left out (it is the same either way), so the seam only
// says a picture exists.
void BM_BackdropFrameWhileDecoding(benchmark::State& state) {
  namespace tp = qm::client::teleport_panel;
  backdrop_picture_path();
  double frames = 0.0;
  double mean_sum = 0.0;
  double first_sum = 0.0;
  double last_sum = 0.0;
  for (auto _ : state) {
    tp::reset_teleport_previews();
    tp::set_backdrop_upload([](const RgbaImage& image) { return image.width > 0; });
    double longest = 0.0;
    double total = 0.0;
    int count = 0;
    bool loading = true;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (loading && std::chrono::steady_clock::now() < give_up) {
      const auto start = std::chrono::steady_clock::now();
      const sf::Texture* texture = tp::backdrop_for("benchmap", 0, loading);
      const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      benchmark::DoNotOptimize(texture);
      if (count == 0) first_sum += spent;
      if (!loading) last_sum += spent;
      longest = std::max(longest, spent);
      total += spent;
      ++count;
      if (loading) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (loading || !tp::backdrop_info(tp::backdrop_key("benchmap", 0)).has_picture) {
      state.SkipWithError("the backdrop decode did not end with a picture");
    }
    state.SetIterationTime(longest);
    frames += count;
    mean_sum += total / std::max(count, 1);
  }
  tp::reset_teleport_previews();
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["first_frame_us"] = benchmark::Counter(first_sum * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["last_frame_us"] = benchmark::Counter(last_sum * 1e6, benchmark::Counter::kAvgIterations);
  state.counters["mean_frame_us"] = benchmark::Counter(mean_sum * 1e6, benchmark::Counter::kAvgIterations);
}
// A fixed count: the kept time is a small part of each iteration's wall time.
BENCHMARK(BM_BackdropFrameWhileDecoding)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
