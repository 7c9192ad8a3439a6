// The Create Items list's filter: which catalogue entries a search text, a
// category and an armour slot keep, apart from the window so a benchmark and
// the tests can run it over a bare catalogue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/item_catalog.h"

namespace tester_menu {

struct items_tab_state;

// The filter inputs as one text: search, "|", category, "|", slot.
std::string item_filter_key_of(std::string_view search, std::int32_t category_filter,
                               std::int32_t slot_filter);

// The positions of the entries kept, in catalogue order. A search of digits
// only also matches the item of that id; the slot counts for Armor only.
void filter_catalog(const std::vector<catalog_item>& catalog, std::string_view search,
                    std::int32_t category_filter, std::int32_t slot_filter,
                    std::vector<std::int32_t>& positions);

// Filters again only when the inputs differ from `filter_key`; a new list
// starts scrolled to the top. True when the list was rebuilt.
bool refilter_items(const std::vector<catalog_item>& catalog, items_tab_state& items,
                    std::string& filter_key);

}  // namespace tester_menu
