#include "client/effects/sprite_fx/hd_spell_fx.h"

// No high-definition spell effects exist in this client yet: nothing to draw.
void HdSpellFx::draw_upper_pass(CGame*) {}
void HdSpellFx::draw_ground_pass(CGame*) {}
