// Stands the game's own player on a fresh map: named, ready, facing south
// and entered in the map's cells, as the world screen's tests start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::test {

// `map_size` 0 keeps the new map's own size.
inline ::testing::AssertionResult stand_player_on_new_map(CGame& game, int object_id, int x, int y,
                                                          int pivot_x, int pivot_y,
                                                          int map_size = 400) {
  if (game.player == nullptr) return ::testing::AssertionFailure() << "the game has no player";
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(pivot_x, pivot_y);
  if (map_size > 0) {
    game.map_data->map_size_x = static_cast<std::int16_t>(map_size);
    game.map_data->map_size_y = static_cast<std::int16_t>(map_size);
  }
  CPlayer& me = *game.player;
  me.name = "Hero";
  me.object_id = object_id;
  me.appearance_type = 1;
  me.x = x;
  me.y = y;
  me.ready = 1;
  me.direction = 5;
  if (!game.map_data->update_object(static_cast<std::uint16_t>(object_id), x, y, 1, 5, me.drawing.data(), me.status.data(),
                                    me.name, 0, 0, 0, 0, 0, 0, -1, 0, true)) {
    return ::testing::AssertionFailure() << "the map refused the player's cell";
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qm::test
