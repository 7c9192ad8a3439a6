// The chat bar's emoji picker and the quick emote wheel.
#pragma once

class Screen_OnGame;

void draw_emote_wheel(Screen_OnGame& screen);
void draw_emoji_picker(Screen_OnGame& screen);
