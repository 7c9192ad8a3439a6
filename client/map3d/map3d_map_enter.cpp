/*
 * Keeps one record, created on first use, that both entry calls update.
 */
#include "client/map3d/map3d_map_enter.h"

namespace map3d {

MapEnterState& map_enter_state() {
  static MapEnterState state;
  return state;
}

void on_map_enter(std::string_view map_key) { map_enter_state().map_key = std::string(map_key); }

void setup_entry_zoom() { ++map_enter_state().entry_zoom_setups; }

}  // namespace map3d
