/*
 * Turns a map slot into its key and a key into the name shown for it, with the member
 * map_display_name passing its game pointer to the free function.
 */
#include "client/gm/tester_menu/tester_map_names.h"

#include <cstring>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"

namespace tester_menu {

std::string map_display_name(const CGame* game, const std::string& key) {
  if (game == nullptr) return key;
  const auto it = game->map_name_overrides.find(key);
  // An empty override counts as none, so the key is shown.
  return it != game->map_name_overrides.end() && !it->second.empty() ? it->second : key;
}

}  // namespace tester_menu

std::string DialogBox_TesterMenu::map_key_at(int slot) const {
  if (slot < 0 || slot >= tester_menu::kMapSlots) return {};
  const auto& bytes = map_names[static_cast<std::size_t>(slot)];
  // A name that fills its whole array has no terminator; the search stays within the array and the
  // full size is then used.
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  const std::size_t length =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
                     : bytes.size();
  return std::string(bytes.data(), length);
}

std::string DialogBox_TesterMenu::map_display_name(const std::string& key) const {
  return tester_menu::map_display_name(game, key);
}
