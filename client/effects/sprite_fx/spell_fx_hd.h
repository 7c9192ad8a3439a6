// The high-definition effects of a spell going off at its caster's tile.
#pragma once

namespace SpellFxHd {
void start(int spell_number, int tile_x, int tile_y);
}
