// The ground masks' filters: the separable square window (a pass across and
// one down) against the plain (2r + 1)^2 window on the same 1024 x 1024
// field, and the water mask of a 512 x 512 sheet against a reference sheet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "client/effects/shaders/terrain_filters.h"
#include "client/effects/shaders/terrain_masks.h"

namespace {

constexpr int kField = 1024;
constexpr int kRadius = 3;
constexpr int kSheet = 512;

std::vector<float> noise_field() {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> value(0.0f, 1.0f);
  std::vector<float> field(static_cast<std::size_t>(kField) * kField);
  for (float& v : field) v = value(gen);
  return field;
}

void square_window_max(const float* in, float* out, int width, int height, int r) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float v = in[static_cast<std::size_t>(y) * width + x];
      for (int dy = -r; dy <= r; ++dy) {
        const int sy = std::clamp(y + dy, 0, height - 1);
        for (int dx = -r; dx <= r; ++dx) {
          const int sx = std::clamp(x + dx, 0, width - 1);
          v = std::max(v, in[static_cast<std::size_t>(sy) * width + sx]);
        }
      }
      out[static_cast<std::size_t>(y) * width + x] = v;
    }
  }
}

// The dilation does not depend on the values, so the field is reused as it grows.
void BM_MaskMorphSeparable(benchmark::State& state) {
  std::vector<float> field = noise_field();
  for (auto _ : state) {
    qm::client::mask_morph_pass(field.data(), kField, kField, kRadius, true);
    benchmark::DoNotOptimize(field.data());
    benchmark::ClobberMemory();
  }
}

void BM_MaskMorphSquareWindow(benchmark::State& state) {
  const std::vector<float> field = noise_field();
  std::vector<float> out(field.size());
  for (auto _ : state) {
    square_window_max(field.data(), out.data(), kField, kField, kRadius);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// A sheet of tiles each drawn in a few flat colours, some of them the
// reference's, so the matching and the per-tile clean-up both run.
std::vector<std::uint8_t> tile_sheet(unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> pick(0, 3);
  const std::uint8_t colours[4][3] = {{60, 110, 170}, {70, 120, 180}, {120, 100, 60}, {30, 80, 40}};
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSheet) * kSheet * 4);
  for (int y = 0; y < kSheet; ++y) {
    for (int x = 0; x < kSheet; ++x) {
      const int c = ((x / 8) + (y / 8) * 3 + pick(gen) / 3) % 4;
      std::uint8_t* p = pixels.data() + (static_cast<std::size_t>(y) * kSheet + x) * 4;
      p[0] = colours[c][0];
      p[1] = colours[c][1];
      p[2] = colours[c][2];
      p[3] = 255;
    }
  }
  return pixels;
}

void BM_WaterMaskSheet(benchmark::State& state) {
  const std::vector<std::uint8_t> reference = tile_sheet(1);
  const std::vector<std::uint8_t> sheet = tile_sheet(2);
  std::size_t water = 0;
  for (auto _ : state) {
    const qm::client::MaskBytes mask =
        qm::client::water_effect::build_water_mask(sheet, kSheet, kSheet, reference, kSheet, kSheet, false);
    water = static_cast<std::size_t>(std::count_if(mask.begin(), mask.end(), [](std::uint8_t v) { return v > 127; }));
    benchmark::DoNotOptimize(mask.data());
  }
  state.counters["water_px"] = static_cast<double>(water);
}

}  // namespace

BENCHMARK(BM_MaskMorphSeparable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaskMorphSquareWindow)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WaterMaskSheet)->Unit(benchmark::kMillisecond);

namespace qm::bench {

void terrain_masks_summary(const SideBySideReporter& reporter) {
  const double separable = reporter.time_of("BM_MaskMorphSeparable");
  const double square = reporter.time_of("BM_MaskMorphSquareWindow");
  if (separable > 0.0 && square > 0.0) {
    std::printf("mask morph: separable %.0f us, square window %.0f us on %dx%d, radius %d: %.2fx (goal >= 5x)\n",
                separable, square, kField, kField, kRadius, square / separable);
  }
  const double water = reporter.time_of("BM_WaterMaskSheet");
  if (water > 0.0) {
    std::printf("water mask: %.2f ms for a %dx%d sheet (%.0f water pixels)\n", water, kSheet, kSheet,
                reporter.counter_of("BM_WaterMaskSheet", "water_px"));
  }
}

}  // namespace qm::bench
