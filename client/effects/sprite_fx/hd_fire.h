// The high-definition fire that may stand in for a burning tile's sprite
// fire: "not drawn" unless a drawer is installed (the spell effects install
// theirs at start-up).
#pragma once

#include <functional>

// Draws the HD fire of the tile at the screen point; true when it drew, in
// which case the caller's sprite fire is left out. Needs `spellsHd`.
bool draw_hd_fire(int tile_x, int tile_y, int x, int y);

// Installs the fire drawing (tile x, tile y, x, y) -> drew; an empty function
// removes it.
void set_hd_fire_drawer(std::function<bool(int, int, int, int)> drawer);
