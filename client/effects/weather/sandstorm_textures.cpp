/*
 * Builds the overlay's pictures in memory and uploads them as smoothed textures. Each builder
 * starts from opaque white pixels and rewrites only the alpha, so vertex colours can tint the
 * result. The noise sums smoothed random grids, while the vignette and the disc turn a pixel's
 * distance from the centre into alpha. The make functions hand a builder's buffer to one upload
 * helper and pass its failure on; the noise turns on repeat only after a successful upload.
 */
#include "client/effects/weather/sandstorm_textures.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMaxOctaves = 5;

// Clamps before scaling, so callers may pass fractions outside 0..1; 0.5 becomes 128.
std::uint8_t alpha_byte(double fraction) {
  return static_cast<std::uint8_t>(std::clamp(fraction, 0.0, 1.0) * 255.0 + 0.5);
}

std::vector<std::uint8_t> white_pixels(int side) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4, 255);
}

void set_alpha(std::vector<std::uint8_t>& pixels, int side, int x, int y, double fraction) {
  pixels[(static_cast<std::size_t>(y) * side + x) * 4 + 3] = alpha_byte(fraction);
}

double smooth(double u) { return u * u * (3.0 - 2.0 * u); }

// Distance of a pixel centre from the picture's centre, 1 at the middle of an edge.
double centre_distance(int side, int x, int y) {
  const double nx = (x + 0.5) / side * 2.0 - 1.0;
  const double ny = (y + 0.5) / side * 2.0 - 1.0;
  return std::sqrt(nx * nx + ny * ny);
}

bool upload(sf::Texture& texture, int side, const std::vector<std::uint8_t>& pixels) {
  if (!texture.create(static_cast<unsigned>(side), static_cast<unsigned>(side))) return false;
  texture.update(pixels.data());
  texture.setSmooth(true);
  return true;
}

}  // namespace

std::vector<std::uint8_t> noise_texture_pixels(int octaves, std::uint32_t seed) {
  octaves = std::clamp(octaves, 1, kMaxOctaves);
  // One stream fills every octave's grid, coarsest first, row by row.
  std::vector<std::vector<double>> grids(static_cast<std::size_t>(octaves));
  std::uint32_t state = seed;
  for (int i = 0; i < octaves; ++i) {
    const int c = 4 << i;
    grids[static_cast<std::size_t>(i)].resize(static_cast<std::size_t>(c) * c);
    for (double& value : grids[static_cast<std::size_t>(i)]) {
      // The 64-bit product cannot overflow before the modulo. The state stays below 2^31, so each
      // value lies in [0, 1) and a seed gives the same picture each time.
      state = static_cast<std::uint32_t>((1103515245ull * state + 12345ull) % 2147483648ull);
      value = state / 2147483648.0;
    }
  }
  std::vector<std::uint8_t> pixels = white_pixels(kNoiseSide);
  for (int y = 0; y < kNoiseSide; ++y) {
    for (int x = 0; x < kNoiseSide; ++x) {
      double sum = 0.0;
      double amplitudes = 0.0;
      double amplitude = 1.0;
      for (int i = 0; i < octaves; ++i) {
        const int c = 4 << i;
        const std::vector<double>& grid = grids[static_cast<std::size_t>(i)];
        const double fx = static_cast<double>(x) / kNoiseSide * c;
        const double fy = static_cast<double>(y) / kNoiseSide * c;
        const int x0 = static_cast<int>(fx);
        const int y0 = static_cast<int>(fy);
        const double u = smooth(fx - x0);
        const double v = smooth(fy - y0);
        // The neighbour wraps to column 0, so the picture tiles without a seam: with c = 4, x =
        // 255 gives fx = 3.98, x0 = 3 and x1 = 0.
        const int x1 = (x0 + 1) % c;
        const int y1 = (y0 + 1) % c;
        auto at = [&grid, c](int gx, int gy) {
          return grid[static_cast<std::size_t>(gy % c) * c + gx % c];
        };
        const double top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * u;
        const double bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * u;
        sum += (top + (bottom - top) * v) * amplitude;
        amplitudes += amplitude;
        amplitude *= 0.55;
      }
      // Dividing by the amplitudes keeps the mean in 0..1 for any octave count. Means up to 0.42
      // end fully clear and those above about 0.805 opaque; 0.6 gives 0.468, alpha 119.
      set_alpha(pixels, kNoiseSide, x, y, (sum / amplitudes - 0.42) * 2.6);
    }
  }
  return pixels;
}

std::vector<std::uint8_t> vignette_texture_pixels() {
  constexpr double kInner = 0.2;
  std::vector<std::uint8_t> pixels = white_pixels(kVignetteSide);
  for (int y = 0; y < kVignetteSide; ++y) {
    for (int x = 0; x < kVignetteSide; ++x) {
      const double r = centre_distance(kVignetteSide, x, y);
      set_alpha(pixels, kVignetteSide, x, y, (r - kInner) / (1.0 - kInner));
    }
  }
  return pixels;
}

std::vector<std::uint8_t> disc_texture_pixels(int side, bool soft) {
  side = std::clamp(side, 1, 1024);
  std::vector<std::uint8_t> pixels = white_pixels(side);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const double r = centre_distance(side, x, y);
      double fraction = 0.0;
      // A grain is opaque out to r = 2/3 and fades to nothing at r = 1. The two puff slopes meet
      // at 0.45 when r = 0.5, which avoids a visible ring, and also reach 0 at r = 1.
      if (!soft) fraction = 3.0 * (1.0 - r);
      else if (r < 0.5) fraction = 1.0 - 1.1 * r;
      else fraction = std::max(0.0, 0.45 - 0.9 * (r - 0.5));
      set_alpha(pixels, side, x, y, fraction);
    }
  }
  return pixels;
}

bool make_noise_texture(sf::Texture& texture, int octaves, std::uint32_t seed) {
  if (!upload(texture, kNoiseSide, noise_texture_pixels(octaves, seed))) return false;
  texture.setRepeated(true);
  return true;
}

bool make_vignette_texture(sf::Texture& texture) {
  return upload(texture, kVignetteSide, vignette_texture_pixels());
}

bool make_disc_texture(sf::Texture& texture, int side, bool soft) {
  // Must match the clamp in the pixel builder, because upload reads side * side * 4 bytes from the
  // buffer.
  side = std::clamp(side, 1, 1024);
  return upload(texture, side, disc_texture_pixels(side, soft));
}
