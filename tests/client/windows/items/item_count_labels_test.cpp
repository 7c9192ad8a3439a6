// The stack counts drawn over item icons (through a recording text back-end)
// and the inventory's count of an item id.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <tuple>

#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_text.h"

namespace {

// Draws item counts through a recording text back-end and compares the recorded strings, positions
// and colours, then checks the total held of one id. SetUp defines two stackable ids and one that
// does not stack, and points the game at the fixture's player. A test fills slots with carry, runs
// draw_every_slot and reads the result through labels. Each slot is drawn at its own x, so a
// label's position tells which slot produced it.
constexpr std::int16_t kGold = 90;
constexpr std::int16_t kArrow = 500;
constexpr std::int16_t kSword = 600;
constexpr qm::shared::render::RgbaColor kWhite{255, 255, 255, 255};
constexpr qm::shared::render::RgbaColor kGreen{0, 255, 0, 255};

bool same(const qm::shared::render::RgbaColor& a, const qm::shared::render::RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class ItemCountLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The table must have its size before define runs, since define indexes it by id. Ids such as
    // 777 and 4000 then lie inside the table but have no definition.
    game.item_table.resize(7000);
    define(kGold, true);
    define(kArrow, true);
    define(kSword, false);
    game.player = &player;
  }
  // The game holds a plain pointer to player, and player is destroyed before game because it is
  // declared later, so the pointer is dropped first.
  void TearDown() override { game.player = nullptr; }

  void define(std::int16_t id, bool stackable) {
    auto item = std::make_unique<CItem>();
    item->id = id;
    item->name = "Item " + std::to_string(id);
    item->stackable = stackable ? 1 : 0;
    game.item_table[static_cast<std::size_t>(id)] = std::move(item);
  }
  // The slot owns the item; the returned reference lasts until that slot is reset or filled again.
  CItem& carry(int slot, std::int16_t id, std::uint64_t count, std::int16_t x, std::int16_t y) {
    auto item = std::make_unique<CItem>();
    item->id = id;
    item->count = count;
    item->x = x;
    item->y = y;
    CItem& out = *item;
    player.inventory[static_cast<std::size_t>(slot)] = std::move(item);
    return out;
  }
  // The labels drawn, shadow copies left out.
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (const qm::test::RecordedText& t : text.texts()) out.push_back(t.text);
    return out;
  }
  // Slot i is drawn at x = 10 * i, so slot 3 lands at 30. An empty slot passes a null item.
  void draw_every_slot() {
    for (int i = 0; i < kInventorySlots; ++i) {
      draw_stack_count(&game, 10 * i, 20, player.inventory[static_cast<std::size_t>(i)].get(), i);
    }
  }

  qm::test::SettingsHome home;
  qm::test::TestGame game;
  CPlayer player;
  qm::test::RecordingText text;
};

// Slot 7 is filled first, so drawing from slot 3 shows that slot order decides and not the order
// of filling. The label is the sum, 20 + 30 = 50.
TEST_F(ItemCountLabels, TwoStacksFivePixelsApartAreLabelledOnceByTheLowerSlot) {
  carry(7, kArrow, 30, 105, 95);
  carry(3, kArrow, 20, 100, 100);
  draw_every_slot();
  ASSERT_EQ(labels(), std::vector<std::string>{"50"});
  const qm::test::RecordedText* label = text.last("50");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->x, 30) << "slot 3 draws it";
  EXPECT_EQ(label->y, 20);
  EXPECT_EQ(label->font, 0);
  EXPECT_TRUE(same(label->colour, kGreen));
  // Effect 3: three black copies before the text.
  EXPECT_EQ(text.all("50").size(), 4u);
}

TEST_F(ItemCountLabels, StacksAndSingleItems) {
  struct Case {
    const char* what;
    std::vector<std::tuple<int, std::int16_t, std::uint64_t, std::int16_t, std::int16_t>> items;
    std::vector<std::string> labels;
  };
  // The distance is taken per axis: offsets of 10 and -10 still join although the diagonal is
  // longer than 10, while 11 on x alone splits. Non-stackable items are counted as items, so two
  // swords give "2" and one sword with count 3 gives nothing.
  const Case cases[] = {
      {"ten pixels apart still one stack", {{0, kArrow, 2, 0, 0}, {1, kArrow, 3, 10, -10}}, {"5"}},
      {"eleven apart: two", {{0, kArrow, 2, 0, 0}, {1, kArrow, 3, 11, 0}}, {"2", "3"}},
      {"other ids never join", {{0, kArrow, 2, 0, 0}, {1, kGold, 3, 0, 0}}, {"2", "3"}},
      {"a single stackable item", {{4, kArrow, 1500, 0, 0}}, {"1.50K"}},
      {"a count of 1", {{4, kArrow, 1, 0, 0}}, {}},
      {"one non-stackable item, whatever its count", {{0, kSword, 3, 0, 0}}, {}},
      {"two non-stackable items together", {{0, kSword, 1, 0, 0}, {2, kSword, 1, 4, 4}}, {"2"}},
      {"an undefined id", {{0, 777, 9, 0, 0}}, {}},
      {"id 0", {{0, 0, 9, 0, 0}}, {}},
  };
  for (const Case& c : cases) {
    // The cases share one player and one recorder, so both are emptied; otherwise slot 4 of one
    // case would still be labelled in the next.
    for (auto& slot : player.inventory) slot.reset();
    text.clear();
    for (const auto& [slot, id, count, x, y] : c.items) carry(slot, id, count, x, y);
    draw_every_slot();
    EXPECT_EQ(labels(), c.labels) << c.what;
  }
}

TEST_F(ItemCountLabels, GoldIsWhiteAndOtherCountsGreen) {
  carry(0, kGold, 2500000, 0, 0);
  carry(1, kArrow, 12, 50, 50);
  draw_every_slot();
  ASSERT_NE(text.last("2.50M"), nullptr);
  EXPECT_TRUE(same(text.last("2.50M")->colour, kWhite));
  ASSERT_NE(text.last("12"), nullptr);
  EXPECT_TRUE(same(text.last("12")->colour, kGreen));
}

TEST_F(ItemCountLabels, AnItemsOwnCountAndTheBareLabel) {
  CItem arrows;
  arrows.id = kArrow;
  arrows.count = 7;
  // The copy keeps the count of 7, so only the id, and through it the definition, decides whether
  // a label appears.
  CItem sword = arrows;
  sword.id = kSword;
  CItem unknown = arrows;
  unknown.id = 4000;
  draw_item_count(&game, 5, 6, &arrows);
  draw_item_count(&game, 5, 6, &sword);
  draw_item_count(&game, 5, 6, &unknown);
  draw_item_count(&game, 5, 6, nullptr);
  draw_item_count(nullptr, 5, 6, &arrows);
  EXPECT_EQ(labels(), std::vector<std::string>{"7"});

  text.clear();
  // Each of these four calls fails one condition: no game, the first flag off, a count of 1, a
  // count of 0.
  draw_count_label(nullptr, 0, 0, 5, true, false);
  draw_count_label(&game, 0, 0, 5, false, false);
  draw_count_label(&game, 0, 0, 1, true, false);
  draw_count_label(&game, 0, 0, 0, true, false);
  EXPECT_TRUE(text.draws.empty());
  draw_count_label(&game, 0, 0, 1000, true, true);
  ASSERT_EQ(labels(), std::vector<std::string>{"1K"});
  EXPECT_TRUE(same(text.last("1K")->colour, kWhite));
}

// Unlike the labels, this total ignores position: the stacks at 0 and 200 still add up to 50.
TEST_F(ItemCountLabels, TheInventoryCountOfAnId) {
  carry(0, kArrow, 20, 0, 0);
  carry(9, kArrow, 30, 200, 200);
  carry(4, kGold, 5, 0, 0);
  EXPECT_EQ(count_item_in_inventory(&game, kArrow), 50u);
  EXPECT_EQ(count_item_in_inventory(&game, kGold), 5u);
  EXPECT_EQ(count_item_in_inventory(&game, kSword), 0u);
  EXPECT_EQ(count_item_in_inventory(&game, 0), 0u);
  EXPECT_EQ(count_item_in_inventory(&game, -1), 0u);
  EXPECT_EQ(count_item_in_inventory(nullptr, kArrow), 0u);
  // A sum past 64 bits stays at the largest count.
  carry(10, kArrow, std::numeric_limits<std::uint64_t>::max(), 0, 0);
  // 50 plus the largest value would wrap round to 49 in plain unsigned arithmetic.
  EXPECT_EQ(count_item_in_inventory(&game, kArrow), std::numeric_limits<std::uint64_t>::max());
  game.player = nullptr;
  EXPECT_EQ(count_item_in_inventory(&game, kGold), 0u);
}

}  // namespace
