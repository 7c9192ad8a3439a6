/*
 * Connects the mote queue to the game's effect sheets and effect clock; without a game object the
 * queue is cleared undrawn.
 */
#include "client/core/engine_glue/glow_motes.h"

#include "client/assets/glow_motes.h"
#include "client/core/game.h"
#include "client/effects/world_fx/effect_clock.h"

namespace qm::shared::sprite {

void draw_motes(CGame* game) {
  if (game == nullptr) {
    clear_motes();
    return;
  }
  const SpriteTable& sheets = game->effect_sprites;
  draw_motes_with([&sheets] { return sheets.get(0); }, effects::effect_clock_elapsed_ms);
}

}  // namespace qm::shared::sprite
