// One transient visual of the game world: a spell flight, an arrow, a spark,
// a storm. Created and deleted only by the effect manager.
#pragma once

#include <cstdint>

class CEffect {
 public:
  virtual ~CEffect() = default;

  std::int16_t type = 0;
  // Negative frames delay the effect: it is not drawn until it reaches 0.
  std::int8_t frame = -1;
  std::int8_t frame_max = 0;
  // 0, or the compass direction 1 (north) .. 8 (north-west) of a projectile.
  std::int8_t direction = 0;
  // On the effect clock: creation time, then the time of the last frame step.
  std::uint32_t last_frame_time = 0;
  std::int32_t frame_interval = 0;
  // Creation arguments, in tiles or world pixels depending on the type.
  std::int32_t src_x = 0;
  std::int32_t src_y = 0;
  std::int32_t dst_x = 0;
  std::int32_t dst_y = 0;
  // Current and previous position in world pixels.
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t prev_x = 0;
  std::int32_t prev_y = 0;
  // Per-type work values.
  std::int32_t aux1 = 0;
  std::int32_t aux2 = 0;
  std::int32_t step_error = 0;
  std::int32_t vx = 0;
  std::int32_t vy = 0;
  std::int32_t value = 0;
  std::int32_t value2 = 0;
  // Where the 3D map view anchors the effect; 0 without that view.
  std::int32_t height3d = 0;
  std::uint8_t anchored3d = 0;
  std::int32_t anchor_x = 0;
  std::int32_t anchor_y = 0;
  // Set when created under the suppression flag: timed and heard, never seen.
  std::uint8_t suppressed = 0;
};
