/*
 * Builds a square grey-brown picture by summing four layers of value noise, folding the sum into
 * ridges and blending two colours by the result. Each layer's lattice wraps at its own period, and
 * whole periods span the picture, so opposite edges meet without a seam.
 */
#include "tools/dev_world/art_storm_rock.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "tools/dev_world/art_canvas.h"

namespace qm::dev_world {
namespace {

// Lattice values on a grid that wraps, so the sum of octaves tiles.
float lattice(int x, int y, int period, std::uint32_t salt) {
  // The second modulo brings negative coordinates into 0..period-1; with period 4, -1 becomes 3
  // and 4 becomes 0.
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u + salt;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

float smooth_noise(float x, float y, int period, std::uint32_t salt) {
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - x0;
  const float fy = y - y0;
  // This easing has zero slope at 0 and 1, so lattice cells join without visible creases.
  const float sx = fx * fx * (3.0f - 2.0f * fx);
  const float sy = fy * fy * (3.0f - 2.0f * fy);
  const float top = lattice(x0, y0, period, salt) * (1 - sx) + lattice(x0 + 1, y0, period, salt) * sx;
  const float bottom = lattice(x0, y0 + 1, period, salt) * (1 - sx) + lattice(x0 + 1, y0 + 1, period, salt) * sx;
  return top * (1 - sy) + bottom * sy;
}

}  // namespace

Canvas storm_rock_canvas() {
  Canvas c(kStormRockSide, kStormRockSide);
  constexpr std::array<int, 4> kPeriods{4, 8, 16, 32};
  const Rgb8 dark{58, 50, 44};
  const Rgb8 light{150, 138, 122};
  for (int y = 0; y < kStormRockSide; ++y) {
    for (int x = 0; x < kStormRockSide; ++x) {
      float v = 0.0f;
      float weight = 0.5f;
      for (std::size_t o = 0; o < kPeriods.size(); ++o) {
        // The side must stay a multiple of every period: 128 / 4 gives 32-pixel cells, 128 / 32
        // gives 4-pixel ones.
        const float cell = static_cast<float>(kStormRockSide) / kPeriods[o];
        v += weight * smooth_noise(x / cell, y / cell, kPeriods[o], 0x5701u + static_cast<std::uint32_t>(o));
        weight *= 0.5f;
      }
      // Sharper ridges read as cracked stone rather than cloud.
      const float ridge = 1.0f - std::fabs(2.0f * v / 0.9375f - 1.0f);
      // The four weights sum to 0.9375, so v = 0.46875 gives ridge 1 and the full light colour,
      // while either extreme gives 0.25.
      c.set(x, y, blended(dark, light, 0.25f + 0.75f * ridge * ridge));
    }
  }
  return c;
}

void write_storm_rock(const std::filesystem::path& folder) {
  write_png(storm_rock_canvas(), folder / kStormRockPicture);
}

}  // namespace qm::dev_world
