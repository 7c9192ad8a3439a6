// The tester menu's list of every item a game master can create, built once
// from the server's item definitions: category, slot and gender per item and
// the lower-case name every item search of the window compares against.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/item_category.h"

class CItem;

namespace tester_menu {

inline constexpr int kFirstCatalogId = 1;
inline constexpr int kLastCatalogId = 6999;
// The definition's name field holds 41 bytes and a NUL.
inline constexpr std::size_t kCatalogNameBytes = 41;


inline constexpr int kSlotCount = 11;
inline constexpr const char* slot_names[kSlotCount] = {
    "Any", "Head", "Body", "Arms", "Legs", "Boots", "Shield", "Cape", "Robe", "Neck", "Ring"};

struct catalog_item {
  std::int16_t id = 0;
  std::string name;
  std::string lower_name;
  std::uint8_t category = kOthers;
  // 0..10; 0 for every category but Armor.
  std::uint8_t slot = 0;
  // 0 any, 1 male only, 2 female only.
  std::uint8_t gender = 0;
  std::int16_t level = 0;
};

struct item_set {
  std::string name;
  // Ascending ids.
  std::vector<std::int16_t> pieces;
};

// The catalogue and what is derived with it, held by the window.
struct item_catalog_state {
  // Ascending ids, each once.
  std::vector<catalog_item> item_catalog;
  // Once set the catalogue is never rebuilt; later definitions are not seen.
  bool catalog_ready = false;
  std::vector<item_set> item_sets;
  // The Create Items list's last filter inputs; "?" matches none, so the
  // list filters again after a build.
  std::string item_filter_key;
};

std::uint8_t category_of_effect(std::int16_t effect_kind);
// Applied to Armor only.
std::uint8_t slot_of_equip_position(std::uint8_t position);
// "(M)" wins over "(W)"; without either the definition's own byte.
std::uint8_t gender_of(std::string_view name, std::uint8_t definition_gender);

// The definition's name as the catalogue keeps it: up to the first NUL and
// at most 41 bytes.
std::string catalog_name(const std::string& definition_name);

// The entries for ids 1..6999 from `definition` (none for an absent id);
// ids without a definition, with an empty name or a negative sprite are left out.
std::vector<catalog_item> make_catalog_entries(
    const std::function<const CItem*(int)>& definition);

// Entries and sets from the definitions; the caller has checked that the
// definition table is present.
void fill_item_catalog(item_catalog_state& state,
                       const std::function<const CItem*(int)>& definition);

// Binary search by id; none when the id is not listed.
const catalog_item* find_catalog_item(const std::vector<catalog_item>& catalog, int id);

}  // namespace tester_menu
