/*
 * Keeps the light picture in step with the list by comparing, wiping the old boxes, drawing the
 * new lights and remembering them.
 */
#include "client/effects/lighting/night_lights_buffer.h"

#include <algorithm>
#include <cstring>

// Order counts: the same lights in another sequence are treated as a change.
bool same_lights(const std::vector<WorldLight>& a, const std::vector<WorldLight>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const WorldLight& l, const WorldLight& r) {
                      return l.x == r.x && l.y == r.y && l.radius == r.radius &&
                             l.strength == r.strength && l.red == r.red && l.green == r.green &&
                             l.blue == r.blue && l.softness == r.softness &&
                             l.vertical_scale == r.vertical_scale;
                    });
}

bool NightLightsBuffer::update(const std::vector<WorldLight>& lights) {
  if (same_lights(lights, last_)) return false;
  // This needs the old list, so last_ is replaced only at the end.
  for (const WorldLight& old : last_) {
    LightFootprint box;
    if (!light_footprint(old, kWidth, kHeight, box)) continue;
    for (int y = box.y0; y <= box.y1; ++y) {
      std::uint8_t* row = pixels_.data() + (static_cast<std::size_t>(y) * kWidth + box.x0) * 4;
      // Box edges are inclusive: x0 = 10 and x1 = 12 clear three pixels, 12 bytes.
      std::memset(row, 0, static_cast<std::size_t>(box.x1 - box.x0 + 1) * 4);
    }
  }
  for (const WorldLight& light : lights) splat_light(pixels_.data(), kWidth, kHeight, light);
  last_ = lights;
  return true;
}
