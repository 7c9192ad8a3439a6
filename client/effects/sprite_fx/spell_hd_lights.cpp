/*
 * Turns the playing effects into projected lights on dark maps. push_night_lights interpolates the
 * light keys of each instance at its elapsed time, places the result relative to the line from
 * target to caster and passes it to push_light, which strengthens the colour, converts intensity
 * into a level and submits the light. push_light does not test for darkness itself, so its callers
 * here do so first.
 */
#include "client/effects/sprite_fx/spell_hd_lights.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "client/assets/clock.h"
#include "client/effects/engine/effect_support.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/spell_hd.h"
#include "client/effects/sprite_fx/spell_hd_instances.h"
#include "client/effects/sprite_fx/spell_hd_occlusion.h"
#include "client/map3d/map3d.h"

namespace spell_hd {

namespace {

// intensity, red, green, blue, along, across, size
constexpr std::size_t kLightKeyValues = 7;

int colour_byte(float channel, float top) {
  // `top` must be above 0, which push_light ensures with its floor of 1. Channels that the
  // saturation step pushed below zero end as 0.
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
  // (200, 100, 60) has mean 120 and becomes (280, 80, 0); scaled by the top of 280 the bytes are
  // 255, 72 and 0.
  const float r = 2.0f * (red - mean) + mean;
  const float g = 2.0f * (green - mean) + mean;
  const float b = 2.0f * (blue - mean) + mean;
  const float top = std::max({r, g, b, 1.0f});
  // Grows with the square root and is capped at 90: intensity 250 gives 60, and the cap is reached
  // at 562.5. Very weak lights truncate to 0 and are dropped.
  const int level = static_cast<int>(std::min(120.0f * std::sqrt(intensity / 1000.0f), 90.0f));
  if (level <= 0) return;
  placement_holder holder;
  if (map3d_view_active()) place_3d(holder, x, y, false);
  push_projected_light_with_halo(x, y, size * 1.2f + 100.0f, level, colour_byte(r, top), colour_byte(g, top),
                                 colour_byte(b, top), 0.25f, 0.0f, 0.62f);
}

void push_light_if_dark(const CGame* game, float x, float y, float intensity, float red, float green,
                        float blue, float size) {
  if (is_current_map_dark(game)) push_light(game, x, y, intensity, red, green, blue, size);
}

void push_night_lights(const CGame* game) {
  if (!any_active() || !is_current_map_dark(game)) return;
  const LightKeyTable& table = light_keys();
  const double step = std::max(1.0, static_cast<double>(table.step));
  const std::int64_t now = qm::shared::get_time_ms();
  int vx = 0;
  int vy = 0;
  qm::effects::view_origin(game, vx, vy);
  for (const instance& it : instances()) {
    if (it.pending || it.spell < 0 || it.spell >= kSpellCount) continue;
    const std::vector<float>& keys = table.spells[static_cast<std::size_t>(it.spell)];
    const std::int64_t m = static_cast<std::int64_t>(keys.size() / kLightKeyValues);
    if (m <= 0) continue;
    // The instance's stamp is the clock narrowed to 32 bits.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                   static_cast<std::uint32_t>(it.start));
    // Has the same half-step shift as the drawing: with a step of 40, 100 ms gives 2.0.
    const double f = static_cast<double>(std::max(0, elapsed)) / step - 0.5;
    if (f > static_cast<double>(m) - 0.5) continue;
    const std::int64_t h = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(f)), 0, m - 1);
    // f = 2.25 blends key 2 with a quarter of key 3. The clamp holds the first key during the
    // first half step, where f is negative.
    const auto w = static_cast<float>(std::clamp(f - static_cast<double>(h), 0.0, 1.0));
    const float* a = keys.data() + static_cast<std::size_t>(h) * kLightKeyValues;
    // The last key is paired with itself, so its values hold until the light ends.
    const float* b = keys.data() + static_cast<std::size_t>(std::min(h + 1, m - 1)) * kLightKeyValues;
    float v[kLightKeyValues];
    for (std::size_t i = 0; i < kLightKeyValues; ++i) v[i] = a[i] + (b[i] - a[i]) * w;
    const float intensity = v[0];
    if (!(intensity > 0.0f)) continue;
    const float tx = static_cast<float>(static_cast<std::int64_t>(it.target_x) * 32 - vx);
    const float ty = static_cast<float>(static_cast<std::int64_t>(it.target_y) * 32 - vy);
    const float dx = static_cast<float>(static_cast<std::int64_t>(it.caster_x) * 32 - vx) - tx;
    const float dy = static_cast<float>(static_cast<std::int64_t>(it.caster_y) * 32 - vy) - ty;
    const float length = std::hypot(dx, dy);
    float nx = 0.0f;
    float ny = 0.0f;
    // With caster and target on the same point there is no perpendicular, and dividing by the
    // length would fail; `across` then has no effect.
    if (length > 0.5f) {
      nx = -dy / length;
      ny = dx / length;
    }
    const float along = v[4];
    const float across = v[5];
    // `along` is a fraction of the distance and `across` is in pixels. From target (100, 100) to
    // caster (200, 100), 0.5 and 10 give (150, 110).
    push_light(game, tx + along * dx + across * nx, ty + along * dy + across * ny, intensity, v[1], v[2], v[3],
               v[6]);
  }
}

}  // namespace spell_hd
