/*
 * Forwards a body sprite's two questions: the mount compose flag answers the first, and the poison
 * effect's tinted draw answers the second.
 */
#include "client/effects/shaders/body_shader_fx.h"

#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"

namespace qm::client::body_fx {

bool frost_switch_on() { return freeze_fx::mount_compose_flag(); }

bool frost_effect_draw(CGame& game, int owner_type, qm::shared::sprite::ISprite& sprite, int x,
                       int y, int frame) {
  return poison_fx::draw_tinted_sprite(game, owner_type, sprite, x, y, frame);
}

}  // namespace qm::client::body_fx
