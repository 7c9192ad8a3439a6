// The 12-byte frame rectangle of sprite archives, shared by the readers and
// by everything that asks a sprite about its frames.
#pragma once

#include <cstdint>

namespace qm::shared::sprite {

// One frame of a sheet, in image pixels; the pivot is the offset from the draw
// point to the frame's top-left corner.
struct FrameRect {
  std::uint16_t x = 0;
  std::uint16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::int16_t pivot_x = 0;
  std::int16_t pivot_y = 0;
};

}  // namespace qm::shared::sprite
