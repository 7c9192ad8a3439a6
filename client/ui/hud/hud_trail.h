// The fading loss trail of a gauge: a loss is shown first at the old value and
// eases towards the new one; a gain shows at once.
#pragma once

#include <cstdint>

namespace qm::hud {

struct HudTrail {
  float shown = 0.0f;
  float value = 0.0f;
  std::uint32_t last_ms = 0;
  bool primed = false;

  void update(int new_value, std::uint32_t now_ms);
  // The trail value as the gauges compare it with the current value.
  int shown_rounded() const { return static_cast<int>(shown + 0.5f); }
};

}  // namespace qm::hud
