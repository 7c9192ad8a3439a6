/*
 * Makes the torch textures on demand and keeps them in a single record that a static reset throws
 * away. torch_sprites() creates the record, marks it attempted and runs build(), which uploads the
 * two computed glows before it reads the content files. The unavailable flag is separate:
 * torch_sprites() does not look at it, so a caller without a display must ask first.
 */
#include "client/effects/world_fx/torch_sprites.h"

#include <SFML/Graphics/Image.hpp>

#include <cmath>
#include <memory>

#include "client/assets/bounded_image.h"
#include "client/assets/data_file.h"
#include "client/base/static_reset.h"
#include "client/effects/engine/texture_from_pack.h"

namespace {

// Made on the first request: an SFML texture wants an OpenGL context even
// when empty, which tests without a display do not have.
std::unique_ptr<TorchSprites>& record() {
  static std::unique_ptr<TorchSprites> sprites;
  return sprites;
}

bool& unavailable() {
  static bool flag = false;
  return flag;
}

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] {
  record().reset();
  unavailable() = false;
});

bool texture_from_pixels(sf::Texture& texture, const std::vector<std::uint8_t>& pixels) {
  sf::Image image;
  image.create(kTorchGlowSize, kTorchGlowSize, pixels.data());
  return texture.loadFromImage(image);
}

// Stops at the first failure, so textures after that one stay empty and only ok tells whether the
// set is complete.
bool build(TorchSprites& s) {
  if (!texture_from_pixels(s.glow_a, torch_glow_pixels(0.35))) return false;
  if (!texture_from_pixels(s.glow_b, torch_glow_pixels(0.45))) return false;
  std::vector<std::uint8_t> bytes;
  if (!qm::shared::data::read_data_file("sprites/effects/torch_sconce.png", bytes) ||
      bytes.empty() || !qm::shared::image::load_texture(bytes, s.sconce)) {
    return false;
  }
  return load_texture_from_pack(s.flame, "sprites/effects/torch_flame.png");
}

}  // namespace

std::vector<std::uint8_t> torch_glow_pixels(double knee) {
  // All bytes start at 255 and only alpha is written later, so transparent texels stay white and
  // smoothing does not darken the rim.
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kTorchGlowSize) * kTorchGlowSize * 4,
                                   255);
  const double half = kTorchGlowSize / 2.0;
  for (int py = 0; py < kTorchGlowSize; ++py) {
    for (int px = 0; px < kTorchGlowSize; ++px) {
      // Distance from the texel's centre to the image's centre, as a fraction of the radius;
      // corners exceed 1 and keep alpha 0.
      const double d = std::hypot(px + 0.5 - half, py + 0.5 - half) / half;
      double a = 0.0;
      if (d < knee) {
        // Both slopes meet at alpha = knee. With knee 0.35, d = 0.175 gives 1 - 0.175 * 0.65 /
        // 0.35 = 0.675, stored as 172.
        a = 1.0 - d * (1.0 - knee) / knee;
      } else if (d < 1.0) {
        a = (1.0 - (d - knee) / (1.0 - knee)) * knee;
      }
      pixels[(static_cast<std::size_t>(py) * kTorchGlowSize + px) * 4 + 3] =
          static_cast<std::uint8_t>(a * 255.0);
    }
  }
  return pixels;
}

TorchSprites& torch_sprites() {
  if (record() == nullptr) record() = std::make_unique<TorchSprites>();
  TorchSprites& s = *record();
  if (s.attempted) return s;
  // Set before building, so a failed build is not tried again on each call.
  s.attempted = true;
  s.ok = build(s);
  s.glow_a.setSmooth(true);
  s.glow_b.setSmooth(true);
  s.sconce.setSmooth(true);
  s.flame.setSmooth(true);
  return s;
}

void mark_torch_sprites_unavailable() { unavailable() = true; }
bool torch_sprites_unavailable() { return unavailable(); }
