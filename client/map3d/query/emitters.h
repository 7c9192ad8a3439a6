// The emitter points' rule for how many top points a model gets, shared by
// the point choice and its tests.
#pragma once

#include <cstddef>

namespace map3d {

// A third of the candidate tops, at least 8 and at most 48, never more than
// there are.
std::size_t emitter_top_count(std::size_t candidates);

}  // namespace map3d
