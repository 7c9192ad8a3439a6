// Least form of the hotbar drops: the bar's slot geometry is not placed on
// the screen yet, so a spell or button let go anywhere changes nothing.
#include "client/core/game.h"

void CGame::hotbar_drop_spell(int, int, int) {}
void CGame::hotbar_drop_button(int, int, int) {}
