/*
 * Finds the size a picture claims from its first bytes and refuses it before any pixel memory is
 * asked for. image_header_size picks the format by its leading bytes and reads the size at fixed
 * offsets, or hands JPEG, PNM and Radiance data to small parsers that look for it.
 * image_size_acceptable then judges the sides and the decoded bytes, and decode_bounded_image and
 * claimed_decoded_bytes run these two steps in that order, so both give the same verdict on a
 * header. No state is kept here between calls.
 */
#include "client/map3d/file/image_bounds.h"

#include <SFML/Graphics/Image.hpp>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "client/assets/bounded_image.h"

namespace map3d {

namespace {

// Deflate stops near 1:1032; a picture may decode to 4 bytes a pixel.
constexpr std::uint64_t kBytesPerCompressedByte = 4096;
constexpr std::uint64_t kAlwaysAllowedBytes = 64ull << 20;

// These four check no length, so the caller tests the size first. be16 of 0x02 0x80 gives 640;
// le16 gives 32770.
std::uint32_t be16(const std::uint8_t* p) { return (static_cast<std::uint32_t>(p[0]) << 8) | p[1]; }
std::uint32_t le16(const std::uint8_t* p) { return p[0] | (static_cast<std::uint32_t>(p[1]) << 8); }
std::uint32_t be32(const std::uint8_t* p) { return (be16(p) << 16) | be16(p + 2); }
std::uint32_t le32(const std::uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

bool starts_with(const std::uint8_t* data, std::size_t size, std::string_view magic) {
  return size >= magic.size() && std::memcmp(data, magic.data(), magic.size()) == 0;
}

// Steps from segment to segment after the two-byte start marker until a frame header gives the
// size; every step moves forward, so the loop ends.
bool jpeg_size(const std::uint8_t* data, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
  std::size_t i = 2;
  while (i + 4 <= size) {
    if (data[i] != 0xFF) return false;
    const std::uint8_t marker = data[i + 1];
    if (marker == 0xFF) {
      ++i;
      continue;
    }
    // These markers stand alone, with no length field after them.
    if (marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      i += 2;
      continue;
    }
    const std::uint32_t length = be16(data + i + 2);
    // C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic coding
    // tables).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > size) return false;
      h = be16(data + i + 5);
      w = be16(data + i + 7);
      return true;
    }
    // The length counts its own two bytes, so less than 2 is malformed.
    if (length < 2) return false;
    i += 2 + length;
  }
  return false;
}

// "P5\n# comment\n640 480\n255\n": the two numbers after the magic.
bool pnm_size(const std::uint8_t* data, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
  std::size_t i = 2;
  std::uint64_t values[2] = {0, 0};
  for (std::uint64_t& value : values) {
    while (i < size && (std::isspace(data[i]) || data[i] == '#')) {
      if (data[i] == '#') {
        while (i < size && data[i] != '\n' && data[i] != '\r') ++i;
      } else {
        ++i;
      }
    }
    if (i >= size || !std::isdigit(data[i])) return false;
    while (i < size && std::isdigit(data[i])) {
      value = value * 10 + static_cast<std::uint64_t>(data[i] - '0');
      // Tested after each digit, so value is below 2^32 before the next multiplication and cannot
      // overflow 64 bits.
      if (value > 0xFFFFFFFFull) return false;
      ++i;
    }
  }
  w = static_cast<std::uint32_t>(values[0]);
  h = static_cast<std::uint32_t>(values[1]);
  return true;
}

// The resolution line after the header's blank line: "-Y 480 +X 640".
bool hdr_size(const std::uint8_t* data, std::size_t size, std::uint32_t& w, std::uint32_t& h) {
  const std::string_view text(reinterpret_cast<const char*>(data), size < 4096 ? size : 4096);
  const std::size_t blank = text.find("\n\n");
  if (blank == std::string_view::npos) return false;
  unsigned long a = 0;
  unsigned long b = 0;
  char axis_a[3] = {};
  char axis_b[3] = {};
  const std::string line(text.substr(blank + 2, 64));
  if (std::sscanf(line.c_str(), "%2s %lu %2s %lu", axis_a, &a, axis_b, &b) != 4) return false;
  // unsigned long can be 64 bits wide, so the range is tested before narrowing.
  if (a > 0xFFFFFFFFul || b > 0xFFFFFFFFul) return false;
  h = static_cast<std::uint32_t>(a);
  w = static_cast<std::uint32_t>(b);
  return true;
}

bool is_radiance(const std::uint8_t* data, std::size_t size) {
  return starts_with(data, size, "#?RADIANCE") || starts_with(data, size, "#?RGBE");
}

// A 1000-byte file may claim 67108864 + 4096000 = 71204864 bytes.
bool decoded_bytes_acceptable(std::uint64_t decoded, std::size_t compressed_size) {
  return decoded <= kAlwaysAllowedBytes + kBytesPerCompressedByte * compressed_size;
}

}  // namespace

// True means only that a size was found; it may still be 0 or huge. TGA comes last because its
// header has no magic bytes to test, so other data of 18 bytes or more is read as one.
bool image_header_size(const std::uint8_t* data, std::size_t size, std::uint32_t& width, std::uint32_t& height) {
  if (data == nullptr) return false;
  if (starts_with(data, size, "\x89PNG\r\n\x1a\n")) {
    if (size < 24) return false;
    width = be32(data + 16);
    height = be32(data + 20);
    return true;
  }
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8) return jpeg_size(data, size, width, height);
  if (starts_with(data, size, "BM")) {
    if (size < 26) return false;
    const std::uint32_t header = le32(data + 14);
    if (header == 12) {
      width = le16(data + 18);
      height = le16(data + 20);
    } else {
      width = le32(data + 18);
      const auto h = static_cast<std::int32_t>(le32(data + 22));
      // A negative height means the rows run top-down. Widening before the negation keeps
      // -2147483648 defined.
      height = h < 0 ? static_cast<std::uint32_t>(-static_cast<std::int64_t>(h)) : static_cast<std::uint32_t>(h);
    }
    return true;
  }
  if (starts_with(data, size, "GIF8")) {
    if (size < 10) return false;
    width = le16(data + 6);
    height = le16(data + 8);
    return true;
  }
  if (starts_with(data, size, "8BPS")) {
    if (size < 22) return false;
    height = be32(data + 14);
    width = be32(data + 18);
    return true;
  }
  if (starts_with(data, size, "\x53\x80\xF6\x34")) {
    if (size < 92) return false;
    width = be16(data + 88);
    height = be16(data + 90);
    return true;
  }
  if (size >= 2 && data[0] == 'P' && (data[1] == '5' || data[1] == '6')) return pnm_size(data, size, width, height);
  if (is_radiance(data, size)) return hdr_size(data, size, width, height);
  if (size < 18) return false;
  width = le16(data + 12);
  height = le16(data + 14);
  return true;
}

bool image_size_acceptable(std::uint32_t width, std::uint32_t height, std::size_t compressed_size) {
  // The side limit also keeps the product small: 8192 x 8192 x 4 is 268435456 bytes, which needs a
  // file of at least 49152 bytes.
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide) return false;
  return decoded_bytes_acceptable(static_cast<std::uint64_t>(width) * height * 4, compressed_size);
}

std::uint64_t claimed_decoded_bytes(const std::uint8_t* data, std::size_t size) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!image_header_size(data, size, width, height) || !image_size_acceptable(width, height, size)) return 0;
  return static_cast<std::uint64_t>(width) * height * 4;
}

bool decode_bounded_image(const std::uint8_t* data, std::size_t size, sf::Image& image) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!image_header_size(data, size, width, height) || !image_size_acceptable(width, height, size)) return false;
  return qm::shared::image::decode_image(data, size, image, {kMaxImageSide, kMaxImageSide});
}

}  // namespace map3d
