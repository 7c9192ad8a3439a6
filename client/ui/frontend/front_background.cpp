// The 3D scene "default" that the character creation screen shows behind it.
#include "client/core/game.h"

bool CGame::draw_front_background() { return draw_map3d_preview("default", 77, 29, 0.9f, {}); }

void CGame::update_front_background() { set_map3d_preview("default"); }
