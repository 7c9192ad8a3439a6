// The items a game master has picked for creation, shared by the Create
// Items and Sets tabs, and the two tabs' own filter state.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/gm/tester_menu/item_stats.h"

namespace tester_menu {

inline constexpr int kItemsTab = 1;
inline constexpr int kSetsTab = 2;
inline constexpr std::int32_t kMaxCreateQuantity = 10;

struct selection_state {
  // In the order added; an id is never in it twice.
  std::vector<selected_item> selection;
  // false: one stats record per category ("Same per type").
  bool one_by_one = false;
  std::int32_t edited_index = 0;
  // Weapons, Armor, Wands.
  std::array<stats, 3> type_stats{};
  std::int32_t create_quantity = 1;
  std::int32_t selection_scroll = 0;
  std::int32_t stat_editor_scroll = 0;
};

bool is_selected(const selection_state& state, std::int16_t id);
// Appends with zero stats; false when the id is already there.
bool add_to_selection(selection_state& state, std::int16_t id);
// False when the id is not there.
bool remove_from_selection(selection_state& state, std::int16_t id);
// 0..max(count - 1, 0).
void clamp_edited_index(selection_state& state);

// The Create Items tab's filters and list; its filter key lives with the
// catalogue, which resets it after a build.
struct items_tab_state {
  // -1 All, else a category.
  std::int32_t category_filter = -1;
  // 0 Any; only used while the category is Armor.
  std::int32_t slot_filter = 0;
  std::string item_search;
  // Positions into the catalogue, in id order.
  std::vector<std::int32_t> filtered_items;
  std::int32_t item_list_scroll = 0;
  // Id of the last clicked row, -1 for none.
  std::int32_t range_anchor = -1;
};

struct sets_tab_state {
  std::string set_search;
  // 1 male, 2 female.
  std::int32_t set_gender = 1;
  std::int32_t sets_scroll = 0;
};

}  // namespace tester_menu
