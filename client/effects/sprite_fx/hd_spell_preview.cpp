// Least form of the game master's high-definition spell preview: no spell
// effect is loaded from the preview yet, so every count is zero.
#include "client/core/game.h"

int CGame::preview_hd_spells(int) { return 0; }
