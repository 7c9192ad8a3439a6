// The limits a picture from outside the program is decoded within, and the
// pixels the format decoders hand back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qm::shared::image {

// No driver the client runs on takes a wider texture; a caller without a
// limit of its own still gets one.
inline constexpr std::uint32_t kDefaultMaxImageSide = 16384;

struct ImageCaps {
  std::uint32_t max_width = kDefaultMaxImageSide;
  std::uint32_t max_height = kDefaultMaxImageSide;
};

// What a format library may allocate for itself besides the pixels: row
// buffers, inflate windows, ancillary chunks, progressive coefficients.
inline constexpr std::size_t kLibraryMemoryCap = std::size_t{64} << 20;
// The largest single chunk the PNG reader buffers (text, colour profiles).
inline constexpr std::size_t kPngChunkCap = std::size_t{8} << 20;

// RGBA, 8 bits a channel, rows top to bottom, not premultiplied.
struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;
};

// Width x height x 4, or 0 when either side passes its cap.
inline std::size_t capped_rgba_bytes(std::uint32_t width, std::uint32_t height, const ImageCaps& caps) {
  if (width == 0 || height == 0 || width > caps.max_width || height > caps.max_height) return 0;
  return static_cast<std::size_t>(width) * height * 4;
}

}  // namespace qm::shared::image
