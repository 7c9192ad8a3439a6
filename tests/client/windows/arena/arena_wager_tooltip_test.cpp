// The tooltip of a wagered item: built from the server's wager record over
// the game's item table, line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_wager_item.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

// Defines an item, fills a wager record for it, builds the tooltip and compares the resulting text
// or socket entries with the expected wording. define_item puts the definition into the game's
// item table and returns it, so a test adjusts it before building. lines_of flattens the tooltip
// to plain strings and keeps the whole of it in last_tip, which is where the socket checks look.
class WagerTooltip : public qm::test::NpcWindowFixture {
 protected:
  std::vector<std::string> lines_of(const ArenaWagerItem& item) {
    ItemTooltip tip;
    const CItem* definition = nullptr;
    // Uses EXPECT because gtest's fatal asserts need a function returning void. A failed build is
    // recorded and the caller still gets whatever lines the tip holds.
    EXPECT_TRUE(build_wager_item_tooltip(game, item, tip, definition));
    last_tip = tip;
    std::vector<std::string> out;
    for (const TooltipLine& line : tip.lines) out.push_back(line.text());
    return out;
  }
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  static ArenaWagerItem wager(int id) {
    ArenaWagerItem w;
    w.item_id = static_cast<std::int16_t>(id);
    return w;
  }
  ItemTooltip last_tip;
};

TEST_F(WagerTooltip, KindLineByCategoryAndPosition) {
  const struct {
    int category;
    int position;
    const char* line;  // null: no kind line
  } cases[] = {
      {1, 3, "Clothing - "}, {2, 2, "Armor - Chest"}, {2, 1, "Armor - "}, {0, 6, "Accessory - "},
      {0, 10, "Accessory - "}, {0, 8, "Weapon - "}, {0, 14, nullptr}, {0, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.category) + "/" + std::to_string(c.position));
    CItem& d = define_item(20, "Thing");
    d.category = static_cast<std::uint8_t>(c.category);
    d.equip_position = static_cast<std::uint8_t>(c.position);
    const auto lines = lines_of(wager(20));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Thing");
    // rfind from position 0 can match only at the start, so this is a prefix test: "Armor - "
    // passes whatever follows it. The size check comes first because a tooltip may hold the name
    // alone.
    const bool found = lines.size() > 1 && c.line != nullptr && lines[1].rfind(c.line, 0) == 0;
    if (c.line != nullptr) {
      EXPECT_TRUE(found) << lines[1];
    } else {
      EXPECT_TRUE(lines.size() < 2 || (lines[1].rfind("Clothing", 0) != 0 && lines[1].rfind("Armor", 0) != 0 &&
                                       lines[1].rfind("Accessory", 0) != 0 && lines[1].rfind("Weapon", 0) != 0));
    }
  }
}

TEST_F(WagerTooltip, DamageDefenseAndDurability) {
  const struct {
    int position;
    int kind;
    int mode;
    // For the weapon rows, {2, 5, 3} in mode 0 reads as 2*1+3 = 5 to 2*5+3 = 13, and in mode 1 as
    // 2+3 = 5 to 5+3 = 8. {1, 1, 4} gives 5 at both ends, so a single number is expected.
    std::array<std::int16_t, 3> numbers;
    // A positive value is shown as it is, while 0 and -3 are expected to show as the full 300.
    std::int16_t durability;
    std::vector<std::string> expected;
  } cases[] = {
      {8, 0, 1, {2, 5, 3}, 40, {"Damage: 5-8", "Durability: 40/300"}},
      {8, 0, 0, {2, 5, 3}, 0, {"Damage: 5-13", "Durability: 300/300"}},
      {9, 7, 0, {2, 5, 3}, 0, {"Magic Damage: 3"}},
      {8, 0, 0, {1, 1, 4}, 0, {"Damage: 5"}},
      {1, 0, 0, {12, 0, 0}, 0, {"Defense Ratio: +12%"}},
      {2, 0, 0, {12, 6, 0}, -3, {"Defense Ratio: +12%", "Physical Absorption: +6%", "Durability: 300/300"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected.front());
    CItem& d = define_item(21, "Blade", c.kind);
    d.equip_position = static_cast<std::uint8_t>(c.position);
    d.damage_mode = static_cast<std::uint8_t>(c.mode);
    d.max_durability = 300;
    for (std::size_t i = 0; i < 3; ++i) d.effect_value[i] = c.numbers[i];
    ArenaWagerItem w = wager(21);
    w.durability = c.durability;
    const auto lines = lines_of(w);
    for (const std::string& e : c.expected) EXPECT_TRUE(has(lines, e)) << e;
    if (c.numbers[1] == 0) {
      EXPECT_FALSE(has(lines, "Physical Absorption: +0%"));
    }
  }
}

TEST_F(WagerTooltip, WeightLevelAndGems) {
  CItem& d = define_item(22, "Helm");
  d.equip_position = 1;
  d.category = 2;
  d.weight = 1500;
  d.required_level = 30;
  define_item(2000, "Physical Gem");
  ArenaWagerItem w = wager(22);
  // The three sockets take different paths: 2000 has a definition, 1234 has none and shows its
  // bare level, and -7 is below any table index.
  w.gem_ids[0] = 2000;
  w.gem_levels[0] = 4;
  w.gem_ids[1] = 1234;
  w.gem_levels[1] = 2;
  w.gem_ids[2] = -7;
  const auto lines = lines_of(w);
  EXPECT_TRUE(has(lines, "Weight: 1.5 stones"));
  EXPECT_TRUE(has(lines, "Req. Level: 30"));
  ASSERT_TRUE(last_tip.has_sockets);
  EXPECT_EQ(last_tip.sockets[0].name, "Gem Of Physical A.");
  EXPECT_EQ(last_tip.sockets[0].text, "Add + 12% Physical Absorption");
  EXPECT_EQ(last_tip.sockets[1].name, "Unknown gem");
  EXPECT_EQ(last_tip.sockets[1].text, "Level 2");
  EXPECT_EQ(last_tip.sockets[2].name, "Unknown gem") << "a negative id names no known item";
}

TEST_F(WagerTooltip, NoTooltipForEmptyOrUnknownIds) {
  // -32768 and 32767 are the ends of the 16-bit item_id, so the cast in wager changes none of
  // these values.
  for (const int id : {-1, -32768, 999, 32767}) {
    ItemTooltip tip;
    const CItem* definition = nullptr;
    EXPECT_FALSE(build_wager_item_tooltip(game, wager(id), tip, definition)) << id;
    EXPECT_TRUE(tip.empty());
    draw_wager_item_icon(game, wager(id), 10, 10);  // draws nothing, reads nothing out of range
  }
}

}  // namespace
