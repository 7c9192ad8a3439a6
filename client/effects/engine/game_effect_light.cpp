// How an effect's light is shaped before it joins the world light list.
#include <algorithm>
#include <cmath>

#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"

namespace {

int colour_channel(float v) {
  if (!(v > 0.0f)) return 0;
  return static_cast<int>(std::lround(std::min(v, 255.0f)));
}

}  // namespace

void CGame::add_effect_light(float dx, float dy, float strength, float red, float green,
                             float blue, float size) {
  if (!(strength > 0.0f) || !is_current_map_dark(this)) return;
  // The flat view hides no point; the 3D view's own hiding is left to the
  // projection inside push_projected_light.
  const int percent =
      static_cast<int>(std::min(90.0f, 120.0f * std::sqrt(strength / 1000.0f)));
  if (percent <= 0) return;
  // Saturate the colour away from its grey, then bring its brightest channel to 255.
  const float mean = (red + green + blue) / 3.0f;
  const float r = 2.0f * red - mean;
  const float g = 2.0f * green - mean;
  const float b = 2.0f * blue - mean;
  float top = std::max({r, g, b});
  if (!(top >= 1.0f)) top = 1.0f;
  const float scale = 255.0f / top;
  push_projected_light_with_halo(dx, dy, size * 1.2f + 100.0f, percent, colour_channel(r * scale),
                                 colour_channel(g * scale), colour_channel(b * scale), 0.25f, 0.0f,
                                 0.62f);
}
