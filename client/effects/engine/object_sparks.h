// The electric sparks on an object (effect type 257): three short jagged
// lines that follow the object and are made anew on every animation frame.
#pragma once

#include <cstdint>

class CEffect;
class EffectManager;

namespace qm::effects {

// A spark end relative to the sparks' base point, packed into one field as
// (x + 128) × 1000 + (y + 128).
struct SparkPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
std::int32_t pack_spark_point(int x, int y);
SparkPoint unpack_spark_point(std::int32_t packed);

// Draws the sparks with one line-list call, or ends the effect when its
// object has left the map data.
void draw_object_sparks(EffectManager& manager, CEffect& effect);

}  // namespace qm::effects
