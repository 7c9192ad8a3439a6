// The theme hook's cost per colour: the cached lookup the renderer calls
// beside the bare rule it saves.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "client/ui/ui_theme.h"

namespace {

// The colours a themed window draws with: the art's browns, greys, accents
// and text, repeated every frame.
std::vector<UiTheme::Colour> window_palette() {
  std::vector<UiTheme::Colour> out;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    switch (i % 4) {
      case 0: out.push_back({v, static_cast<std::uint8_t>(v * 3 / 4), static_cast<std::uint8_t>(v * 3 / 8), 255}); break;
      case 1: out.push_back({v, v, static_cast<std::uint8_t>(v / 2 + 100), 255}); break;
      case 2: out.push_back({static_cast<std::uint8_t>(v / 4), v, 200, 230}); break;
      default: out.push_back({v, v, v, 255}); break;
    }
  }
  return out;
}

void BM_CachedRecolor(benchmark::State& state) {
  UiTheme::set_current(3);
  const auto palette = window_palette();
  for (const auto& c : palette) UiTheme::recolor(c);  // warm, as after the first frame
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(UiTheme::recolor(palette[i]));
    i = (i + 1) & 255;
  }
  UiTheme::set_current(0);
}
BENCHMARK(BM_CachedRecolor);

void BM_BareRecolorRgb(benchmark::State& state) {
  UiTheme::set_current(3);
  const auto palette = window_palette();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& c = palette[i];
    benchmark::DoNotOptimize(UiTheme::recolor_rgb(c.r, c.g, c.b));
    i = (i + 1) & 255;
  }
  UiTheme::set_current(0);
}
BENCHMARK(BM_BareRecolorRgb);

}  // namespace

BENCHMARK_MAIN();
