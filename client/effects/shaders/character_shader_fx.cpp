/*
 * Routes each offer made around a drawn character either to an installed hook or to the effect
 * that normally handles it. The four timed effects go to the teleport, freeze, sprite shader and
 * poison code and pass back whether the character was drawn. The ground effects have no default
 * and do nothing without a hook. The hooks sit in one shared set that is read on each call, so
 * replacing it takes effect with the next draw.
 */
#include "client/effects/shaders/character_shader_fx.h"

#include <utility>

#include "client/base/static_reset.h"
#include "client/effects/shaders/freeze_fx.h"
#include "client/effects/shaders/poison_fx.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/effects/world_fx/teleport_fx.h"
#include "client/world/render/entity_render_state.h"

namespace {
// A function-local static is built on first use, so the reset registration and other start-up code
// can reach it in any order.
CharacterShaderFxHooks& hooks() {
  static CharacterShaderFxHooks all;
  return all;
}
[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { hooks() = CharacterShaderFxHooks{}; });

// An empty function counts as "not drawn".
bool run(const CharacterShaderFxHooks::EffectFn& fn, const CEntityRenderState& state, int x,
         int y, bool hidden, const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
  return fn ? fn(state, x, y, hidden, body, shadow) : false;
}

void over_body(int look, const CEntityRenderState& state, int sprite, int x, int y, int frame) {
  if (hooks().over_body) hooks().over_body(look, state, sprite, x, y, frame);
}
}  // namespace

// Replaces the whole set: members left empty in the new one go back to their defaults, even if
// they were hooked before.
void set_character_shader_fx_hooks(CharacterShaderFxHooks next) { hooks() = std::move(next); }

bool flash_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                       const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
  // An installed hook has the last word. When it answers false the default effect is not tried,
  // and the caller gets the false.
  if (hooks().flash) return run(hooks().flash, state, x, y, hidden, body, shadow);
  return qm::client::teleport_fx::draw_character(game, state, x, y, hidden, body, shadow);
}
bool rim_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                     const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
  if (hooks().rim) return run(hooks().rim, state, x, y, hidden, body, shadow);
  // freeze_fx takes its extra layer without arguments, so the lambda binds the point. The shadow
  // may be an empty function, and calling that would throw, hence the test. draw_body runs it
  // after the layers are painted off screen and before they reach the scene, which puts the shadow
  // under the body.
  return freeze_fx::draw_body(game, state, x, y, hidden, body, [&] {
    if (shadow) shadow(x, y);
  });
}
bool tint_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                      const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
  if (hooks().tint) return run(hooks().tint, state, x, y, hidden, body, shadow);
  // The shadow is wrapped as in rim_effect_draw, with the point bound and an empty function
  // skipped.
  return SpriteShaderFx::draw_player(game, state, x, y, hidden, body, [&] {
    if (shadow) shadow(x, y);
  });
}
bool colour_effect_draw(CGame& game, const CEntityRenderState& state, int x, int y, bool hidden,
                        const CharacterBodyDraw& body, const CharacterShadowDraw& shadow) {
  if (hooks().colour) return run(hooks().colour, state, x, y, hidden, body, shadow);
  return poison_fx::draw_body(game, state, x, y, hidden, body, [&] {
    if (shadow) shadow(x, y);
  });
}

void ground_effects_predraw(const CEntityRenderState& state, int x, int y, bool hidden) {
  if (hooks().predraw) hooks().predraw(state, x, y, hidden);
}
void ground_effects_afterdraw(const CEntityRenderState& state, int x, int y) {
  if (hooks().afterdraw) hooks().afterdraw(state, x, y);
}

void draw_rim_glow_sprite(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                          int frame) {
  // With the hook set the default overlay is skipped. Without it the overlay is found by object
  // id, and the sprite and frame go unused.
  if (hooks().over_body) {
    over_body(0, state, body_sprite, x, y, frame);
    return;
  }
  freeze_fx::draw_overlay(game, state.object_id, x, y);
}
void draw_desat_sprite(CGame& game, const CEntityRenderState& state, int body_sprite, int x, int y,
                       int frame) {
  // The same choice as for the rim glow, with look 1 telling the hook which of the two was asked
  // for.
  if (hooks().over_body) {
    over_body(1, state, body_sprite, x, y, frame);
    return;
  }
  poison_fx::draw_front_bubbles(game, state.object_id, x, y);
}
