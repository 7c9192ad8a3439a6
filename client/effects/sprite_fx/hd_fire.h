// The high-definition fire that may stand in for a burning tile's sprite
// fire. The client has no such fire of its own yet: it answers "not drawn"
// unless a drawer is installed.
#pragma once

#include <functional>

// Draws the HD fire of the tile at the screen point; true when it drew, in
// which case the caller's sprite fire is left out. Needs `spellsHd`.
bool draw_hd_fire(int tile_x, int tile_y, int x, int y);

// Installs the fire drawing (tile x, tile y, x, y) -> drew; an empty function
// removes it.
void set_hd_fire_drawer(std::function<bool(int, int, int, int)> drawer);
