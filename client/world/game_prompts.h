// The yes/no prompts of the arenas and the revive, and the Oathmere menu.
#pragma once

class Screen_OnGame;

void draw_game_prompts(Screen_OnGame& screen);
