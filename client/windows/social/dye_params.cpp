/*
 * Packs three signed colour channels into sprite draw parameters with tint and dye both on,
 * leaving the other fields at their defaults.
 */
#include "client/windows/social/dye_params.h"

qm::shared::sprite::SpriteDrawParams make_dye_params(std::int16_t red, std::int16_t green,
                                                     std::int16_t blue) {
  qm::shared::sprite::SpriteDrawParams p;
  p.tint_r = red;
  p.tint_g = green;
  p.tint_b = blue;
  p.tint = true;
  p.dye = true;
  return p;
}
