/*
 * Searches the selection linearly by id; adding refuses an id already there, so removal can stop
 * at the first match, and neither moves edited_index, which needs clamping after the list shrinks.
 */
#include "client/gm/tester_menu/item_selection.h"

#include <algorithm>

namespace tester_menu {

bool is_selected(const selection_state& state, std::int16_t id) {
  return std::any_of(state.selection.begin(), state.selection.end(),
                     [id](const selected_item& s) { return s.id == id; });
}

bool add_to_selection(selection_state& state, std::int16_t id) {
  if (is_selected(state, id)) return false;
  state.selection.push_back(selected_item{id, {}});
  return true;
}

bool remove_from_selection(selection_state& state, std::int16_t id) {
  const auto it = std::find_if(state.selection.begin(), state.selection.end(),
                               [id](const selected_item& s) { return s.id == id; });
  if (it == state.selection.end()) return false;
  state.selection.erase(it);
  return true;
}

void clamp_edited_index(selection_state& state) {
  // An empty list gives -1, raised to 0 to keep the clamp's bounds ordered; with three items,
  // index 5 becomes 2.
  const int last = std::max(static_cast<int>(state.selection.size()) - 1, 0);
  state.edited_index = std::clamp(state.edited_index, 0, last);
}

}  // namespace tester_menu
