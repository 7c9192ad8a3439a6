// The effects a drawn monster or object is offered to: mob effect sheets,
// hero effects and the hero aura sheet, and the status icon's ground effect.
// Each answers "nothing drawn" while no effect is installed behind it; tests
// stand recorders in.
#pragma once

#include <cstdint>
#include <functional>

struct CEntityRenderState;

// Draws the whole monster from its effect sheets; true when it did.
bool mob_effect_sheets_draw(const CEntityRenderState& state, int x, int y);
// Runs before the hero aura sheet, for every object.
void hero_effects_draw(const CEntityRenderState& state, int x, int y);
// The hero aura sheet over a body sprite; true when it drew.
bool hero_aura_draw(const CEntityRenderState& state, int x, int y, int body_sprite, bool on);
// The ground effect of the status-icon switch, `height` above the feet.
void icon_ground_effect(std::uint16_t object_id, int x, int y, int height);

struct ObjectEffectHooks {
  std::function<bool(const CEntityRenderState&, int, int)> mob_effect_sheets;
  std::function<void(const CEntityRenderState&, int, int)> hero_effects;
  std::function<bool(const CEntityRenderState&, int, int, int, bool)> hero_aura;
  std::function<void(std::uint16_t, int, int, int)> icon_ground_effect;
};
// Replaces every hook; empty hooks answer "nothing drawn".
void set_object_effect_hooks(ObjectEffectHooks hooks);
// The installed hooks, for an effect that sets its own and leaves the rest.
ObjectEffectHooks& object_effect_hooks();
