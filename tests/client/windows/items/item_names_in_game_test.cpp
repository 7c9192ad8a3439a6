// Item names in a game: what the item list decodes into an item is what its
// name reads, the server's attribute table changes the numbers, and the
// tooltip's inventory total uses the shared count and short number.
#include <gtest/gtest.h>

#include <memory>

#include "client/core/static_data/static_data_tables.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "client/world/tooltip/item_tooltip_builder.h"
#include "tests/client/game_fixture.h"
#include "tests/support/net_static_data.h"

namespace {

constexpr std::int16_t kSword = 100;
constexpr std::int16_t kArrow = 101;
constexpr std::size_t kFirstRecord = 7;

void put16(qm::test::Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v & 0xFF);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

class ItemNamesInGame : public ::testing::Test {
 protected:
  void SetUp() override {
    game.item_table.resize(7000);
    auto sword = std::make_unique<CItem>();
    sword->id = kSword;
    sword->name = "Long Sword";
    sword->equip_position = 8;
    game.item_table[kSword] = std::move(sword);
    auto arrow = std::make_unique<CItem>();
    arrow->id = kArrow;
    arrow->name = "Arrow";
    arrow->stackable = 1;
    game.item_table[kArrow] = std::move(arrow);
    game.player = &player;
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    ItemTextBuilder::instance().set_multiplier_tables(&game.attribute_params.primary,
                                                      &game.attribute_params.secondary);
  }
  void TearDown() override {
    game.player = nullptr;
    ItemTextBuilder::instance().set_item_table(nullptr);
    ItemTextBuilder::instance().set_multiplier_tables(nullptr, nullptr);
  }
  std::string line_values(const ItemNameText& name) const {
    std::string out;
    for (const ItemTextSegment& s : name.lines) out += s.label + s.value + ";";
    return out;
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
};

// The inventory record keeps attribute words 5..7 at 63, 65 (a byte) and 66,
// the attribute bytes at 68..73, the epic mark at 83, words 1..4 at 85 and
// the appearance key at 101.
TEST_F(ItemNamesInGame, TheItemListsFieldsAreTheNamesAttributes) {
  qm::test::InventoryRecord record;
  record.slot = 2;
  record.id = kSword;
  qm::test::Bytes message = qm::test::item_list_message({record}, {});
  qm::test::Bytes& m = message;
  const std::size_t r = kFirstRecord;
  put16(m, r + 63, 2);    // word 5: slays demons
  m[r + 65] = 1;          // word 6: potion level 1
  put16(m, r + 66, 25);   // word 7: +25 against them
  m[r + 68] = 0;
  m[r + 69] = 8;          // Strong
  m[r + 70] = 2;
  m[r + 71] = 9;          // Magic absorption
  m[r + 72] = 4;
  m[r + 73] = 3;          // upgrade level
  m[r + 83] = 1;          // epic
  put16(m, r + 85, 4);    // word 1: shielded
  m[r + 101] = 0x55;
  game.on_item_list(m.data(), m.size());
  const CItem* item = player.inventory[2].get();
  ASSERT_NE(item, nullptr);

  const ItemAttributes a = ItemAttributes::of(*item);
  EXPECT_EQ(a.special_a, 2);
  EXPECT_EQ(a.special_b, 1);
  EXPECT_EQ(a.damage_vs_bonus, 25);
  EXPECT_EQ(a.state, 4);
  EXPECT_EQ(a.epic, 1);
  EXPECT_EQ(a.custom_id, 0x55u);

  const ItemNameText name = ItemTextBuilder::instance().item_display_name(*item);
  EXPECT_EQ(name.text, "Epic Strong Long Sword of Demon Slaying+3");
  EXPECT_EQ(line_values(name),
            "Durability+14%;Magic Absorption +12% (Unattuned);Slaying Potion: ;Damage vs Demons+25;+3;"
            "Shielded: never drops on death, cannot be traded or sold;");
  EXPECT_TRUE(name.epic);
}

// An attribute-type record from the server (kind 0: the multiplier at byte
// 132; kind 1: at byte 99) replaces the built-in multiplier: Strong 2 was
// 2 x 7 = 14 %, with 3 it is 6 %; Magic absorption 4 was 4 x 3, with 5 it
// is 20 %.
TEST_F(ItemNamesInGame, AServerMultiplierRecordChangesTheNumber) {
  ItemAttributes a;
  a.primary_type = 8;
  a.primary_value = 2;
  a.secondary_type = 9;
  a.secondary_value = 4;
  EXPECT_EQ(line_values(ItemTextBuilder::instance().describe_attributes(kSword, a)),
            "Durability+14%;Magic Absorption +12% (Unattuned);");
  StaticDataTables tables(game, game);
  const qm::test::Bytes primary = qm::test::attribute_message(0, {{8, 3, 0}});
  const qm::test::Bytes secondary = qm::test::attribute_message(1, {{9, 5, 0}});
  ASSERT_TRUE(tables.read_attribute_types(primary.data(), primary.size()));
  ASSERT_TRUE(tables.read_attribute_types(secondary.data(), secondary.size()));
  EXPECT_EQ(line_values(ItemTextBuilder::instance().describe_attributes(kSword, a)),
            "Durability+6%;Magic Absorption +20% (Unattuned);");
}

TEST_F(ItemNamesInGame, TheTooltipTotalsTheStackWithTheShortNumber) {
  for (int slot : {0, 5}) {
    auto item = std::make_unique<CItem>();
    item->id = kArrow;
    item->count = 750;
    player.inventory[static_cast<std::size_t>(slot)] = std::move(item);
  }
  const ItemTooltip tip = build_item_tooltip(game, *player.inventory[0]);
  bool found = false;
  for (const auto& line : tip.lines) {
    if (line.text().rfind("Total: ", 0) == 0) {
      found = true;
      EXPECT_EQ(line.text(), "Total: 1.50K");
    }
  }
  EXPECT_TRUE(found);
}

}  // namespace
