// What a drawn character is offered to around its layers: the four timed
// shader effects (each may draw the whole character itself), the ground
// effects before and after it and the looks laid over its body sprite.
#pragma once

#include <functional>

class CGame;
struct CEntityRenderState;

// Draws the character's layers (all but the shadow) at a point.
using CharacterBodyDraw = std::function<void(int x, int y, const CEntityRenderState& state)>;
// Draws the character's ground shadow at a point.
using CharacterShadowDraw = std::function<void(int x, int y)>;

// Each true when it drew the character; hidden characters are never taken.
bool flash_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                       const CharacterBodyDraw& body, const CharacterShadowDraw& shadow);
bool rim_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                     const CharacterBodyDraw& body, const CharacterShadowDraw& shadow);
bool tint_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                      const CharacterBodyDraw& body, const CharacterShadowDraw& shadow);
bool colour_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                        const CharacterBodyDraw& body, const CharacterShadowDraw& shadow);

void ground_effects_predraw(const CEntityRenderState& state, int x, int y, bool hidden);
void ground_effects_afterdraw(const CEntityRenderState& state, int x, int y);

// Looks laid over the body sprite after the character is drawn.
void draw_rim_glow_sprite(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                          int frame);
void draw_desat_sprite(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                       int frame);

// Test stand-ins; an empty member keeps the default.
struct CharacterShaderFxHooks {
  using EffectFn = std::function<bool(const CEntityRenderState&, int, int, bool,
                                      const CharacterBodyDraw&, const CharacterShadowDraw&)>;
  EffectFn flash;
  EffectFn rim;
  EffectFn tint;
  EffectFn colour;
  std::function<void(const CEntityRenderState&, int, int, bool)> predraw;
  std::function<void(const CEntityRenderState&, int, int)> afterdraw;
  // Called for the rim glow (0) and desaturation (1) looks.
  std::function<void(int look, const CEntityRenderState&, int body_sprite, int x, int y,
                     int frame)>
      over_body;
};
void set_character_shader_fx_hooks(CharacterShaderFxHooks hooks);
