// The shared random texture of the 3D renderer, filled from a fixed-seed
// generator so the haze looks the same on every client and every run.
#include "client/map3d/render/noise_texture.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <memory>
#include <random>

#include "client/base/static_reset.h"

namespace map3d {

namespace {

// Changing the seed changes every grey value, and with it the look of whatever samples the
// texture.
constexpr std::uint32_t kNoiseSeed = 20261028u;
// Keeps the highest 8 of 32 bits: an output of 0xAB123456 becomes 0xAB.
constexpr int kTopByteShift = 24;

struct noise_holder {
  std::unique_ptr<sf::Texture> texture;
  // Tells "not made yet" from "making it failed", since `texture` is null in both cases.
  bool tried = false;
};

noise_holder& holder() {
  static noise_holder h;
  return h;
}

// Clears `tried` along with the texture, so the next noise_texture() call builds it again.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { holder() = noise_holder{}; });

}  // namespace

std::vector<std::uint8_t> noise_bytes() {
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(kNoiseSide) * kNoiseSide);
  std::mt19937 generator(kNoiseSeed);
  for (std::uint8_t& v : bytes) v = static_cast<std::uint8_t>(generator() >> kTopByteShift);
  return bytes;
}

sf::Texture* noise_texture() {
  noise_holder& h = holder();
  if (h.tried) return h.texture.get();
  // Set before the work, so the early return below also covers a failed load.
  h.tried = true;
  const std::vector<std::uint8_t> grey = noise_bytes();
  std::vector<std::uint8_t> pixels(grey.size() * 4);
  for (std::size_t i = 0; i < grey.size(); ++i) {
    pixels[i * 4] = grey[i];
    pixels[i * 4 + 1] = grey[i];
    pixels[i * 4 + 2] = grey[i];
    pixels[i * 4 + 3] = 255;
  }
  sf::Image image;
  image.create(kNoiseSide, kNoiseSide, pixels.data());
  auto made = std::make_unique<sf::Texture>();
  // Must come before loadFromImage, which picks the texture's format from this flag; the greys are
  // then sampled unconverted.
  made->setSrgb(false);
  if (!made->loadFromImage(image)) return nullptr;
  made->setSmooth(true);
  made->setRepeated(true);
  h.texture = std::move(made);
  return h.texture.get();
}

}  // namespace map3d
