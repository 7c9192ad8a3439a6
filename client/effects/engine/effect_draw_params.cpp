/*
 * Builds the small parameter sets that effect drawers pass along with a sprite frame. Each preset
 * starts from a default SpriteDrawParams and changes only the fields its look needs, so everything
 * else keeps the struct's defaults. The scaled draw takes such a set and adds its own size and
 * shift.
 */
#include "client/effects/engine/effect_draw_params.h"

#include <cstdint>

#include "client/assets/sprite.h"
#include "client/effects/engine/effect_support.h"

namespace qm::effects {

SpriteDrawParams params_faded(float alpha) {
  SpriteDrawParams p;
  p.alpha = alpha;
  return p;
}

SpriteDrawParams params_additive(float alpha) {
  SpriteDrawParams p;
  p.blend_mode = 1;
  p.alpha = alpha;
  return p;
}

SpriteDrawParams params_offset(int red, int green, int blue) {
  SpriteDrawParams p;
  p.blend_mode = 2;
  // Stored as signed 16-bit values, so negative offsets survive; the strikes pass -48..0.
  p.tint_r = static_cast<std::int16_t>(red);
  p.tint_g = static_cast<std::int16_t>(green);
  p.tint_b = static_cast<std::int16_t>(blue);
  p.tint = true;
  return p;
}

SpriteDrawParams params_half() {
  SpriteDrawParams p;
  p.blend_mode = 4;
  return p;
}

SpriteDrawParams params_subtract(float alpha) {
  SpriteDrawParams p;
  p.blend_mode = 6;
  p.alpha = alpha;
  return p;
}

SpriteDrawParams params_tinted_additive(int red, int green, int blue) {
  SpriteDrawParams p = params_additive(1.0f);
  p.tint_r = static_cast<std::int16_t>(red);
  p.tint_g = static_cast<std::int16_t>(green);
  p.tint_b = static_cast<std::int16_t>(blue);
  p.tint = true;
  return p;
}

SpriteDrawParams params_silhouette() {
  SpriteDrawParams p;
  p.darken = true;
  return p;
}

void draw_effect_sprite_scaled(const EffectManager& manager, int sprite, int x, int y, int frame,
                               SpriteDrawParams params) {
  const qm::shared::sprite::FrameRect rect = effect_sprite(manager, sprite).frame_rect(frame);
  // Replaces any scale the caller set; params is a copy, so the caller's own set is unchanged.
  params.scale = 0.85f;
  // Positions near the i32 limits must not overflow when shifted.
  const auto shifted = [](int at, int pivot) {
    // Shifts by the 15 percent of the pivot that scaling removes, truncated toward zero: a pivot
    // of -40 moves x from 200 to 206.
    return clamp_to_i32(static_cast<std::int64_t>(at) - pivot * 15 / 100);
  };
  effect_sprite(manager, sprite)
      .draw(shifted(x, rect.pivot_x), shifted(y, rect.pivot_y), frame, &params);
}

}  // namespace qm::effects
