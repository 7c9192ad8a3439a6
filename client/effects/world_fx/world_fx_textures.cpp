/*
 * Makes the effects' shared textures on demand and owns them until a static reset. Each getter
 * records its attempt in a static holder, so later calls return the stored result, failure
 * included, without trying again. The glow and the clouds are computed as alpha tables and turned
 * into white images, which leaves the tint to the vertex colour; the rock is read from a data
 * file.
 */
#include "client/effects/world_fx/world_fx_textures.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/effects/world_fx/log_warning_fmt.h"

namespace qm::shared::effects {
namespace {

constexpr const char* kStormRockFile = "sprites/effects/storm_rock.png";

// Made on first use: an SFML texture wants an OpenGL context even empty.
struct TextureHolder {
  int status = 0;  // 0 not tried, 1 ready, -1 failed
  std::unique_ptr<sf::Texture> texture;
};

TextureHolder& storm_rock() {
  static TextureHolder holder;
  return holder;
}

TextureHolder& soft_glow() {
  static TextureHolder holder;
  return holder;
}

// The view holds bare pointers to the textures owned beside it, so the two must be replaced
// together.
struct CloudStore {
  CloudTextures view;
  std::array<std::unique_ptr<sf::Texture>, 3> textures;
};

CloudStore& clouds() {
  static CloudStore store;
  return store;
}

// A reset destroys the textures and allows a new attempt. Pointers obtained earlier dangle after
// it, so users have to ask the getters again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  storm_rock() = TextureHolder{};
  soft_glow() = TextureHolder{};
  clouds() = CloudStore{};
});

// White pixels with the given alpha.
sf::Image white_image(int width, int height, const std::vector<std::uint8_t>& alpha) {
  // Everything starts at 255 and only each fourth byte is overwritten. The table must hold width
  // times height entries, since create reads four bytes for each pixel.
  std::vector<std::uint8_t> rgba(alpha.size() * 4, 255);
  for (std::size_t i = 0; i < alpha.size(); ++i) rgba[i * 4 + 3] = alpha[i];
  sf::Image image;
  image.create(static_cast<unsigned>(width), static_cast<unsigned>(height), rgba.data());
  return image;
}

std::uint32_t park_miller(std::uint32_t& state) {
  // The product needs 64 bits before the remainder is taken. Seed 7 gives 117649 first; a state of
  // 0 would stay 0 for ever.
  state = static_cast<std::uint32_t>((static_cast<std::uint64_t>(state) * 16807u) % 2147483647u);
  return state;
}

}  // namespace

const sf::Texture* storm_rock_texture() {
  TextureHolder& h = storm_rock();
  if (h.status == 0) {
    // Marked failed in advance, so a missing, empty or undecodable file needs no handling of its
    // own.
    h.status = -1;
    std::vector<std::uint8_t> bytes;
    if (qm::shared::data::read_data_file(kStormRockFile, bytes) && !bytes.empty()) {
      auto texture = std::make_unique<sf::Texture>();
      if (qm::shared::image::load_texture(bytes, *texture)) {
        texture->setRepeated(true);
        texture->setSmooth(true);
        h.texture = std::move(texture);
        h.status = 1;
      }
    }
    if (h.status != 1) {
      log_warning_fmt("[StormFx] falta {}: las grietas y rayos van sin textura de roca", kStormRockFile);
    }
  }
  return h.status == 1 ? h.texture.get() : nullptr;
}

std::vector<std::uint8_t> soft_glow_alpha() {
  std::vector<std::uint8_t> alpha(static_cast<std::size_t>(kSoftGlowSide) * kSoftGlowSide);
  for (int i = 0; i < kSoftGlowSide; ++i) {
    for (int j = 0; j < kSoftGlowSide; ++j) {
      // Samples at pixel centres. No pixel lies exactly in the middle, so the four innermost reach
      // 244, not 255.
      const float u = 2.0f * (j + 0.5f) / kSoftGlowSide - 1.0f;
      const float v = 2.0f * (i + 0.5f) / kSoftGlowSide - 1.0f;
      const float a = std::clamp(1.0f - std::sqrt(u * u + v * v), 0.0f, 1.0f);
      // Squaring gives a soft edge: halfway out, a = 0.5 yields 64. The corners lie beyond the
      // circle and were clamped to 0.
      alpha[static_cast<std::size_t>(i) * kSoftGlowSide + j] =
          static_cast<std::uint8_t>(std::clamp(255.0f * a * a, 0.0f, 255.0f) + 0.5f);
    }
  }
  return alpha;
}

const sf::Texture* soft_glow_texture() {
  TextureHolder& h = soft_glow();
  if (h.status == 0) {
    h.texture = std::make_unique<sf::Texture>();
    h.status = h.texture->loadFromImage(white_image(kSoftGlowSide, kSoftGlowSide, soft_glow_alpha())) ? 1 : -1;
    h.texture->setSmooth(true);
  }
  return h.status == 1 ? h.texture.get() : nullptr;
}

std::vector<std::uint8_t> cloud_alpha(std::uint32_t seed) {
  std::vector<float> coverage(static_cast<std::size_t>(kCloudWidth) * kCloudHeight, 0.0f);
  std::uint32_t state = seed;
  constexpr float kRange = 2147483648.0f;
  for (int puff = 0; puff < 46; ++puff) {
    // The order of the three draws is part of the result: horizontal centre, vertical offset, then
    // radius. Swapping them changes every cloud.
    const float f = static_cast<float>(park_miller(state));
    const float g = static_cast<float>(park_miller(state));
    const float e = static_cast<float>(park_miller(state));
    const float h = 340.0f * f / kRange + 40.0f;
    const float l = 42.0f * e / kRange + 18.0f;
    // Centres scatter up to 35 rows around row 75 in the middle of the band, but only about 12 at
    // its ends, so the cloud tapers. Seed 7 puts its first puff near (40.0, 85.2) with radius
    // 30.1.
    const float o = 75.0f + (1.0f - std::fabs(h - 210.0f) / 260.0f) * (g / kRange - 0.5f) * 70.0f;
    // A puff can reach past the image, for instance centre 40 with radius 60, so the box is cut to
    // valid columns and rows before indexing.
    int c0 = static_cast<int>(h - l);
    if (c0 < 1) c0 = 0;
    const int c1 = std::min(static_cast<int>(h + l), kCloudWidth - 1);
    int r0 = static_cast<int>(o - l);
    if (r0 < 1) r0 = 0;
    const int r1 = std::min(static_cast<int>(o + l), kCloudHeight - 1);
    for (int row = r0; row <= r1; ++row) {
      for (int col = c0; col <= c1; ++col) {
        const float d = std::hypot(col + 0.5f - h, row + 0.5f - o) / l;
        if (d >= 1.0f) continue;
        const float a = 0.22f * (1.0f - d);
        float& c = coverage[static_cast<std::size_t>(row) * kCloudWidth + col];
        // Puffs are layered like translucent sheets: two of 0.2 give 0.36, and the sum never
        // passes 1.
        c = (1.0f - a) * c + a;
      }
    }
  }
  std::vector<std::uint8_t> alpha(coverage.size());
  for (std::size_t i = 0; i < coverage.size(); ++i) {
    alpha[i] = static_cast<std::uint8_t>(std::clamp(coverage[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
  return alpha;
}

const CloudTextures& cloud_textures() {
  CloudStore& s = clouds();
  if (!s.view.built) {
    s.view.built = true;
    bool ok = true;
    // Stops at the first failure. Pointers may be set even then, so callers must check ready
    // before drawing.
    for (std::size_t i = 0; i < kCloudSeeds.size() && ok; ++i) {
      auto texture = std::make_unique<sf::Texture>();
      ok = texture->loadFromImage(white_image(kCloudWidth, kCloudHeight, cloud_alpha(kCloudSeeds[i])));
      texture->setSmooth(true);
      s.view.textures[i] = texture.get();
      s.textures[i] = std::move(texture);
    }
    s.view.ready = ok;
  }
  return s.view;
}

}  // namespace qm::shared::effects
