#include "tests/support/png_writer.h"

#include <zlib.h>

#include <cstdlib>
#include <string_view>

namespace qm::test {

namespace {

void put_be32(PngBytes& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void put_chunk(PngBytes& out, std::string_view type, const PngBytes& body) {
  put_be32(out, static_cast<std::uint32_t>(body.size()));
  const std::size_t typed = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), body.begin(), body.end());
  put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + typed, static_cast<uInt>(out.size() - typed))));
}

// The rows as stored before compression, each after filter byte 0; an
// interlaced picture stores its seven Adam7 passes one after the other.
PngBytes stored_rows(const PngSpec& spec) {
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  static constexpr Pass kWhole[] = {{0, 0, 1, 1}};
  static constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                    {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  const std::size_t pixel = static_cast<std::size_t>(png_channels(spec.colour_type)) * (spec.bit_depth / 8);
  PngBytes rows;
  const Pass* passes = spec.interlaced ? kAdam7 : kWhole;
  const int count = spec.interlaced ? 7 : 1;
  for (int p = 0; p < count; ++p) {
    const Pass& pass = passes[p];
    if (pass.x0 >= spec.width || pass.y0 >= spec.height) continue;
    for (std::uint32_t y = pass.y0; y < spec.height; y += pass.dy) {
      rows.push_back(0);
      for (std::uint32_t x = pass.x0; x < spec.width; x += pass.dx) {
        const std::uint8_t* at = spec.samples.data() + (static_cast<std::size_t>(y) * spec.width + x) * pixel;
        rows.insert(rows.end(), at, at + pixel);
      }
    }
  }
  return rows;
}

PngBytes compressed(const PngBytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  PngBytes out(size);
  if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
    std::abort();
  }
  out.resize(size);
  return out;
}

PngBytes file_around(const PngSpec& spec, const PngBytes& image_data) {
  PngBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngBytes header;
  put_be32(header, spec.width);
  put_be32(header, spec.height);
  for (std::uint8_t b : {spec.bit_depth, spec.colour_type, std::uint8_t{0}, std::uint8_t{0},
                         static_cast<std::uint8_t>(spec.interlaced ? 1 : 0)}) {
    header.push_back(b);
  }
  put_chunk(out, "IHDR", header);
  if (!spec.palette.empty()) put_chunk(out, "PLTE", spec.palette);
  if (!spec.transparency.empty()) put_chunk(out, "tRNS", spec.transparency);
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

PngBytes png_file(const PngSpec& spec) { return file_around(spec, compressed(stored_rows(spec))); }

PngBytes png_with_cut_image_data(const PngSpec& spec, std::size_t total) {
  PngBytes data = compressed(stored_rows(spec));
  const std::size_t framing = file_around(spec, {}).size();
  if (total < framing || total - framing >= data.size()) std::abort();
  data.resize(total - framing);
  return file_around(spec, data);
}

PngBytes png_cut_squares() {
  const PngSpec squares = png_picture(64, 64, kPngRgba, 8, [](unsigned x, unsigned y, int) {
    return ((x / 8 + y / 8) & 1) != 0 ? 255u : 0u;
  });
  return png_with_cut_image_data(squares, 158);
}

}  // namespace qm::test
