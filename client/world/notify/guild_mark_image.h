// Guild marks as bytes: the server's image brought to the fixed mark size,
// and the request that asks the server for a guild's mark.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qm::client {

inline constexpr int kGuildMarkWidth = 19;
inline constexpr int kGuildMarkHeight = 15;
inline constexpr std::size_t kGuildMarkRequestSize = 44;
// The longest guild name the request carries; the field keeps a terminator.
inline constexpr std::size_t kGuildMarkNameBytes = 37;
// A declared picture larger than this is refused before decoding, so junk
// bytes cannot make the decoder reserve gigabytes.
inline constexpr std::uint32_t kGuildMarkMaxSide = 1024;

using GuildMarkPixels = std::array<std::uint8_t, kGuildMarkWidth * kGuildMarkHeight * 4>;

// Nearest-neighbour from a width x height RGBA picture (alpha kept); false
// (out untouched) for an empty picture.
bool resample_guild_mark(const std::uint8_t* rgba, std::uint32_t width, std::uint32_t height,
                         GuildMarkPixels& out);

// Decodes the image file and resamples it; false (out untouched) for no
// bytes, undecodable bytes or a picture past the size limit.
bool decode_guild_mark(const std::uint8_t* bytes, std::size_t length, GuildMarkPixels& out);

// Message 0x1C000003, type 60, then the name's first 37 bytes zero-padded.
std::array<std::uint8_t, kGuildMarkRequestSize> guild_mark_request(std::string_view name);

}  // namespace qm::client
