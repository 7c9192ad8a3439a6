// The Create Items list's filter over the catalogue's lower-case names, so a
// keystroke compares bytes and never lower-cases a name again.
#include "client/gm/tester_menu/item_filter.h"

#include "client/gm/tester_menu/item_selection.h"
#include "client/windows/bounties/lower_copy.h"

namespace tester_menu {

namespace {

// Rebuilds the list of catalogue positions that pass the search, category and slot filters. The
// three inputs are joined into a key, and the catalogue is scanned only when that key differs from
// the stored one. The results are indexes into the catalogue, not item ids, so they hold only for
// the catalogue they were made from.
constexpr std::int32_t kNoId = -1;
// Above every catalogue id, so a longer run of digits can match no id and
// never overflows.
constexpr std::int32_t kBeyondIds = kLastCatalogId + 1;

std::int32_t id_of_digits(std::string_view s) {
  if (s.empty()) return kNoId;
  std::int32_t n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return kNoId;
    // Growth stops once n reaches 7000: "69999" runs 6, 69, 699, 6999, 69999 and is returned as
    // 7000.
    if (n < kBeyondIds) n = n * 10 + (c - '0');
  }
  return n < kBeyondIds ? n : kBeyondIds;
}

}  // namespace

std::string item_filter_key_of(std::string_view search, std::int32_t category_filter,
                               std::int32_t slot_filter) {
  std::string key(search);
  key += '|';
  key += std::to_string(category_filter);
  key += '|';
  key += std::to_string(slot_filter);
  return key;
}

void filter_catalog(const std::vector<catalog_item>& catalog, std::string_view search,
                    std::int32_t category_filter, std::int32_t slot_filter,
                    std::vector<std::int32_t>& positions) {
  positions.clear();
  const std::string lower = to_lower_copy(std::string(search));
  const std::string_view s(lower);
  const std::int32_t n = id_of_digits(s);
  // A slot left chosen under another category is ignored; slot 0 means any.
  const bool by_slot = category_filter == kArmor && slot_filter != 0;
  const std::int32_t count = static_cast<std::int32_t>(catalog.size());
  for (std::int32_t i = 0; i < count; ++i) {
    const catalog_item& e = catalog[static_cast<std::size_t>(i)];
    if (category_filter != -1 && category_filter != e.category) continue;
    if (by_slot && slot_filter != e.slot) continue;
    // Digits match an exact id or part of a name: "12" keeps item 12 and names containing "12",
    // but not item 120 by its id.
    if (!s.empty() && e.id != n && std::string_view(e.lower_name).find(s) == std::string_view::npos) {
      continue;
    }
    positions.push_back(i);
  }
}

bool refilter_items(const std::vector<catalog_item>& catalog, items_tab_state& items,
                    std::string& filter_key) {
  std::string key = item_filter_key_of(items.item_search, items.category_filter, items.slot_filter);
  if (key == filter_key) return false;
  filter_key = std::move(key);
  // The new list may be shorter than the old scroll offset.
  items.item_list_scroll = 0;
  filter_catalog(catalog, items.item_search, items.category_filter, items.slot_filter,
                 items.filtered_items);
  return true;
}

}  // namespace tester_menu
