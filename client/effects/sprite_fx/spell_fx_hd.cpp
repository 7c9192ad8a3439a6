// Least form: the high-definition casts are not drawn yet.
#include "client/effects/sprite_fx/spell_fx_hd.h"

namespace SpellFxHd {
void start(int, int, int) {}
}
