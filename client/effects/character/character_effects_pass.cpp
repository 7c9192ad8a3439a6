#include "client/effects/character/character_effects_pass.h"

#include "client/effects/shaders/poison_fx.h"

namespace qm::effects {

void tick_character_effects(CGame&) { poison_fx::tick(); }

void draw_character_effect_overlays(CGame&) {}

}  // namespace qm::effects
