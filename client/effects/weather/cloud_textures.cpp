/*
 * Generates three soft white cloud pictures and keeps them as textures. Each picture sums sixteen
 * blurred ellipses, roughens them with smoothed grid noise and fades the border; only alpha
 * varies. cloud_texture builds all three on the first valid request, and the static reset drops
 * them so that a later request can build them again.
 */
#include "client/effects/weather/cloud_textures.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/weather/cloud_band.h"

namespace {

constexpr int kPuffs = 16;
constexpr int kNoiseCells = 12;

struct CloudTextures {
  std::array<sf::Texture, kCloudTextures> textures;
  bool ready = false;
};

// Built once, dropped with the other process statics: a texture kept past
// the context that made it would be released into a dead one.
std::unique_ptr<CloudTextures>& held() {
  static std::unique_ptr<CloudTextures> textures;
  return textures;
}

// Kept apart from the textures so that a failed build is not repeated on each call.
bool& tried() {
  static bool value = false;
  return value;
}

// Both must be cleared together: with the mark left set, later calls would find no textures and
// return null for good.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  held().reset();
  tried() = false;
});

// Flat at 0 and 1, so neighbouring noise cells join without a visible crease.
double smooth(double u) { return u * u * (3.0 - 2.0 * u); }

// Falls to 0 at the picture's edges so no cloud shows a cut border.
double edge_fade(double u) { return smooth(std::clamp(std::min(u, 1.0 - u) * 6.0, 0.0, 1.0)); }

}  // namespace

std::vector<std::uint8_t> cloud_texture_pixels(int index) {
  constexpr int w = kCloudTextureWidth;
  constexpr int h = kCloudTextureHeight;
  // The seed depends only on the clamped index, so a picture comes out the same each time it is
  // built.
  std::uint32_t state = 0x5eed1234u + static_cast<std::uint32_t>(std::clamp(index, 0, 2)) * 7919u;
  struct Puff {
    double x, y, rx, ry, weight;
  };
  std::array<Puff, kPuffs> puffs{};
  for (Puff& p : puffs) {
    p.x = 70.0 + qm::shared::lcg_fraction(state) * (w - 140.0);
    // Heavier at the bottom, billowing toward the top.
    p.y = 60.0 + qm::shared::lcg_fraction(state) * 45.0;
    p.rx = 35.0 + qm::shared::lcg_fraction(state) * 40.0;
    p.ry = p.rx * (0.55 + qm::shared::lcg_fraction(state) * 0.25);
    p.weight = 0.45 + qm::shared::lcg_fraction(state) * 0.4;
  }
  // Twelve cells a side need thirteen corner values.
  std::array<double, (kNoiseCells + 1) * (kNoiseCells + 1)> grid{};
  for (double& v : grid) v = qm::shared::lcg_fraction(state);
  auto noise = [&grid](double fx, double fy) {
    // The cap at cell 11 keeps the x0 + 1 lookup on the last corner, 12.
    const int x0 = std::min(static_cast<int>(fx), kNoiseCells - 1);
    const int y0 = std::min(static_cast<int>(fy), kNoiseCells - 1);
    const double u = smooth(fx - x0);
    const double v = smooth(fy - y0);
    auto at = [&grid](int gx, int gy) { return grid[static_cast<std::size_t>(gy * (kNoiseCells + 1) + gx)]; };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * u;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * u;
    return top + (bottom - top) * v;
  };

  // Colour stays white even where alpha is 0, so smoothing between texels does not darken the
  // cloud's rim.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double density = 0.0;
      for (const Puff& p : puffs) {
        const double dx = (x + 0.5 - p.x) / p.rx;
        const double dy = (y + 0.5 - p.y) / p.ry;
        density += p.weight * std::exp(-2.2 * (dx * dx + dy * dy));
      }
      const double grain = noise((x + 0.5) / w * kNoiseCells, (y + 0.5) / h * kNoiseCells);
      // Density up to 0.25 becomes fully clear. Density 0.65 with grain 0.6 gives 0.4 * 1.6 * 1.0
      // = 0.64, stored as 163 where the edge fade is 1, which is from 70 pixels in at the sides
      // and 25 at top and bottom.
      double alpha = (density - 0.25) * 1.6 * (0.7 + 0.5 * grain);
      alpha *= edge_fade((x + 0.5) / w) * edge_fade((y + 0.5) / h);
      pixels[(static_cast<std::size_t>(y) * w + x) * 4 + 3] =
          static_cast<std::uint8_t>(std::clamp(alpha, 0.0, 1.0) * 255.0 + 0.5);
    }
  }
  return pixels;
}

const sf::Texture* cloud_texture(int index) {
  if (index < 0 || index >= kCloudTextures) return nullptr;
  if (!tried()) {
    // Set before the attempt, so failure counts as tried.
    tried() = true;
    auto textures = std::make_unique<CloudTextures>();
    bool ok = true;
    for (int i = 0; i < kCloudTextures && ok; ++i) {
      sf::Texture& t = textures->textures[static_cast<std::size_t>(i)];
      ok = t.create(kCloudTextureWidth, kCloudTextureHeight);
      if (!ok) break;
      // The temporary pixel vector lives until the update has copied it.
      t.update(cloud_texture_pixels(i).data());
      t.setSmooth(true);
    }
    textures->ready = ok;
    held() = std::move(textures);
  }
  if (held() == nullptr || !held()->ready) return nullptr;
  // The pointer is good only until the next static reset.
  return &held()->textures[static_cast<std::size_t>(index)];
}
