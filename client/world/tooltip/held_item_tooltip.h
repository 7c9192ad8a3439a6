// The tooltip of the item the mouse cursor carries.
#pragma once

class Screen_OnGame;

void draw_held_item(Screen_OnGame& screen);
