// PNG files made with zlib for the picture decoder's tests: every colour type
// at 8 or 16 bits, with a palette, a transparency chunk or Adam7 interlacing,
// and a file whose image data is cut short inside a well-formed chunk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::test {

using PngBytes = std::vector<std::uint8_t>;

inline constexpr std::uint8_t kPngGrey = 0;
inline constexpr std::uint8_t kPngRgb = 2;
inline constexpr std::uint8_t kPngPalette = 3;
inline constexpr std::uint8_t kPngGreyAlpha = 4;
inline constexpr std::uint8_t kPngRgba = 6;

struct PngLayout {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint8_t colour_type = kPngRgba;
  std::uint8_t bit_depth = 8;  // 8 or 16
  bool interlaced = false;
  // Rows top to bottom, channels as the colour type has them, 16-bit samples
  // big-endian; a palette picture has one index a pixel.
  PngBytes samples;
  PngBytes palette;       // RGB triples
  PngBytes transparency;  // the tRNS chunk's body, empty for none
};

// The channels a pixel of the colour type has.
int png_channels(std::uint8_t colour_type);

PngBytes png_file(const PngLayout& layout);

// The file's start as it is, then an IDAT chunk (its CRC right) holding only
// the first bytes of the compressed stream, then IEND: `total` bytes in all.
PngBytes png_with_cut_image_data(const PngLayout& layout, std::size_t total);

// 64 x 64 RGBA squares whose image data is cut to a 158-byte file: the
// window library's PNG decoder filled a gigabyte on it and never returned.
PngBytes png_cut_squares();

// A width x height picture whose samples follow `sample(x, y, channel)`.
template <class Sample>
PngLayout png_picture(std::uint32_t width, std::uint32_t height, std::uint8_t colour_type, std::uint8_t bit_depth,
                    Sample sample) {
  PngLayout layout{width, height, colour_type, bit_depth, false, {}, {}, {}};
  const int channels = png_channels(colour_type);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const unsigned value = sample(x, y, c);
        if (bit_depth == 16) layout.samples.push_back(static_cast<std::uint8_t>(value >> 8));
        layout.samples.push_back(static_cast<std::uint8_t>(value));
      }
    }
  }
  return layout;
}

}  // namespace qm::test
