#include "client/world/held_item_tooltip.h"

// Not drawn yet.
void draw_held_item(Screen_OnGame&) {}
