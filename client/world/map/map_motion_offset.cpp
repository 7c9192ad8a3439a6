// The per-frame advance of an object's slide from its previous tile; the
// camera follows the local player's slide, so this runs before placement.
#include <cstdint>

#include "client/world/map/map_data.h"

void MotionOffset::advance(std::uint32_t now) {
  if (active == 0) return;
  if (duration_ms == 0) {
    returning = 0;
    active = 0;
    return;
  }
  // Times compare as wrapping differences; a start in the future holds the
  // object at its full start offset.
  const std::uint32_t diff = now - start_ms;
  const std::uint32_t e = static_cast<std::int32_t>(diff) < 0 ? 0 : diff;
  progress = static_cast<float>(e) / static_cast<float>(duration_ms);
  if (progress < 1.0f) {
    offset_x = (1.0f - progress) * start_x;
    offset_y = (1.0f - progress) * start_y;
    return;
  }
  progress = 1.0f;
  offset_x = 0.0f;
  offset_y = 0.0f;
  active = 0;
}
