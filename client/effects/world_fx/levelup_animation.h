// The level-up sprite-sheet animation the light pillar prefers to draw.
#pragma once

#include <cstdint>

class CGame;

// Draws the frame for `elapsed_ms` at (x, y) and answers true when the sheet
// is loaded and a target exists; false leaves the drawing to the caller.
bool draw_levelup_animation(CGame* game, int x, int y, std::uint32_t elapsed_ms);
