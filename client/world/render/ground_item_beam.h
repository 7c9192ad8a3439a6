// The light beam that stands over a freshly dropped item for its first
// seconds: a soft cone on an elliptical glow, tinted by the item's tier.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kItemBeamWidth = 56;
inline constexpr int kItemBeamHeight = 88;
// The row of the item's point inside the beam picture.
inline constexpr int kItemBeamBaseRow = 70;

using ItemBeamMask = std::array<std::uint8_t, kItemBeamWidth * kItemBeamHeight>;

// The beam's shape, rows of 56 bytes, built on first use and kept.
const ItemBeamMask& item_light_beam_mask();

// 0..1 from the time the beam has left: it fades in over its first 320 ms
// (it lasts 15000 ms at most) and out over its last 1100 ms.
float item_beam_strength(std::uint32_t remaining_ms);
// The slow breathing the strength is multiplied by, 0.64..1.
float item_beam_pulse(std::uint32_t now_ms);
