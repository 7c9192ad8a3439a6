// Draw parameters that recolour a sprite to one colour by its luminance.
#pragma once

#include <cstdint>

#include "client/assets/sprite_draw_params.h"

qm::shared::sprite::SpriteDrawParams make_dye_params(std::int16_t red, std::int16_t green,
                                                     std::int16_t blue);
