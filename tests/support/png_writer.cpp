/*
 * Builds PNG files in memory from a PngLayout. The samples are cut into filtered rows, deflated
 * with zlib and wrapped in length-and-CRC chunks between the signature and IEND. The whole and the
 * cut-short file share these steps and differ only in how much of the compressed stream reaches
 * IDAT.
 */
#include "tests/support/png_writer.h"

#include <zlib.h>

#include <cstdlib>
#include <string_view>

namespace qm::test {

namespace {

void put_be32(PngBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The length counts the body alone, while the CRC covers type and body, so `typed` marks the spot
// just after the length.
void put_chunk(PngBytes& out, std::string_view type, const PngBytes& body) {
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typed = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

// The rows as stored before compression, each after filter byte 0; an
// interlaced picture stores its seven Adam7 passes one after the other.
PngBytes stored_rows(const PngLayout& layout) {
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  // Bytes per pixel: RGBA at 16 bits gives 4 * (16 / 8) = 8. A depth below 8 would give 0, and
  // layout.samples must hold width * height * pixel bytes.
  const std::size_t pixel = static_cast<std::size_t>(png_channels(layout.colour_type)) * (layout.bit_depth / 8);
  PngBytes rows;
  const Pass* passes = layout.interlaced ? kAdam7 : kWhole;
  const int count = layout.interlaced ? 7 : 1;
  for (int p = 0; p < count; ++p) {
    const Pass& pass = passes[p];
    // A pass without columns must not leave filter bytes behind: at width 4 the second pass,
    // starting at x 4, is skipped whole.
    if (pass.x0 >= layout.width || pass.y0 >= layout.height) continue;
    for (std::uint32_t y = pass.y0; y < layout.height; y += pass.dy) {
      rows.push_back(0);
      for (std::uint32_t x = pass.x0; x < layout.width; x += pass.dx) {
        const std::uint8_t* at = layout.samples.data() + (static_cast<std::size_t>(y) * layout.width + x) * pixel;
        rows.insert(rows.end(), at, at + pixel);
      }
    }
  }
  return rows;
}

PngBytes compressed(const PngBytes& data) {
  // compressBound gives the worst case, so the buffer suffices; compress2 then sets `size` to the
  // bytes really used.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  PngBytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::abort();
  }
  out.resize(size);
  return out;
}

PngBytes file_around(const PngLayout& layout, const PngBytes& image_data) {
  PngBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngBytes header;
  put_be32(header, layout.width);
  put_be32(header, layout.height);
  for (std::uint8_t b : {layout.bit_depth, layout.colour_type, std::uint8_t{0}, std::uint8_t{0},
                         static_cast<std::uint8_t>(layout.interlaced ? 1 : 0)}) {
    header.push_back(b);
  }
  put_chunk(out, "IHDR", header);
  // PNG wants PLTE before tRNS, and both before IDAT.
  if (!layout.palette.empty()) put_chunk(out, "PLTE", layout.palette);
  if (!layout.transparency.empty()) put_chunk(out, "tRNS", layout.transparency);
  put_chunk(out, "IDAT", image_data);
  put_chunk(out, "IEND", {});
  return out;
}

}  // namespace

int png_channels(std::uint8_t colour_type) {
  switch (colour_type) {
    case kPngRgb:
      return 3;
    case kPngGreyAlpha:
      return 2;
    case kPngRgba:
      return 4;
    default:
      return 1;
  }
}

PngBytes png_file(const PngLayout& layout) { return file_around(layout, compressed(stored_rows(layout))); }

PngBytes png_with_cut_image_data(const PngLayout& layout, std::size_t total) {
  PngBytes data = compressed(stored_rows(layout));
  // Everything but the image data, the empty IDAT's own 12 bytes included. What remains of `total`
  // must be shorter than the full stream, or nothing would be cut and the test aborts.
  const std::size_t framing = file_around(layout, {}).size();
  if (total < framing || total - framing >= data.size()) std::abort();
  data.resize(total - framing);
  return file_around(layout, data);
}

PngBytes png_cut_squares() {
  const PngLayout squares = png_picture(64, 64, kPngRgba, 8, [](unsigned x, unsigned y, int) {
    return ((x / 8 + y / 8) & 1) != 0 ? 255u : 0u;
  });
  // The framing is 8 + 25 + 12 + 12 = 57 bytes, which leaves 101 bytes of compressed data.
  return png_with_cut_image_data(squares, 158);
}

}  // namespace qm::test
