// The status-icon switches of a render state, by the effect sprite each
// shows; the overlays themselves are CGame members (object_overlays.cpp).
#pragma once

#include <cstdint>

namespace status_icon_bits {
// CEntityRenderState::status_icons_a
inline constexpr std::uint8_t kIcon81 = 0x1;
inline constexpr std::uint8_t kIcon107 = 0x2;
// CEntityRenderState::status_icons_b
inline constexpr std::uint16_t kIcon80 = 0x1;
inline constexpr std::uint16_t kIcon205 = 0x2;
inline constexpr std::uint16_t kIcon79 = 0x4;
inline constexpr std::uint16_t kIcon72 = 0x8;
inline constexpr std::uint16_t kIcon73 = 0x10;
inline constexpr std::uint16_t kIconEffect = 0x20;
inline constexpr std::uint16_t kIcon149 = 0x40;
inline constexpr std::uint16_t kIcon150 = 0x80;
inline constexpr std::uint16_t kIcon148 = 0x100;
inline constexpr std::uint16_t kIcon87 = 0x200;
}  // namespace status_icon_bits

// How long the blink trail slides from the start tile to the landing tile.
inline constexpr std::uint32_t kBlinkTrailMs = 385;
