// The game screen's once-per-frame step of the exploration records.
#include "client/world/screen/exploration_step.h"

#include "client/core/game.h"
#include "client/effects/lighting/map_exploration.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

// The map is selected before the update, so the tile is recorded against the map the player is on
// now.
void step_map_exploration(CGame& game) {
  if (game.map_data == nullptr || game.player == nullptr) return;
  MapExploration::select_map(game.map_key, game.map_data.get());
  MapExploration::update(game.player->tile_x, game.player->tile_y);
}
