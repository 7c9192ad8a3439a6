// The chat input bar at the foot of the game screen.
#pragma once

class Screen_OnGame;

void draw_chat_input_bar(Screen_OnGame& screen);

// The free bar's width for a text and label of those widths.
int chat_bar_width(int text_width, int label_width, bool voice_notes, int logical_width);
