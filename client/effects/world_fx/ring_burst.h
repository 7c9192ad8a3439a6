// A ring of particle emitters around a point, started and stopped by the
// server.
#pragma once

#include <cstdint>

namespace qm::shared::effects {

struct RingBurst {
  bool active = false;
  float centre_x = 0.0f;  // map pixels
  float centre_y = 0.0f;
  float radius = 0.0f;
  float second_size = 0.0f;
  std::int32_t start_ms = 0;  // program clock
  std::int32_t end_ms = 0;
};

inline constexpr int kRingEmitters = 24;

// Main thread only.
RingBurst& ring_burst();

// Mode 2 stops the burst and ends its particle systems now. Mode 0 starts a
// burst after `delay_ms`; any other mode starts one now, or, while one is
// active, only refreshes its values.
void start_ring_burst(std::int32_t mode, float centre_x, float centre_y, float radius,
                      float second_size, std::int32_t delay_ms, std::int32_t duration_ms);

}  // namespace qm::shared::effects
