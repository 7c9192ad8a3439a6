// The tester menu's own file of favourite and recent maps, as text: read into
// the Teleport tab's state and written back from it, without the disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/teleport_state.h"

namespace tester_menu {

// The file's lines carry keys unescaped, so a key that could break a line
// (a control byte) or that no map list slot can hold (over 11 bytes) is
// never kept or written.
bool storable_map_key(std::string_view key);

// Adds the file's favourites and its first recent maps (up to six) to `state`.
void parse_tester_menu_text(std::string_view text, teleport_tab_state& state);
// Every favourite in set order, then every recent map, newest first.
std::string tester_menu_text(const teleport_tab_state& state);

// The key to the front, once, and only the newest six kept.
void remember_recent_map(std::vector<std::string>& recent, const std::string& key);

}  // namespace tester_menu
