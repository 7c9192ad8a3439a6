// World pixels on the logical screen for coordinates that may come from the
// server anywhere in the i32 range: worked out in 64 bits and held to i32.
#pragma once

#include <cstdint>

#include "client/effects/engine/effect_support.h"

namespace qm::effects {

// world − origin, held to i32.
std::int32_t screen_offset(std::int64_t world, std::int64_t origin);
// tile × 32 − origin, held to i32.
std::int32_t tile_screen_offset(std::int64_t tile, std::int64_t origin);

}  // namespace qm::effects
