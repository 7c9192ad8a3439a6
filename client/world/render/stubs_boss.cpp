// Temporary bodies until the world boss banners land.
#include "client/world/screen_on_game.h"

void Screen_OnGame::draw_world_boss_banners() {}
void Screen_OnGame::draw_world_boss_medal_banner() {}
