// The off-screen texture handed out by the renderer's create_texture: a texture
// and a render texture of one size, owned by the caller.
#pragma once

#include <cstdint>
#include <memory>

#include "client/render/render_types.h"

namespace sf {
class RenderTexture;
class Texture;
}  // namespace sf

namespace qm::shared::render {

// Printed once per failed creation; a failed texture reports 0x0.
inline constexpr const char* kTextureCreateWarning =
    "[WARN] SFMLRenderer::create_texture - cannot create a %ux%u texture\n";
// Sizes are kept as 16-bit values by the texture's users.
inline constexpr std::uint32_t kMaxTextureSide = 65535;

class SFMLTexture final : public ITexture {
 public:
  // Zero sizes, sizes past kMaxTextureSide and targets the driver refuses give
  // a texture of 0x0 without a render target, after one line on stdout.
  SFMLTexture(std::uint32_t width, std::uint32_t height);
  ~SFMLTexture() override;
  SFMLTexture(const SFMLTexture&) = delete;
  SFMLTexture& operator=(const SFMLTexture&) = delete;

  unsigned get_width() const override { return width_; }
  unsigned get_height() const override { return height_; }
  bool valid() const { return width_ != 0; }
  // Null when creation failed.
  sf::RenderTexture* render_texture() { return valid() ? target_.get() : nullptr; }
  sf::Texture* texture() { return valid() ? texture_.get() : nullptr; }

 private:
  std::unique_ptr<sf::Texture> texture_;
  std::unique_ptr<sf::RenderTexture> target_;
  std::uint16_t width_ = 0;
  std::uint16_t height_ = 0;
};

}  // namespace qm::shared::render
