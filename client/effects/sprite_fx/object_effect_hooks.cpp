// Each call reaches only the hook an effect or a test installed.
#include "client/effects/sprite_fx/object_effect_hooks.h"

#include <utility>

#include "client/base/static_reset.h"

namespace {

// Holds the installed hooks for the whole process. Each member starts as an empty std::function,
// and calling one of those throws, so the forwarding functions below test a hook before they call
// it.
ObjectEffectHooks g_hooks;

void reset_hooks() { g_hooks = ObjectEffectHooks{}; }

[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_hooks);

}  // namespace

bool mob_effect_sheets_draw(const CEntityRenderState& state, int x, int y) {
  // The && gives false for an empty hook without calling it; hero_aura_draw relies on the same
  // short circuit.
  return g_hooks.mob_effect_sheets && g_hooks.mob_effect_sheets(state, x, y);
}

void hero_effects_draw(const CEntityRenderState& state, int x, int y) {
  if (g_hooks.hero_effects) g_hooks.hero_effects(state, x, y);
}

bool hero_aura_draw(const CEntityRenderState& state, int x, int y, int body_sprite, bool on) {
  return g_hooks.hero_aura && g_hooks.hero_aura(state, x, y, body_sprite, on);
}

void icon_ground_effect(std::uint16_t object_id, int x, int y, int height) {
  if (g_hooks.icon_ground_effect) g_hooks.icon_ground_effect(object_id, x, y, height);
}

void set_object_effect_hooks(ObjectEffectHooks hooks) { g_hooks = std::move(hooks); }

// Hands out the live object, so an assignment through the reference takes effect at the next draw
// call.
ObjectEffectHooks& object_effect_hooks() { return g_hooks; }
