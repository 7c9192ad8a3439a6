/*
 * Builds the crafting recipe list from a fixed table and splits it over two notify messages,
 * returned in table order. Both carry the full total of three, the index of their first recipe and
 * their own record count, then fixed-size records. No state is kept between calls.
 */
#include "tools/dev_world/recipe_service.h"

#include <array>
#include <string>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kRecipeList = 3178;
constexpr std::size_t kFirstRecord = 12;
constexpr std::size_t kRecordSize = 74;

struct DemoRecipe {
  const char* name;
  std::int16_t max_skill;
  std::array<std::pair<std::int16_t, std::int16_t>, 2> materials;  // (item id, count)
};
// The bag holds what the first two need; the cape needs a second helm.
constexpr std::array<DemoRecipe, kDemoRecipeCount> kRecipes = {{
    {"Magic Ring", 50, {{{kDemoGold, 100}, {kDemoPotion, 2}}}},
    {"Long Sword", 60, {{{kDemoWeaponStone, 2}, {kDemoGold, 500}}}},
    {"Traveller's Cape", 80, {{{kDemoHelm, 2}, {0, 0}}}},
}};

Bytes list_message(int first, int count) {
  qm::test::MessageBuilder m(net::kMsgNotify, kRecipeList);
  m.i16(6, kDemoRecipeCount).i16(8, static_cast<std::int16_t>(first)).u16(10, static_cast<std::uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    const int index = first + i;
    const DemoRecipe& recipe = kRecipes[static_cast<std::size_t>(index)];
    // For i = 1 the record starts at 12 + 74 = 86; its name at 120 fills 40 bytes and ends at 160,
    // the record's end.
    const std::size_t r = kFirstRecord + static_cast<std::size_t>(i) * kRecordSize;
    m.u16(r + 2, static_cast<std::uint16_t>(index)).i16(r + 4, 0).i16(r + 6, recipe.max_skill);
    for (std::size_t k = 0; k < recipe.materials.size(); ++k) {
      // Ids and counts form separate runs 12 bytes apart. The cape's unused second material goes
      // out as 0, 0.
      m.i16(r + 10 + 2 * k, recipe.materials[k].first).i16(r + 22 + 2 * k, recipe.materials[k].second);
    }
    m.text(r + 34, recipe.name, 40);
  }
  return m.bytes();
}

}  // namespace

// list_message indexes kRecipes unchecked, so these ranges must stay within it and together cover
// it.
std::vector<Bytes> recipe_list_messages() { return {list_message(0, 2), list_message(2, 1)}; }

}  // namespace qm::dev_world
