// The generated textures of the sandstorm overlay: white pictures whose
// shape lies in the alpha channel. The pixels are built as plain RGBA
// buffers first, then uploaded.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class Texture;
}

inline constexpr int kNoiseSide = 256;
inline constexpr int kVignetteSide = 256;
inline constexpr int kPuffSide = 64;
inline constexpr int kDebrisSide = 16;

// Value noise of 1 to 5 octaves (grids of 4, 8, 16, 32, 64 values a side).
std::vector<std::uint8_t> noise_texture_pixels(int octaves, std::uint32_t seed);
// Clear within 0.2 of the centre, opaque toward the corners.
std::vector<std::uint8_t> vignette_texture_pixels();
// A soft-edged puff or a hard-edged grain, side by side pixels.
std::vector<std::uint8_t> disc_texture_pixels(int side, bool soft);

// False when the texture cannot be created.
bool make_noise_texture(sf::Texture& texture, int octaves, std::uint32_t seed);
bool make_vignette_texture(sf::Texture& texture);
bool make_disc_texture(sf::Texture& texture, int side, bool soft);
