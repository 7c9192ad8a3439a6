// Textures the map draws into the world: the rounded tag behind a floating
// label's text, made once per distinct text, and the warm radial glow of
// lights.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class Texture;
}

namespace qm::shared::render {

// Null when no label font opens (for the rest of the run) or the texture
// cannot be made (tried again next time). The text is any bytes, read as
// UTF-8; equal bytes answer the same texture.
const sf::Texture* get_world_label_texture(const char* text);

inline constexpr int kLabelHeight = 84;
inline constexpr int kLabelCharacterSize = 48;

// Size of the label texture for text whose bounds are `text_width` wide.
struct LabelSize {
  unsigned width = 0;
  unsigned height = 0;
};
LabelSize label_texture_size(float text_width);

// The 64 x 64 glow; may be unloaded when the texture could not be made (tried
// again at the next call).
const sf::Texture& get_glow_texture();
bool glow_texture_loaded();

inline constexpr int kGlowSize = 64;
// RGBA rows of the glow image.
std::vector<std::uint8_t> glow_image_pixels();

// Tests: drops the cached label textures, the font and the glow.
void reset_world_label_textures();

}  // namespace qm::shared::render
