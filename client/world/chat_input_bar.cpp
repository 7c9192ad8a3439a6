#include "client/world/chat_input_bar.h"

// Not drawn yet.
void draw_chat_input_bar(Screen_OnGame&) {}
