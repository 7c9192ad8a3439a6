/*
 * Walks the effect slots for the two area mark types, 166 and 195, and draws their ground layer
 * through spell_fx unless they are suppressed or hidden. The spell_hd ground layer follows once,
 * after all marks.
 */
#include "client/effects/engine/effect_manager.h"
#include "client/effects/sprite_fx/spell_hd_drawing.h"
#include "client/effects/world_fx/spell_fx.h"
#include "client/effects/engine/map3d_effect_anchor.h"

void EffectManager::draw_ground_pass() {
  for (const auto& slot : slots) {
    if (!slot || slot->suppressed != 0) continue;
    if (slot->type != 166 && slot->type != 195) continue;
    const Map3dEffectPlacement placed(game_, *slot);
    if (placed.hidden()) continue;
    // A line anchor projects as the single point under the mark.
    const Map3dEffectDrawScope scope(placed, true);
    if (game_ != nullptr) qm::client::spell_fx::draw_ground(*game_, *slot);
  }
  spell_hd::draw_ground_layer(game_);
}
