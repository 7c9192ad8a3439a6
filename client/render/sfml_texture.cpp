/*
 * Builds the paired SFML texture and render target and records their size only once both exist, so
 * a failure of either one leaves 0x0 and no pointers.
 */
#include "client/render/sfml_texture.h"

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Texture.hpp>
#include <cstdio>

namespace qm::shared::render {

SFMLTexture::SFMLTexture(std::uint32_t width, std::uint32_t height) {
  const bool size_ok = width > 0 && height > 0 && width <= kMaxTextureSide &&
                       height <= kMaxTextureSide;
  if (size_ok) {
    texture_ = std::make_unique<sf::Texture>();
    target_ = std::make_unique<sf::RenderTexture>();
    // Plain target: no depth, no stencil, no antialiasing.
    if (texture_->create(width, height) && target_->create(width, height)) {
      target_->clear(sf::Color::Black);
      target_->display();
      width_ = static_cast<std::uint16_t>(width);
      height_ = static_cast<std::uint16_t>(height);
      return;
    }
  }
  target_.reset();
  texture_.reset();
  std::printf(kTextureCreateWarning, width, height);
}

// Defined here because destroying the unique_ptr members needs the complete SFML types, which the
// header only forward-declares.
SFMLTexture::~SFMLTexture() = default;

}  // namespace qm::shared::render
