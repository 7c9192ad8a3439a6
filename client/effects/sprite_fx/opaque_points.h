// The opaque pixels of a sprite frame, relative to its draw point, cached by
// sheet and frame for effects that pick random points on a body.
#pragma once

#include <cstddef>
#include <vector>

#include "client/effects/sprite_fx/sprite_shader_fx.h"

namespace qm::shared::sprite {
class ISprite;
}

// The opaque pixels found afresh, row by row; what the cache keeps.
std::vector<ShockPoint> collect_opaque_points(qm::shared::sprite::ISprite& sheet, int frame);
// Empty for a missing sheet or a frame outside it. The reference stays valid
// until the next call.
const std::vector<ShockPoint>& opaque_points_of_frame(qm::shared::sprite::ISprite* sheet,
                                                      int frame);
std::size_t opaque_points_cache_size();
// The most lists kept; the whole cache is dropped before adding past it.
constexpr std::size_t kOpaquePointsCacheLimit = 2048;
