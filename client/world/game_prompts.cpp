#include "client/world/game_prompts.h"

// No prompt is drawn yet.
void draw_game_prompts(Screen_OnGame&) {}
