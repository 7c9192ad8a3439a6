// The game master's map commands, as the map editor's relay in the client
// sends them: "/settile", "/setsafe", "/setteleport" and "/delteleport". The
// world records each; a tile's walkability changes on the player's own map.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "tools/dev_world/demo_map.h"

namespace qm::dev_world {

// Tiles made walkable (true) or blocked (false) by "/settile", by map key.
class MapEdits {
 public:
  void set_walkable(const std::string& map_key, int x, int y, bool walkable);
  // `map`'s own answer unless a command changed the tile.
  bool walkable(const std::string& map_key, const DemoMap& map, int x, int y) const;

 private:
  std::map<std::tuple<std::string, int, int>, bool> tiles_;
};

// The record line of the player's command (its words after the stage name),
// none for a line that is no map command. Only a game master's commands do
// anything; "/settile" on `player_map` (the map the player stands on, read as
// `map`) changes `edits`.
std::optional<std::string> answer_map_command(std::string_view line, bool game_master,
                                              const std::string& player_map, const DemoMap& map,
                                              MapEdits& edits);

}  // namespace qm::dev_world
