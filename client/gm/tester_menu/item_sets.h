// Armour sets, found in the item names rather than configured anywhere: the
// pieces of one family share a base name before their piece word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/gm/tester_menu/item_catalog.h"

namespace tester_menu {

// The family an armour name belongs to and the piece it names.
struct set_piece_name {
  std::string base;
  // Lower case.
  std::string piece_word;
};

bool is_piece_word(std::string_view lower_word);
bool is_mage_piece(std::string_view lower_word);
bool is_warrior_marker(std::string_view lower_word);

// None when the name belongs to no set.
std::optional<set_piece_name> split_set_name(std::string_view name);

// The sets of the catalogue's Armor entries, groups in byte order of their
// base names; a candidate whose pieces all share one slot is no set.
std::vector<item_set> derive_item_sets(const std::vector<catalog_item>& catalog);

// A male-only piece does not suit gender 2, a female-only one not gender 1.
bool piece_suits_gender(const catalog_item& piece, std::int32_t gender);

// Positions into `sets`, in their order: every set for an empty search, else
// those whose lower-case name holds the lower-case search.
std::vector<std::size_t> sets_matching(const std::vector<item_set>& sets, std::string_view search);

// The set's pieces, in its order, that are in the catalogue and suit the gender.
std::vector<std::int16_t> pieces_for_gender(const std::vector<catalog_item>& catalog,
                                            const item_set& set, std::int32_t gender);

}  // namespace tester_menu
