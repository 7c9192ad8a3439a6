// The Teleport tab's state: the search, the typed tile, the group filter and
// the favourite and recent maps the window keeps in its own file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tester_menu {

inline constexpr int kTeleportTab = 3;
inline constexpr int kMapSearchFieldId = 3;
inline constexpr int kTeleportXFieldId = 4;
inline constexpr int kTeleportYFieldId = 5;
inline constexpr int kMostRecentMaps = 6;
inline constexpr int kMapGroupCount = 8;
inline constexpr int kMapGroupFavorites = 1;
// The file beside the game's data, through the install layout.
inline constexpr const char* kTesterMenuFile = "tester_menu.txt";
// More than any number of maps a server lists; past it the file is cut.
inline constexpr std::size_t kMostTesterMenuFileBytes = 1 << 20;

struct teleport_tab_state {
  std::string map_search;
  std::string teleport_x_text;
  std::string teleport_y_text;
  // 0 "All" .. 7 "Buildings".
  std::int32_t map_group = 0;
  // Pixels.
  std::int32_t map_scroll = 0;
  // Byte order; nothing of it goes to the server.
  std::set<std::string> favorite_maps;
  // Newest first.
  std::vector<std::string> recent_maps;
};

// The group a map key falls in, 2 to 7, by the first rule that matches.
int map_group_of(std::string_view key);

}  // namespace tester_menu
