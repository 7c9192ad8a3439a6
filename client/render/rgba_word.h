// Colours written as the 32-bit number their bytes make in memory (red in the
// lowest byte, alpha in the top one: 0xAABBGGRR), the way the windows list them.
#pragma once

#include <cstdint>

#include "client/render/render_types.h"

namespace qm::shared::render {

constexpr RgbaColor rgba(std::uint32_t value) {
  return RgbaColor{static_cast<std::uint8_t>(value & 0xFFu),
                   static_cast<std::uint8_t>((value >> 8) & 0xFFu),
                   static_cast<std::uint8_t>((value >> 16) & 0xFFu),
                   static_cast<std::uint8_t>((value >> 24) & 0xFFu)};
}

}  // namespace qm::shared::render
