// Temporary bodies until the arena banner and news panel land.
#include "client/world/screen_on_game.h"

void Screen_OnGame::draw_arena_hud() {}
bool Screen_OnGame::click_arena_hud() { return false; }
int Screen_OnGame::hud_stack_y() const { return 0; }
void Screen_OnGame::draw_event_news_panel() {}
bool Screen_OnGame::click_event_news_panel() { return false; }
