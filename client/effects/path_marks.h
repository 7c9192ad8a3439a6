// The walk target mark and the marks along the local player's walking path.
#pragma once

// The blocked style shows when the tile is not walkable.
void show_click_mark(int tile_x, int tile_y);
void fade_path_marks();
// Lets the marks follow the local player.
void update_path_marks();
