// The shock look's process-wide state, shared by its state, shader and draw
// files.
#pragma once

#include <cstdint>
#include <vector>

#include "client/effects/shaders/object_registry.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"

class CGame;

namespace shock_detail {

constexpr std::uint32_t kRandomSeed = 1013904242u;

struct Globals {
  qm::effects::ObjectRegistry<ShockState> states = qm::effects::small_object_registry<ShockState>();
  int frame = 0;
  std::uint32_t random = kRandomSeed;
};

Globals& globals();
// The look's own generator: the next number in [0, 1).
float next_random();
// A random point of a non-empty list.
const ShockPoint& random_point(const std::vector<ShockPoint>& points);
ShockState* find_state(std::uint16_t object_id);

}  // namespace shock_detail
