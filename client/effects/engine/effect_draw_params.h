// The draw-parameter presets effect drawing uses, and the slightly smaller
// sprite draw of the strike effects.
#pragma once

#include "client/assets/sprite_draw_params.h"

class EffectManager;

namespace qm::effects {

using qm::shared::sprite::SpriteDrawParams;

// Normal alpha blending at `alpha`.
SpriteDrawParams params_faded(float alpha);
SpriteDrawParams params_additive(float alpha);
// Additive with the colour offset c / 255 added to every channel (c < 0 darkens).
SpriteDrawParams params_offset(int red, int green, int blue);
// Normal blending at a fixed alpha of 127.
SpriteDrawParams params_half();
// Reverse subtraction: destination − source × source alpha.
SpriteDrawParams params_subtract(float alpha);
// Additive, the image multiplied by the colour.
SpriteDrawParams params_tinted_additive(int red, int green, int blue);
// Drawn as a dark shape.
SpriteDrawParams params_silhouette();

// Draws at scale 0.85 about the frame's top-left corner, moved so that a
// frame whose pivot centres it stays centred on (x, y).
void draw_effect_sprite_scaled(const EffectManager& manager, int sprite, int x, int y, int frame,
                               SpriteDrawParams params);

}  // namespace qm::effects
