// The mouse as the interface sees it: through the active window-scale scope,
// else the raw logical position.
#pragma once

int scaled_mouse_x();
int scaled_mouse_y();
