// The chat input bar at the foot of the game screen.
#pragma once

class Screen_OnGame;

void draw_chat_input_bar(Screen_OnGame& screen);
