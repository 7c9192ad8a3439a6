/*
 * World and tile positions become screen offsets: the view origin is subtracted in 64 bits and the
 * result pinned to 32. Tile 100 (pixel 3200) with origin 3000 gives 200.
 */
#include "client/effects/effect_screen_point.h"

#include <limits>

namespace qm::effects {

std::int32_t clamp_to_i32(std::int64_t value) {
  constexpr std::int64_t kLow = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t kHigh = std::numeric_limits<std::int32_t>::max();
  if (value < kLow) return static_cast<std::int32_t>(kLow);
  if (value > kHigh) return static_cast<std::int32_t>(kHigh);
  return static_cast<std::int32_t>(value);
}

std::int32_t screen_offset(std::int64_t world, std::int64_t origin) {
  return clamp_to_i32(world - origin);
}

std::int32_t tile_screen_offset(std::int64_t tile, std::int64_t origin) {
  return clamp_to_i32(tile * 32 - origin);
}

}  // namespace qm::effects
