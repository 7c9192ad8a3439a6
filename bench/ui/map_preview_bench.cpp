// The map preview worker's cost on a largest-size map picture: decoding plus
// the box-filter reduction, beside decoding alone (the baseline).
#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/ui/frontend/map_preview.h"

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

}  // namespace

BENCHMARK_MAIN();
