// The 32-byte header in front of every enciphered archive and data pack: a
// four-byte magic, reserved bytes and the file's 12-byte nonce at 8..19.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qm::shared::sprite {

inline constexpr std::size_t kEncipheredHeaderSize = 32;
inline constexpr std::size_t kNonceOffset = 8;
inline constexpr std::size_t kNonceSize = 12;
inline constexpr std::string_view kArchiveMagic = "VRNP";
inline constexpr std::string_view kDataPackMagic = "VRNF";

// True when `bytes` holds a whole header that starts with `magic`.
inline bool is_enciphered_header(const std::uint8_t* bytes, std::size_t size,
                                 std::string_view magic) {
  return bytes != nullptr && size >= kEncipheredHeaderSize &&
         std::memcmp(bytes, magic.data(), 4) == 0;
}

}  // namespace qm::shared::sprite
