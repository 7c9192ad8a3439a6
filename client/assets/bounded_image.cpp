#include "client/assets/bounded_image.h"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/Texture.hpp>

#include <cstring>
#include <string>

#include "client/assets/image_header.h"
#include "client/assets/jpeg_decode.h"
#include "client/assets/png_decode.h"
#include "client/base/logger.h"

namespace qm::shared::image {
namespace {

enum class Format { kPng, kJpeg, kRadiance, kOther };

Format format_of(const std::uint8_t* bytes, std::size_t size) {
  constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= sizeof kPngSignature && std::memcmp(bytes, kPngSignature, sizeof kPngSignature) == 0) {
    return Format::kPng;
  }
  if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return Format::kJpeg;
  // The window library's loader takes "#?" and any program name after it.
  if (size >= 2 && bytes[0] == '#' && bytes[1] == '?') return Format::kRadiance;
  return Format::kOther;
}

bool refuse(const std::string& reason) {
  qm::logger::write(0, qm::logger::error, std::string(kRefusedLog) + reason);
  return false;
}

// BMP, TGA, GIF, PSD, PIC and PNM: their decoders stop at the end of a cut
// file, so the declared size is all that needs holding.
bool decode_other(const std::uint8_t* bytes, std::size_t size, const ImageCaps& caps, sf::Image& image) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (!declared_image_size(bytes, size, width, height)) return refuse("not a picture format");
  if (capped_rgba_bytes(width, height, caps) == 0) {
    return refuse("size " + std::to_string(width) + "x" + std::to_string(height) + " past the limit");
  }
  sf::Image decoded;
  if (!decoded.loadFromMemory(bytes, size)) return refuse("undecodable picture");
  image = std::move(decoded);
  return true;
}

}  // namespace

bool decode_rgba(const std::uint8_t* bytes, std::size_t size, RgbaImage& out, const ImageCaps& caps) {
  if (bytes == nullptr || size == 0) return refuse("no bytes");
  std::string error;
  switch (format_of(bytes, size)) {
    case Format::kPng:
      if (decode_png_bounded(bytes, size, caps, out, error)) return true;
      return refuse("PNG: " + error);
    case Format::kJpeg:
      if (decode_jpeg_bounded(bytes, size, caps, out, error)) return true;
      return refuse("JPEG: " + error);
    case Format::kRadiance:
      return refuse("Radiance pictures are not read");
    case Format::kOther:
      break;
  }
  sf::Image image;
  if (!decode_other(bytes, size, caps, image)) return false;
  const sf::Vector2u extent = image.getSize();
  out.width = extent.x;
  out.height = extent.y;
  out.pixels.assign(image.getPixelsPtr(), image.getPixelsPtr() + std::size_t{extent.x} * extent.y * 4);
  return true;
}

bool decode_image(const std::uint8_t* bytes, std::size_t size, sf::Image& image, const ImageCaps& caps) {
  if (bytes != nullptr && size > 0 && format_of(bytes, size) == Format::kOther) {
    return decode_other(bytes, size, caps, image);
  }
  RgbaImage rgba;
  if (!decode_rgba(bytes, size, rgba, caps)) return false;
  image.create(rgba.width, rgba.height, rgba.pixels.data());
  return true;
}

bool decode_image(const std::vector<std::uint8_t>& bytes, sf::Image& image, const ImageCaps& caps) {
  return decode_image(bytes.data(), bytes.size(), image, caps);
}

bool load_texture(const std::uint8_t* bytes, std::size_t size, sf::Texture& texture, const ImageCaps& caps) {
  sf::Image image;
  return decode_image(bytes, size, image, caps) && texture.loadFromImage(image);
}

bool load_texture(const std::vector<std::uint8_t>& bytes, sf::Texture& texture, const ImageCaps& caps) {
  return load_texture(bytes.data(), bytes.size(), texture, caps);
}

}  // namespace qm::shared::image
