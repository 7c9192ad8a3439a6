// Armour sets: which tier an armour piece belongs to, and the set code a
// complete set of head, body, arms and leggings of one tier forms. The set's
// family and tier come from its body piece, the key.
#pragma once

#include <array>
#include <cstdint>

struct CEntityRenderState;

namespace qm::client::armour {

struct SetKey {
  int family = 0;  // 1..3
  int tier = 0;    // 1..3
};

// The key pieces; null for an item that is no set's body piece.
const SetKey* set_key(int item);
// The code 1..9 of a set of that family and tier.
int code_of(const SetKey& key);

// Tier 0..3 of an armour piece; 0 for anything else, numbers <= 0 included.
int armour_tier(int item);

// Head, body, arms, leggings: 0 unless the body is a key piece and the three
// others each have its tier; else 1..9.
int armour_set_code(const std::array<std::int16_t, 4>& pieces);
int armour_set_code(const CEntityRenderState& state);

}  // namespace qm::client::armour
