/*
 * Turns an image file into 19 x 15 RGBA pixels and builds the 44-byte message that asks for one.
 * Decoding applies the side limit, then hands the picture to the resampler, which writes to the
 * output once its own checks have passed.
 */
#include "client/world/notify/guild_mark_image.h"

#include <SFML/Graphics/Image.hpp>
#include <algorithm>
#include <cstring>

#include "client/assets/bounded_image.h"

namespace qm::client {

namespace {

constexpr std::uint32_t kRequestId = 0x1C000003;
constexpr std::uint16_t kMarkRequestType = 60;

}  // namespace

bool resample_guild_mark(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                         GuildMarkPixels& out) {
  if (rgba == nullptr || width == 0 || height == 0) return false;
  for (int i = 0; i < kGuildMarkHeight; ++i) {
    // For a picture 30 pixels high, row 14 reads source row 14 * 30 / 15 = 28. The 64-bit product
    // cannot overflow, and the clamp keeps the index on the last row at most.
    const std::uint64_t sy = std::min<std::uint64_t>(
        static_cast<std::uint64_t>(i) * height / kGuildMarkHeight, height - 1);
    for (int j = 0; j < kGuildMarkWidth; ++j) {
      const std::uint64_t sx = std::min<std::uint64_t>(
          static_cast<std::uint64_t>(j) * width / kGuildMarkWidth, width - 1);
      std::memcpy(&out[static_cast<std::size_t>((i * kGuildMarkWidth + j) * 4)],
                  rgba + (sy * width + sx) * 4, 4);
    }
  }
  return true;
}

bool decode_guild_mark(const std::uint8_t* bytes, std::size_t length, GuildMarkPixels& out) {
  if (bytes == nullptr || length == 0) return false;
  sf::Image image;
  if (!qm::shared::image::decode_image(bytes, length, image, {kGuildMarkMaxSide, kGuildMarkMaxSide})) {
    return false;
  }
  const sf::Vector2u size = image.getSize();
  return resample_guild_mark(image.getPixelsPtr(), size.x, size.y, out);
}

std::array<std::uint8_t, kGuildMarkRequestSize> guild_mark_request(std::string_view name) {
  std::array<std::uint8_t, kGuildMarkRequestSize> message{};
  // Lowest byte first whatever the machine's byte order: 03 00 00 1C.
  for (int k = 0; k < 4; ++k) message[static_cast<std::size_t>(k)] = (kRequestId >> (8 * k)) & 0xFF;
  message[4] = kMarkRequestType & 0xFF;
  message[5] = kMarkRequestType >> 8;
  // A full 37-byte name fills bytes 6 to 42, so byte 43 keeps the zero from the initialiser as
  // terminator. The cut counts bytes, not characters.
  const std::size_t n = std::min(name.size(), kGuildMarkNameBytes);
  std::memcpy(message.data() + 6, name.data(), n);
  return message;
}

}  // namespace qm::client
