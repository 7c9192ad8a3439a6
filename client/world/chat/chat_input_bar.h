// The chat input bar at the foot of the game screen.
#pragma once

#include <string>

class Screen_OnGame;
class CGame;

void draw_chat_input_bar(Screen_OnGame& screen);

// The label the bar shows before a chat line: its channel, or the whisper
// partner; empty for none.
std::string chat_bar_label(const CGame& game, const std::string& line);

// The free bar's width for a text and label of those widths.
int chat_bar_width(int text_width, int label_width, bool voice_notes, int logical_width);
