// The smooth rise from 0 to 1 that effects fade and grow by.
#pragma once

namespace qm::common {

// (3 - 2v) v^2: flat at both ends; callers clamp v to 0..1 first.
constexpr float smooth_step(float v) { return (3.0f - 2.0f * v) * v * v; }

}  // namespace qm::common
