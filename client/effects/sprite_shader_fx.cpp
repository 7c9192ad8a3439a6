/*
 * Sprite shader hooks with no effect: the two bool calls return false and leave their reference
 * arguments unchanged.
 */
#include "client/effects/sprite_shader_fx.h"

bool SpriteShaderFx::override_sprite(const CEntityRenderState&, int&, int&) { return false; }
void SpriteShaderFx::pre_draw(const CEntityRenderState&, int, int) {}
void SpriteShaderFx::post_draw(const CEntityRenderState&, int, int) {}
bool SpriteShaderFx::draw(const CEntityRenderState&, int, int, int, int) { return false; }
