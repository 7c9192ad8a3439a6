// The per-frame steps of the effects drawn on characters: each frame starts
// the shock effect's frame before the world, ticks the frozen and poisoned
// registries after the world effect pass (their ground marks lie under the
// objects) and draws the lightning links over the world's effects.
#pragma once

class CGame;

namespace qm::effects {

// From the world effect slot, before the world objects are drawn.
void tick_character_effects(CGame& game);
// From the sprite-shader overlay slot, after the objects and their effects.
void draw_character_effect_overlays(CGame& game);

}  // namespace qm::effects
