// Least form of the navi guide: no guide step is shown yet, so it never takes
// a click and never holds the map input.
#include "client/core/game.h"

bool CGame::navi_left_click(int, int) { return false; }
bool CGame::navi_right_click(int, int) { return false; }
bool CGame::navi_blocks_input() const { return false; }
