// The explored-map records follow the player once per rendered frame.
#pragma once

class CGame;

// Makes the game's map the current record and sees around the player's tile;
// nothing without a map or a player.
void step_map_exploration(CGame& game);
