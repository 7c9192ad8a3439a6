#include "client/effects/sprite_fx/spell_hd_lights.h"

#include <algorithm>
#include <cmath>

#include "client/effects/engine/effect_support.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/map3d/map3d.h"

namespace spell_hd {

namespace {

int colour_byte(float channel, float top) {
  const float v = channel / top * 255.0f;
  if (!(v > 0.0f)) return 0;
  return static_cast<int>(std::min(v, 255.0f));
}

}  // namespace

void push_light(const CGame* game, float x, float y, float intensity, float red, float green, float blue,
                float size) {
  if (!(intensity > 0.0f)) return;
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  if (map3d::hides_point(x + static_cast<float>(vx), y + static_cast<float>(vy))) return;
  // Saturation doubled around the grey, then the brightest channel brought to 255.
  const float mean = (red + green + blue) / 3.0f;
  const float r = 2.0f * (red - mean) + mean;
  const float g = 2.0f * (green - mean) + mean;
  const float b = 2.0f * (blue - mean) + mean;
  const float top = std::max({r, g, b, 1.0f});
  const int level = static_cast<int>(std::min(120.0f * std::sqrt(intensity / 1000.0f), 90.0f));
  if (level <= 0) return;
  push_projected_light_with_halo(x, y, size * 1.2f + 100.0f, level, colour_byte(r, top), colour_byte(g, top),
                                 colour_byte(b, top), 0.25f, 0.0f, 0.62f);
}

void push_light_if_dark(const CGame* game, float x, float y, float intensity, float red, float green,
                        float blue, float size) {
  if (is_current_map_dark(game)) push_light(game, x, y, intensity, red, green, blue, size);
}

// Least form until the keys are interpolated.
void push_night_lights(const CGame*) {}

}  // namespace spell_hd
