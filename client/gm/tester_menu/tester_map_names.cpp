#include "client/gm/tester_menu/tester_map_names.h"

#include "client/core/game.h"

namespace tester_menu {

std::string map_display_name(const CGame* game, const std::string& key) {
  if (game == nullptr) return key;
  const auto it = game->map_name_overrides.find(key);
  return it != game->map_name_overrides.end() && !it->second.empty() ? it->second : key;
}

}  // namespace tester_menu
