#include "client/world/emoji_panel_draw.h"

// Neither panel is drawn yet.
void draw_emote_wheel(Screen_OnGame&) {}
void draw_emoji_picker(Screen_OnGame&) {}
