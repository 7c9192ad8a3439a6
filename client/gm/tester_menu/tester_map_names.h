#pragma once

#include <string>

class CGame;

namespace tester_menu {

// A map as the tester menu names it: the server's display name for the key
// when it sent one, else the key itself, so a game master always reads the
// key the server's commands take.
std::string map_display_name(const CGame* game, const std::string& key);

}  // namespace tester_menu
