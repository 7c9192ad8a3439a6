// The game screen's glow motes: the game's effect sheets give the sprite, and
// the clock the drifting light effects share gives the time.
#pragma once

class CGame;

namespace qm::shared::sprite {

// Draws every queued request with sprite 0 of the effect sheets and empties
// the queue, also when it draws nothing or a draw throws.
void draw_motes(CGame* game);

}  // namespace qm::shared::sprite
