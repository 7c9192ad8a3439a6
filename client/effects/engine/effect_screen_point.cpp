/*
 * Both offsets are worked out in 64 bits and then saturated, so a far-off point cannot wrap back
 * onto the screen.
 */
#include "client/effects/engine/effect_screen_point.h"

namespace qm::effects {

std::int32_t screen_offset(std::int64_t world, std::int64_t origin) {
  return clamp_to_i32(world - origin);
}

std::int32_t tile_screen_offset(std::int64_t tile, std::int64_t origin) {
  return clamp_to_i32(tile * 32 - origin);
}

}  // namespace qm::effects
