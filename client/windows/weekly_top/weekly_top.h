// The week's top players standing on their tiles: each drawn like a player
// with its published look and an idle step, and a tooltip with rank, name
// and the week's numbers over the figure under the mouse.
#pragma once

#include <optional>

#include "client/windows/weekly_top/weekly_top_list.h"

class CGame;

// Every active record standing on (tile_x, tile_y) of the current map, drawn
// at (x, y); the last one drawn under the mouse becomes the hovered record.
void draw_weekly_top_figure(CGame& game, int tile_x, int tile_y, int x, int y);

// After the world pass: the hovered record's tooltip, then no hover.
void draw_weekly_top_tooltip(CGame& game);

// The record the last figure pass left under the mouse (cleared by the
// tooltip).
std::optional<std::size_t> weekly_top_hovered();
