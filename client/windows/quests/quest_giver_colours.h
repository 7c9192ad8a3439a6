// The quest giver window's colours, written 0xAARRGGBB as its look lists them.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace quest_giver_colour {

// Each cast keeps the low eight bits of the shifted value, so no masks are needed. Alpha stands
// first in the literal but last in the initialiser: 0xB4413016 becomes red 65, green 48, blue 22,
// alpha 180.
constexpr qm::shared::render::RgbaColor argb(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
          static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 24)};
}

// A literal here needs all eight digits. With the leading alpha byte left out, the shift by 24
// yields 0 and the colour gets alpha 0.
inline constexpr auto kPanelFill = argb(0xD2000000u);
inline constexpr auto kThinOutline = argb(0xB4413016u);
inline constexpr auto kAccentOutline = argb(0xC8503C1Eu);
inline constexpr auto kRowFill = argb(0xC82D230Fu);
inline constexpr auto kHighlightBlue = argb(0xFF44B8CCu);
inline constexpr auto kLightText = argb(0xFFC8CDD2u);
inline constexpr auto kMutedText = argb(0xC878828Cu);
inline constexpr auto kGrey = argb(0xFF646464u);
inline constexpr auto kGreen = argb(0xFF5AFF78u);
inline constexpr auto kPaleGreen = argb(0xFF6EAA78u);
inline constexpr auto kRewardGold = argb(0xFFF0D67Au);
inline constexpr auto kInfoSand = argb(0xFFC0A870u);
inline constexpr auto kBadgeText = argb(0xFFFFCB47u);
inline constexpr auto kBadgeFill = argb(0xDC3C2D0Au);
inline constexpr auto kFragile = argb(0xFFE66E5Au);
inline constexpr auto kWhite = argb(0xFFFFFFFFu);
inline constexpr auto kMenuHover = argb(0xFFFAFA00u);
inline constexpr auto kMenuEntry = argb(0xFF0078C8u);

}  // namespace quest_giver_colour
