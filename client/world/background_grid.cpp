#include "client/world/background_grid.h"

// Neither is drawn yet.
void draw_background_grid(Screen_OnGame&) {}
void draw_flyover_shadows(Screen_OnGame&) {}
