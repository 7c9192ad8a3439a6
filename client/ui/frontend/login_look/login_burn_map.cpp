/*
 * Sums six layers of tiling value noise, adds a shape that grows away from the middle column,
 * stretches the result to 0..1 and packs each value into two colour bytes. build_burn_values takes
 * its random numbers from the caller's generator before any sampling, so an equal generator state
 * gives an equal map. encode_burn_map expects that row-major result, and decode_burn_pixel undoes
 * the packing from one pixel's red and green.
 */
#include "client/ui/frontend/login_look/login_burn_map.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGridSizes[6] = {4, 8, 16, 32, 64, 128};

// The slope is zero at f = 0 and f = 1, so neighbouring noise cells join without a visible crease;
// 0.25 gives 0.15625 and 0.5 stays 0.5.
float smooth(float f) { return (3.0f - 2.0f * f) * f * f; }

}  // namespace

float burn_random_fraction(std::mt19937& generator) {
  // Dropping 8 bits leaves 24, which a float holds exactly, so the largest result is 1 - 2^-24 and
  // rounding can't reach 1.
  return static_cast<float>(generator() >> 8) * (1.0f / 16777216.0f);
}

float burn_noise_one_octave(const std::vector<float>& grid, int n, float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  const int ix = static_cast<int>(fx);
  const int iy = static_cast<int>(fy);
  const float tx = smooth(x - fx);
  const float ty = smooth(y - fy);
  // The remainder of a negative number is negative in C++, so n is added before a second
  // remainder: with n = 4, -1 becomes 3.
  const auto wrap = [n](int v) { return ((v % n) + n) % n; };
  const int x0 = wrap(ix);
  const int x1 = wrap(ix + 1);
  const int y0 = wrap(iy);
  const int y1 = wrap(iy + 1);
  const float* g = grid.data();
  const float top = g[y0 * n + x0] + (g[y0 * n + x1] - g[y0 * n + x0]) * tx;
  const float bottom = g[y1 * n + x0] + (g[y1 * n + x1] - g[y1 * n + x0]) * tx;
  return top + (bottom - top) * ty;
}

std::vector<float> build_burn_values(std::mt19937& generator) {
  std::vector<float> grids[6];
  float weights[6];
  float weight_sum = 0.0f;
  float w = 0.5f;
  for (int k = 0; k < 6; ++k) {
    const int n = kGridSizes[k];
    grids[k].resize(static_cast<std::size_t>(n) * n);
    // The fill order, small grid to large and row by row, is part of the result: 21840 draws in
    // all, and changing it changes the map for a given seed.
    for (float& v : grids[k]) v = burn_random_fraction(generator);
    weights[k] = w;
    weight_sum += w;
    w *= 0.55f;
  }
  // The cell indices and smoothed fractions depend on the column or the row
  // alone: worked out once per octave, not once per sample.
  struct Axis {
    std::vector<int> i0, i1;
    std::vector<float> t;
  };
  Axis columns[6];
  Axis rows[6];
  for (int k = 0; k < 6; ++k) {
    const int n = kGridSizes[k];
    const auto fill = [n](Axis& a, int count, float stretch) {
      a.i0.resize(count);
      a.i1.resize(count);
      a.t.resize(count);
      for (int c = 0; c < count; ++c) {
        const float p = static_cast<float>(c) / count * stretch * n;
        const float f = std::floor(p);
        const int i = static_cast<int>(f);
        a.i0[c] = ((i % n) + n) % n;
        a.i1[c] = (((i + 1) % n) + n) % n;
        a.t[c] = smooth(p - f);
      }
    };
    // 1.33 is close to 480 / 360, which keeps the noise cells nearly square. The coarsest grid
    // then spans 5.32 cells, so its last columns wrap round to the first ones.
    fill(columns[k], kBurnMapWidth, 1.33f);
    fill(rows[k], kBurnMapHeight, 1.0f);
  }
  std::vector<float> column_shape(kBurnMapWidth);
  for (int x = 0; x < kBurnMapWidth; ++x) {
    column_shape[x] = 2.0f * std::fabs(static_cast<float>(x) / kBurnMapWidth - 0.5f);
  }
  const float inverse_sum = 1.0f / weight_sum;
  std::vector<float> values(kBurnMapCells, 0.0f);
  float lo = 1e30f;
  float hi = -1e30f;
  for (int y = 0; y < kBurnMapHeight; ++y) {
    float* out = &values[static_cast<std::size_t>(y) * kBurnMapWidth];
    for (int k = 0; k < 6; ++k) {
      const int n = kGridSizes[k];
      const float* top = &grids[k][static_cast<std::size_t>(rows[k].i0[y]) * n];
      const float* bottom = &grids[k][static_cast<std::size_t>(rows[k].i1[y]) * n];
      const float ty = rows[k].t[y];
      const float w_k = weights[k] * inverse_sum;
      const int* x0 = columns[k].i0.data();
      const int* x1 = columns[k].i1.data();
      const float* tx = columns[k].t.data();
      for (int x = 0; x < kBurnMapWidth; ++x) {
        const float a = top[x0[x]] + (top[x1[x]] - top[x0[x]]) * tx[x];
        const float b = bottom[x0[x]] + (bottom[x1[x]] - bottom[x0[x]]) * tx[x];
        out[x] += w_k * (a + (b - a) * ty);
      }
    }
    const float row_shape = 0.25f * std::fabs(static_cast<float>(y) / kBurnMapHeight - 0.5f);
    for (int x = 0; x < kBurnMapWidth; ++x) {
      // The noise moves a value by at most about 0.2 either way, while the column shape runs from
      // 0 at x = 240 to 1 at x = 0, so the sides burn last in spite of the ragged edge.
      const float value = (out[x] - 0.5f) * 0.395f + column_shape[x] + row_shape;
      out[x] = value;
      lo = std::min(lo, value);
      hi = std::max(hi, value);
    }
  }
  const float span = hi - lo;
  // Stretching puts the earliest cell at exactly 0 and the latest at 1; a flat map would divide by
  // zero and becomes all 0 instead.
  for (float& value : values) value = span > 0.0f ? (value - lo) / span : 0.0f;
  return values;
}

std::vector<std::uint8_t> encode_burn_map(const std::vector<float>& values) {
  std::vector<std::uint8_t> pixels(values.size() * 4);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Clamping first keeps the rounded number within 16 bits. A value of 0.5 becomes 32768, stored
    // as red 128 and green 0.
    const auto v = static_cast<std::uint32_t>(std::lround(std::clamp(values[i], 0.0f, 1.0f) * 65535.0f));
    pixels[i * 4 + 0] = static_cast<std::uint8_t>(v >> 8);
    pixels[i * 4 + 1] = static_cast<std::uint8_t>(v & 255u);
    pixels[i * 4 + 2] = 0;
    pixels[i * 4 + 3] = 255;
  }
  return pixels;
}

float decode_burn_pixel(std::uint8_t red, std::uint8_t green) {
  const float r = static_cast<float>(red) / 255.0f;
  const float g = static_cast<float>(green) / 255.0f;
  // 65280 is 255 * 256, so the sum restores red * 256 + green; 128 and 0 give 32768 / 65535.
  return (r * 65280.0f + g * 255.0f) / 65535.0f;
}
