#include "client/effects/character/character_effects_pass.h"

#include "client/effects/shaders/freeze_fx.h"

namespace qm::effects {

void tick_character_effects(CGame& game) { freeze_fx::tick(game); }

void draw_character_effect_overlays(CGame&) {}

}  // namespace qm::effects
