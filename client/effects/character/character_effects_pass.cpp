#include "client/effects/character/character_effects_pass.h"

namespace qm::effects {

void tick_character_effects(CGame&) {}

void draw_character_effect_overlays(CGame&) {}

}  // namespace qm::effects
