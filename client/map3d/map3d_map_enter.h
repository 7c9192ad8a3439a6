// What the 3D map view learns when the player enters a map: the map's key,
// and while the world-entry veil is up, that it should set up its entry zoom.
#pragma once

#include <string>
#include <string_view>

namespace map3d {

struct MapEnterState {
  std::string map_key;
  int entry_zoom_setups = 0;
};

MapEnterState& map_enter_state();
void on_map_enter(std::string_view map_key);
void setup_entry_zoom();

}  // namespace map3d
