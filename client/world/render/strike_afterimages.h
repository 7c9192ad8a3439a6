// The glowing copies a striking character throws toward the characters
// around it, drawn under the character for their short life.
#pragma once

class CGame;
struct CEntityRenderState;

// Draws the character's running afterimages relative to its screen point
// (x, y); nothing when it has none.
void draw_strike_afterimages(CGame& game, const CEntityRenderState& state, int x, int y,
                             int frames_per_direction);
