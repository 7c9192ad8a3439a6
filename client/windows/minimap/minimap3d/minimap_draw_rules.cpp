/*
 * Computes the minimap's drawing values as plain functions of their arguments, with no drawing
 * call and no clock read here. The mask and noise functions return whole byte grids row after row,
 * built from the small helpers in the unnamed namespace. Functions that depend on time take `now`
 * in milliseconds from the caller. IconFade alone keeps state: step has to run first in a frame,
 * since base_alpha reads the icons step stored and takes the fraction it returned.
 */
#include "client/windows/minimap/minimap3d/minimap_draw_rules.h"

#include <algorithm>
#include <cmath>

namespace qm::client::minimap3d {

namespace {

std::uint8_t alpha_byte(float a) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
}

// d is the distance from the pixel's centre to the nearer edge, so both ends fade alike. With n =
// 150 and k = 0, d is 0.5, x is 2 and w about 1.725, giving about 0.11: alpha 28 midway along an
// edge and 3 in a corner, where two fades multiply.
float edge_fade(int n, int k) {
  const float side = static_cast<float>(n);
  const float d = std::min(side - static_cast<float>(k) - 0.5f, static_cast<float>(k) + 0.5f);
  const float x = side / 150.0f * 2.0f;
  const float w = std::max(side / 150.0f * 1.22f, 0.5f) * 1.4142135f;
  return (std::erf((d - x) / w) + 1.0f) / 2.0f;
}

// Relies on unsigned wraparound; the mask keeps 31 bits, which is why noise_cells divides by 2^31.
std::uint32_t next_cell(std::uint32_t a) { return (12345u - a * 1043968403u) & 0x7FFFFFFFu; }

float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

std::uint8_t edge_mask_alpha(int n, int i, int j) { return alpha_byte(edge_fade(n, i) * edge_fade(n, j)); }

std::vector<std::uint8_t> edge_mask(int n) {
  std::vector<float> fade(static_cast<std::size_t>(std::max(n, 0)));
  for (int k = 0; k < n; ++k) fade[static_cast<std::size_t>(k)] = edge_fade(n, k);
  std::vector<std::uint8_t> out(fade.size() * fade.size());
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      out[static_cast<std::size_t>(i) * fade.size() + static_cast<std::size_t>(j)] =
          alpha_byte(fade[static_cast<std::size_t>(i)] * fade[static_cast<std::size_t>(j)]);
    }
  }
  return out;
}

std::vector<float> noise_cells(std::uint32_t seed, int count) {
  std::vector<float> out;
  out.reserve(static_cast<std::size_t>(std::max(count, 0)));
  std::uint32_t a = seed;
  for (int i = 0; i < count; ++i) {
    a = next_cell(a);
    out.push_back(static_cast<float>(a) / 2147483648.0f);
  }
  return out;
}

std::vector<std::uint8_t> noise_alphas() {
  constexpr int kGrids[4] = {4, 8, 16, 32};
  constexpr float kWeights[4] = {1.0f, 0.55f, 0.3025f, 0.166375f};
  int total_cells = 0;
  for (const int g : kGrids) total_cells += g * g;
  const std::vector<float> cells = noise_cells(kNoiseSeed, total_cells);
  float weight_sum = 0.0f;
  for (const float w : kWeights) weight_sum += w;

  std::vector<std::uint8_t> out(static_cast<std::size_t>(kNoiseSide) * kNoiseSide);
  for (int y = 0; y < kNoiseSide; ++y) {
    for (int x = 0; x < kNoiseSide; ++x) {
      float sum = 0.0f;
      std::size_t base = 0;
      for (int o = 0; o < 4; ++o) {
        const int g = kGrids[o];
        const float fx = static_cast<float>(x) / kNoiseSide * static_cast<float>(g);
        const float fy = static_cast<float>(y) / kNoiseSide * static_cast<float>(g);
        const int x0 = static_cast<int>(std::floor(fx));
        const int y0 = static_cast<int>(std::floor(fy));
        const float tx = smooth(fx - static_cast<float>(x0));
        const float ty = smooth(fy - static_cast<float>(y0));
        // Wraps past the last column or row to the first, so the noise tiles without a seam.
        auto cell = [&](int cx, int cy) {
          const int wx = ((cx % g) + g) % g;
          const int wy = ((cy % g) + g) % g;
          return cells[base + static_cast<std::size_t>(wy * g + wx)];
        };
        const float top = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * tx;
        const float bottom = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * tx;
        sum += (top + (bottom - top) * ty) * kWeights[o];
        base += static_cast<std::size_t>(g * g);
      }
      const float n = sum / weight_sum;
      const float a = std::clamp((n - 0.4f) * 1.9f + 0.45f, 0.0f, 1.0f) * 255.0f + 0.5f;
      out[static_cast<std::size_t>(y) * kNoiseSide + static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

// The order of the tests is the priority: snow and dust come before the obscured overlay, which
// beats storm and rain, so kind 3 while obscured gives 8, not 6.
int weather_icon(const WeatherInputs& in) {
  if (in.darkness_kind == 2) return kNoIcon;
  const bool night = in.day_phase == 2;
  const int k = in.weather_on ? in.weather_kind : 0;
  if (k >= 4 && k <= 6) return 7;
  if (k == 7) return 8;
  if (in.obscured) return 8;
  if (k == 3) return 6;
  if (k >= 1 && k <= 2) return night ? 5 : 4;
  if (in.darkness_kind == 1 && in.transition > 0.001f && in.transition < 0.999f) return night ? 1 : 3;
  return night ? 2 : 0;
}

float IconFade::step(int icon, std::uint32_t now) {
  if (!started) {
    started = true;
    current = icon;
    previous = kNoIcon;
    // Dating the change 600 ms back makes the first fraction 1; the unsigned subtraction below
    // still yields 600 when now is under 600.
    changed_ms = now - kIconFadeMs;
  } else if (icon != current) {
    previous = current;
    current = icon;
    changed_ms = now;
  }
  return std::clamp(static_cast<float>(now - changed_ms) / static_cast<float>(kIconFadeMs), 0.0f, 1.0f);
}

// Between two icons the parts add up to 1, so the ring stays solid; it fades when one side has no
// icon.
float IconFade::base_alpha(float f) const {
  return std::min((previous == kNoIcon ? 0.0f : 1.0f - f) + (current == kNoIcon ? 0.0f : f), 1.0f);
}

bool badge_visible(std::uint32_t now) { return (now / 400u) % 3u != 0u; }

float icon_angle(int icon, std::uint32_t now) {
  return icon == 0 ? static_cast<float>(now % 40000u) / 40000.0f * 360.0f : 0.0f;
}

void preview_band(float th, float w, float h, float& top, float& height) {
  const float width = w < 2.0f ? 1.0f : w;
  // A 300 x 150 box on a texture 512 high gets height 256 and top 128; a box taller than wide gets
  // the full height.
  height = std::min(h / std::max(width, 1.0f), 1.0f) * th;
  top = (th - height) / 2.0f;
}

}  // namespace qm::client::minimap3d
