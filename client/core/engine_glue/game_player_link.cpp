// The player record and game screen as the network session reads them.
#include "client/core/game.h"
#include "client/world/player/player_record.h"
#include "client/world/screen/screen_on_game.h"

qm::shared::net::PlayerMotionState* CGame::player_motion() {
  return player != nullptr ? &player->commands : nullptr;
}

std::int16_t CGame::player_tile_x() const { return player != nullptr ? player->tile_x : 0; }

std::int16_t CGame::player_tile_y() const { return player != nullptr ? player->tile_y : 0; }

bool CGame::observer_mode() const {
  Screen_OnGame* screen = get_game_screen();
  return screen != nullptr && screen->observer_mode != 0;
}
