// What the network layer asks of the player record, without including it.
#pragma once

class CPlayer;

// False without a player record.
bool player_is_game_master(const CPlayer* player);
