// Start-up wiring of the aura: the world event that reports a burst and the
// object pass's two aura calls reach the game that installed them.
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/object_effect_hooks.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/world/screen/world_event_handlers.h"

namespace qm::shared::effects {

namespace {

// The game whose hooks are in place; one game runs at a time.
const CGame* g_installed = nullptr;

// The object pass's hooks have their own reset; the world event's would
// otherwise outlive the game it points at.
[[maybe_unused]] const bool kReset = register_static_reset([] {
  if (g_installed == nullptr) return;
  g_installed = nullptr;
  world_events::hooks().level_up_effect = nullptr;
});

}  // namespace

void HeroAura::install(CGame& game) {
  g_installed = &game;
  CGame* hooked = &game;
  // Effect 150 at a tile is the burst's report.
  world_events::hooks().level_up_effect = [hooked](int x, int y) {
    return HeroAura::start_burst(*hooked, x, y);
  };
  ObjectEffectHooks& hooks = object_effect_hooks();
  hooks.hero_effects = [hooked](const CEntityRenderState& state, int x, int y) {
    HeroAura::draw_burst_back(*hooked, state, x, y);
  };
  hooks.hero_aura = [hooked](const CEntityRenderState& state, int x, int y, int sprite, bool on) {
    return HeroAura::draw(*hooked, state, x, y, sprite, on);
  };
}

void HeroAura::release(const CGame& game) {
  if (g_installed != &game) return;
  g_installed = nullptr;
  world_events::hooks().level_up_effect = nullptr;
  ObjectEffectHooks& hooks = object_effect_hooks();
  hooks.hero_effects = nullptr;
  hooks.hero_aura = nullptr;
}

}  // namespace qm::shared::effects
