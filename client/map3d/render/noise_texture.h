// The renderer's shared random texture: 256 x 256 grey values that the haze
// reads through the bilinear filter as value noise (one read instead of four
// hashes). Made once per process.
#pragma once

#include <cstdint>
#include <vector>

namespace sf {
class Texture;
}

namespace map3d {

inline constexpr int kNoiseSide = 256;

// The grey values, row by row from (0, 0): the top byte of each output of a
// 32-bit Mersenne Twister seeded with a fixed number, so every client shows
// the same haze. GL-free.
std::vector<std::uint8_t> noise_bytes();

// The texture (smoothing and repetition on), made on the first call; null
// when making it failed, which is not retried. GL context current.
sf::Texture* noise_texture();

}  // namespace map3d
