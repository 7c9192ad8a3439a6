// Set codes of head, body, arms and leggings, and the tiers behind them.
#include "client/core/armour_sets.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "client/world/render/entity_render_state.h"

namespace {

using qm::client::armour::armour_set_code;
using qm::client::armour::armour_tier;
using Pieces = std::array<std::int16_t, 4>;

TEST(ArmourSets, SetCodes) {
  const struct {
    const char* name;
    Pieces pieces;  // head, body, arms, leggings
    // The codes follow (family - 1) * 3 + tier, so family 3 tier 2 gives 2 * 3 + 2 = 8 and family
    // 2 tier 2 gives 4. Zero means no complete set: a missing piece, a piece of another tier, or a
    // body number that names no family is enough for that.
    int code;
  } cases[] = {
      {"family 1 tier 1", {400, 411, 403, 407}, 1},
      {"its second body number", {404, 412, 408, 400}, 1},
      {"a tier-2 arm spoils it", {400, 411, 401, 407}, 0},
      {"no head", {0, 411, 403, 407}, 0},
      {"family 3 tier 3", {965, 1598, 966, 967}, 9},
      {"family 3 tier 1", {400, 834, 403, 407}, 7},
      {"family 3 tier 2", {401, 6027, 405, 409}, 8},
      {"family 2 tier 2", {401, 417, 405, 409}, 4},
      {"a body that is no key", {400, 403, 403, 407}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(armour_set_code(c.pieces), c.code) << c.name;
    // The same four numbers go through the entity overload, which must read the equipment pairs in
    // the same order as the array.
    CEntityRenderState state;
    state.equipment[kPairHead].item_id = c.pieces[0];
    state.equipment[kPairBody].item_id = c.pieces[1];
    state.equipment[kPairArms].item_id = c.pieces[2];
    state.equipment[kPairLeggings].item_id = c.pieces[3];
    EXPECT_EQ(armour_set_code(state), c.code) << c.name;
  }
}

TEST(ArmourSets, Tiers) {
  const struct {
    int item;
    // Tier 0 stands for an item that is in no tier, including zero and negative numbers. Larger
    // numbers do not mean higher tiers: 6027 is tier 2 and 6030 is tier 1.
    int tier;
  } cases[] = {{0, 0},   {-1, 0},  {-32768, 0}, {400, 1},  {402, 0}, {401, 2},
               {965, 3}, {978, 3}, {6027, 2},   {6030, 1}, {1600, 0}};
  for (const auto& c : cases) EXPECT_EQ(armour_tier(c.item), c.tier) << c.item;
}

}  // namespace
