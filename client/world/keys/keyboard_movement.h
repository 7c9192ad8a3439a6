// Walking and running with W, A, S and D, one step request per frame.
#pragma once

class CGame;

// The per-frame keyboard step; `blocked` while the left button is down or the
// spectator camera has the view. An unblocked step leaves the game's
// moving-by-keys answer telling whether it moved the player.
void wasd_move_step(CGame& game, bool blocked);
