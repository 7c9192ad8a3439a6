// Temporary bodies until the event displays land (deleted with them).
#include "client/world/screen_on_game.h"

void Screen_OnGame::draw_event_map_props() {}
void Screen_OnGame::draw_trap_markers() {}
void Screen_OnGame::draw_slime_king_hunt() {}
