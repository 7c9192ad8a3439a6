// Where window 85 puts its sub-tabs and buttons, shared by its drawing and
// its clicks, and the little-endian reads of the kept snapshot.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace npc_editor {

// Fixed pixel offsets for a row of three sub-tabs and a row of four buttons, byte offsets into a
// snapshot array, and readers that rebuild integers from those bytes. The signed readers fetch
// their bytes through u8_at, whose bounds check therefore covers them as well, so an offset past
// the array gives zero bytes rather than a read outside it.
inline constexpr int kSubtabLeft = 12;
inline constexpr int kSubtabTop = 108;
// A step of 105 with boxes 101 wide leaves a gap of 4: the lefts are 12, 117 and 222.
inline constexpr int kSubtabStep = 105;
inline constexpr int kSubtabBoxWidth = 101;
inline constexpr int kSubtabHeight = 22;
inline constexpr int kSubtabCount = 3;

inline constexpr int kButtonLeft = 12;
inline constexpr int kButtonTop = 326;
inline constexpr int kButtonStep = 80;
inline constexpr int kButtonWidth = 74;
inline constexpr int kButtonHeight = 22;
inline constexpr int kPrevButton = 0;
inline constexpr int kDropsButton = 1;
inline constexpr int kCloseButton = 2;
inline constexpr int kNextButton = 3;
inline constexpr int kButtonCount = 4;

// Snapshot offsets the window reads outside the value grid.
inline constexpr std::size_t kStatusAt = 6;
inline constexpr std::size_t kIndexAt = 10;
inline constexpr std::size_t kNameAt = 14;
inline constexpr std::size_t kNameWidth = 24;
inline constexpr std::size_t kHealthAt = 38;
inline constexpr std::size_t kMaxHealthAt = 42;
inline constexpr std::size_t kTileXAt = 46;
inline constexpr std::size_t kTileYAt = 48;
inline constexpr std::size_t kDirectionAt = 50;
inline constexpr std::size_t kActionAt = 52;
inline constexpr std::size_t kDeadAt = 53;
inline constexpr std::size_t kOwnerAt = 58;
inline constexpr std::size_t kEliteAt = 64;
inline constexpr std::size_t kEffectAt = 66;
inline constexpr std::size_t kDropTableAt = 86;

template <std::size_t N>
std::uint8_t u8_at(const std::array<std::uint8_t, N>& b, std::size_t at) {
  return at < N ? b[at] : 0;
}
template <std::size_t N>
std::int8_t i8_at(const std::array<std::uint8_t, N>& b, std::size_t at) {
  return static_cast<std::int8_t>(u8_at(b, at));
}
template <std::size_t N>
std::int16_t i16_at(const std::array<std::uint8_t, N>& b, std::size_t at) {
  // The cast to 16 bits restores the sign: bytes 0xFE 0xFF combine to 65534 and come back as -2.
  return static_cast<std::int16_t>(u8_at(b, at) | (u8_at(b, at + 1) << 8));
}
template <std::size_t N>
std::int32_t i32_at(const std::array<std::uint8_t, N>& b, std::size_t at) {
  // Each byte is widened to unsigned before its shift, since a byte of 128 or more moved up by 24
  // would not fit a signed int.
  const std::uint32_t v = static_cast<std::uint32_t>(u8_at(b, at)) |
                          (static_cast<std::uint32_t>(u8_at(b, at + 1)) << 8) |
                          (static_cast<std::uint32_t>(u8_at(b, at + 2)) << 16) |
                          (static_cast<std::uint32_t>(u8_at(b, at + 3)) << 24);
  return static_cast<std::int32_t>(v);
}

}  // namespace npc_editor
