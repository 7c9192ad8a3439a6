/*
 * Gives the Players tab's state its constructor and destructor in a place that includes item.h, as
 * destroying a unique_ptr<CItem> needs the complete type, and empties it between selections.
 */
#include "client/gm/tester_menu/players_state.h"

#include "client/windows/items/item.h"

namespace tester_menu {

players_tab_state::players_tab_state() = default;
players_tab_state::~players_tab_state() = default;

void players_tab_state::clear_selection_data() {
  details = PlayerDetails{};
  inventory_items.clear();
  warehouse_items.clear();
  inventory_flags.clear();
  warehouse_flags.clear();
  grid_scroll = 0;
  shield_target.clear();
  pets = {};
  pets_valid = false;
  pets_owner.clear();
}

}  // namespace tester_menu
