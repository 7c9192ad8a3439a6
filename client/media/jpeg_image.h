// JPEG pictures in memory: replay frames travel and wait in this form.
// Written with libjpeg-turbo (the window library cannot write JPEG to
// memory), read back with the client's bounded picture decoder.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::client::media {

// `rgba`: width × height × 4 bytes, rows top to bottom. Empty on failure
// (no picture, a size of 0, an encoder error).
std::vector<std::uint8_t> encode_jpeg(const std::uint8_t* rgba, int width, int height, int quality);

struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width × height × 4
};
// False (picture untouched) for bytes that are not a picture.
bool decode_jpeg(const std::uint8_t* bytes, std::size_t size, RgbaPicture& out);

}  // namespace qm::client::media
