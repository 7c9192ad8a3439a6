// The tile grid under the world and the shadows of the flyover creatures.
#pragma once

class Screen_OnGame;

void draw_background_grid(Screen_OnGame& screen);
void draw_flyover_shadows(Screen_OnGame& screen);
