/*
 * Reduces the record's flag to a bool; any nonzero value counts.
 */
#include "client/core/player_flags.h"

#include "client/world/player/player_record.h"

bool player_is_game_master(const CPlayer* player) {
  return player != nullptr && player->is_game_master != 0;
}
