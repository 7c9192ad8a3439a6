// The one way a picture that comes from outside the program (server messages,
// map files, downloaded clips, content a player can replace) is decoded: its
// size is held to caps, and a cut or corrupt file ends in `false` and a
// logged error, never a stall or gigabytes reserved.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "client/assets/image_limits.h"

namespace sf {
class Image;
class Texture;
}  // namespace sf

namespace qm::shared::image {

// The log line of a refused picture starts with this, then the reason.
inline constexpr std::string_view kRefusedLog = "Picture refused: ";

// PNG through libpng and JPEG through libjpeg; other formats the window
// library reads are held to the size their header declares, then decoded by
// it. Radiance pictures are refused: that decoder spins on a cut file.
// False leaves `image` untouched.
bool decode_image(const std::uint8_t* bytes, std::size_t size, sf::Image& image, const ImageCaps& caps = {});
bool decode_image(const std::vector<std::uint8_t>& bytes, sf::Image& image, const ImageCaps& caps = {});
// The same pixels as RGBA bytes, without the window library's image.
bool decode_rgba(const std::uint8_t* bytes, std::size_t size, RgbaImage& out, const ImageCaps& caps = {});

// Decoded as above, then uploaded; false when either fails.
bool load_texture(const std::uint8_t* bytes, std::size_t size, sf::Texture& texture, const ImageCaps& caps = {});
bool load_texture(const std::vector<std::uint8_t>& bytes, sf::Texture& texture, const ImageCaps& caps = {});

}  // namespace qm::shared::image
