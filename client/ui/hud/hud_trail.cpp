#include "client/ui/hud/hud_trail.h"

#include <algorithm>
#include <cmath>

namespace qm::hud {

void HudTrail::update(int new_value, std::uint32_t now_ms) {
  const float v = static_cast<float>(new_value);
  value = v;
  if (!primed) {
    shown = v;
    primed = true;
  } else if (v >= shown) {
    shown = v;
  } else {
    // A long stall (a dragged window, a loading map) must not make the trail
    // jump: one step eases at most half a second's worth.
    const double dt = static_cast<double>(now_ms - last_ms) * 0.001;
    const double k = std::exp(-4.0 * std::min(dt, 0.5));
    shown = static_cast<float>(shown + (1.0 - k) * (v - shown));
    if (v > shown) shown = v;
  }
  last_ms = now_ms;
}

}  // namespace qm::hud
