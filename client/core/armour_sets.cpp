/*
 * Rates worn armour by table lookup. The body piece is looked up in kKeys for its family and tier,
 * the head, arms and leggings in kTiers for their tier alone, and when all tiers agree code_of
 * packs family and tier into one number. Zero means no set throughout.
 */
#include "client/core/armour_sets.h"

#include <algorithm>

#include "client/world/render/entity_render_state.h"

namespace qm::client::armour {

namespace {

struct KeyPieces {
  int first;  // the piece and the next number
  SetKey key;
};

constexpr KeyPieces kKeys[] = {
    {411, {1, 1}}, {413, {1, 2}}, {415, {2, 1}}, {417, {2, 2}},  {834, {3, 1}},
    {970, {1, 3}}, {972, {2, 3}}, {1598, {3, 3}}, {6027, {3, 2}},
};

struct TierRange {
  int first;
  int last;
  int tier;
};

// Grouped by tier, not sorted by number, hence the linear search. The ranges do not overlap, so
// their order does not affect the result.
constexpr TierRange kTiers[] = {
    {400, 400, 1},   {403, 404, 1},   {407, 408, 1},   {411, 412, 1},   {415, 416, 1},
    {419, 420, 1},   {423, 424, 1},   {427, 427, 1},   {834, 835, 1},   {983, 986, 1},
    {6029, 6030, 1}, {401, 401, 2},   {405, 406, 2},   {409, 410, 2},   {413, 414, 2},
    {417, 418, 2},   {421, 422, 2},   {425, 426, 2},   {428, 428, 2},   {854, 855, 2},
    {979, 982, 2},   {6027, 6028, 2}, {965, 978, 3},   {1598, 1599, 3}, {1601, 1602, 3},
};

}  // namespace

// The pointer refers to the constant table and stays valid for the whole run.
const SetKey* set_key(int item) {
  for (const KeyPieces& k : kKeys) {
    if (item == k.first || item == k.first + 1) return &k.key;
  }
  return nullptr;
}

int code_of(const SetKey& key) {
  // Families 1 and 2 alternate through 1 to 6, so family 2 of tier 3 gives 2 + 6 - 2 = 6; family 3
  // follows with 7 to 9.
  return key.family == 3 ? key.tier + 6 : key.family + 2 * key.tier - 2;
}

int armour_tier(int item) {
  if (item <= 0) return 0;
  const auto* found = std::find_if(std::begin(kTiers), std::end(kTiers), [item](const TierRange& r) {
    return item >= r.first && item <= r.last;
  });
  return found != std::end(kTiers) ? found->tier : 0;
}

int armour_set_code(const std::array<std::int16_t, 4>& pieces) {
  const SetKey* key = set_key(pieces[1]);
  if (key == nullptr) return 0;
  // Only tiers are compared: body 413 with head 405, arms 409 and leggings 417 is all tier 2 and
  // gives code 3, although 417 belongs to family 2.
  for (const std::size_t other : {std::size_t{0}, std::size_t{2}, std::size_t{3}}) {
    if (armour_tier(pieces[other]) != key->tier) return 0;
  }
  return code_of(*key);
}

int armour_set_code(const CEntityRenderState& state) {
  return armour_set_code(std::array<std::int16_t, 4>{state.equipment[kPairHead].item_id, state.equipment[kPairBody].item_id,
                          state.equipment[kPairArms].item_id, state.equipment[kPairLeggings].item_id});
}

}  // namespace qm::client::armour
