/*
 * Passes two moments of a frame on to the effect modules, opening the sprite-shader frame before
 * the frozen and poisoned registries are ticked.
 */
#include "client/effects/character/character_effects_pass.h"

#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/sprite_fx/arc_link_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"

namespace qm::effects {

void tick_character_effects(CGame& game) {
  SpriteShaderFx::begin_frame();
  freeze_fx::tick(game);
  poison_fx::tick();
}

void draw_character_effect_overlays(CGame& game) { ArcLinkFx::draw(game); }

}  // namespace qm::effects
