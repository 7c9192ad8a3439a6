// The item catalogue's build from the item definitions and its lookup, and
// the window's once-only build that every item-listing tab calls per frame.
#include "client/gm/tester_menu/item_catalog.h"

#include <algorithm>
#include <cstring>

#include "client/core/game.h"
#include "client/gm/tester_menu/dialog_box_tester_menu.h"
#include "client/gm/tester_menu/item_sets.h"
#include "client/windows/bounties/lower_copy.h"
#include "client/windows/items/item.h"

namespace tester_menu {

namespace {

constexpr int kItemDefinitionTable = 0;
// No filter inputs give this key, so the list is filtered again.
constexpr char kUnmatchedFilterKey = '?';

struct position_slot {
  std::uint8_t position;
  std::uint8_t slot;
};
// Position 8 (right hand), 9 (two hands) and 14 (torch) name no armour slot.
constexpr position_slot kPositionSlots[] = {{1, 1}, {2, 2},  {3, 3},   {4, 4},  {5, 5}, {6, 9},
                                            {7, 6}, {10, 10}, {11, 10}, {12, 7}, {13, 8}};

}  // namespace

std::uint8_t category_of_effect(std::int16_t effect_kind) {
  switch (effect_kind) {
    case 13: return kWands;
    case 1:
    case 19:
    case 20:
    case 24: return kWeapons;
    case 2: return kArmor;
    default: return kOthers;
  }
}

std::uint8_t slot_of_equip_position(std::uint8_t position) {
  for (const position_slot& p : kPositionSlots) {
    if (p.position == position) return p.slot;
  }
  return 0;
}

std::uint8_t gender_of(std::string_view name, std::uint8_t definition_gender) {
  if (name.find("(M)") != std::string_view::npos) return 1;
  if (name.find("(W)") != std::string_view::npos) return 2;
  return definition_gender;
}

std::string catalog_name(const std::string& definition_name) {
  const std::size_t end = std::min(definition_name.find('\0'), kCatalogNameBytes);
  return definition_name.substr(0, end);
}

std::vector<catalog_item> make_catalog_entries(
    const std::function<const CItem*(int)>& definition) {
  std::vector<catalog_item> entries;
  if (!definition) return entries;
  for (int id = kFirstCatalogId; id <= kLastCatalogId; ++id) {
    const CItem* d = definition(id);
    if (d == nullptr || d->display_id < 0) continue;
    std::string name = catalog_name(d->name);
    if (name.empty()) continue;
    catalog_item entry;
    entry.id = static_cast<std::int16_t>(id);
    entry.lower_name = to_lower_copy(name);
    entry.category = category_of_effect(d->effect_type);
    entry.slot = entry.category == kArmor ? slot_of_equip_position(d->equip_position) : 0;
    entry.gender = gender_of(name, d->gender);
    entry.level = d->required_level;
    entry.name = std::move(name);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void fill_item_catalog(item_catalog_state& state,
                       const std::function<const CItem*(int)>& definition) {
  state.item_catalog = make_catalog_entries(definition);
  state.item_sets = derive_item_sets(state.item_catalog);
  state.catalog_ready = true;
  state.item_filter_key.assign(1, kUnmatchedFilterKey);
}

const catalog_item* find_catalog_item(const std::vector<catalog_item>& catalog, int id) {
  const auto it = std::lower_bound(catalog.begin(), catalog.end(), id,
                                   [](const catalog_item& e, int sought) { return e.id < sought; });
  if (it == catalog.end() || it->id != id) return nullptr;
  return &*it;
}

}  // namespace tester_menu

void DialogBox_TesterMenu::build_item_catalog() {
  if (catalog.catalog_ready || game == nullptr) return;
  // The server's stat limits are asked for once, before anything else.
  request_stat_limits();
  // Never waits: while the table is missing the tabs say so and ask again
  // next frame.
  if (!game->ensure_config_table(tester_menu::kItemDefinitionTable)) return;
  const CGame* owner = game;
  tester_menu::fill_item_catalog(catalog,
                                 [owner](int id) -> const CItem* { return owner->get_item_config(id); });
}

const tester_menu::catalog_item* DialogBox_TesterMenu::find_catalog_item(int id) const {
  return tester_menu::find_catalog_item(catalog.item_catalog, id);
}
