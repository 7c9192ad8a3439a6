// The generated cloud pictures of the storm band: white, the soft shape of
// the cloud in the alpha channel. Pixels are built as plain RGBA first, then
// uploaded.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class Texture;
}

// Texture `index` (0..2) of the band, kCloudTextureWidth x kCloudTextureHeight.
std::vector<std::uint8_t> cloud_texture_pixels(int index);

// The three textures, built on first use while a target exists; null when
// they cannot be made. Dropped with the process statics, so they never
// outlive the context they were made in.
const sf::Texture* cloud_texture(int index);
