/*
 * Checks how the client reacts when items leave the bag, wear out, are refused for sale, repaired
 * or dyed. Messages built at fixed byte offsets go straight to notify_item_loss, and the tests
 * compare exact log lines, sounds, slot contents, equipment tables, locks and open windows. Tables
 * of cases drive much of it, so shared state such as the log and sound requests is cleared between
 * cases where exact lists are compared. The closing tests cover the repair-all list, whose entry
 * count and costs come from the message and have to be bounded.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_service_windows.h"
#include "client/windows/npc/dialog_box_repair_one.h"
#include "client/world/notify/item_notices.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {
namespace {

// Helpers for the loss handler, including a builder for the layout that several sub-codes share.
class ItemLossTest : public ItemNoticeFixture {
 protected:
  void notify(const MessageBuilder& m) { notify_item_loss(game, u16_at(m.bytes(), 4), reader(m)); }
  // Layout shared by dropping, giving and throwing: slot at 6, 32-bit count at 8 and a 42-byte
  // receiver name at 12, empty where the message has no receiver.
  MessageBuilder slot_count(std::uint16_t sub_code, int slot, std::int32_t count,
                            const std::string& receiver = "") {
    MessageBuilder m(kNotifyId, sub_code);
    m.i16(6, static_cast<std::int16_t>(slot)).i32(8, count).text(12, receiver, 42);
    return m;
  }
  // Wearing is recorded twice, as a flag per slot and as a slot per position. Setting both lets a
  // test see that taking the item off clears both.
  void wear(int slot, int position) {
    game.inventory_equipped[static_cast<std::size_t>(slot)] = 1;
    game.equipped_slot_by_position[static_cast<std::size_t>(position)] =
        static_cast<std::int16_t>(slot);
  }
};

// The leading space of the second line is part of the text.
TEST_F(ItemLossTest, BagFullPostsBothLines) {
  notify(MessageBuilder(kNotifyId, 2821));
  EXPECT_TRUE(posted("You can't carry anymore items."));
  EXPECT_TRUE(posted(" Your bag is full."));
}

// At 0 hp the item counts as dropped and a count of 1 adds the article; with hp left it was
// thrown, and the count does not change the text.
TEST_F(ItemLossTest, DropTextDependsOnLifeAndCount) {
  struct Case {
    int hp;
    int count;
    const char* text;
  };
  const Case cases[] = {{0, 1, "You dropped a Sword."},
                        {0, 4, "You dropped Sword."},
                        {10, 1, "You threw the Sword away on the ground."},
                        {10, 4, "You threw the Sword away on the ground."}};
  define_item(12, "Sword").equip_position = 8;
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    // The previous case may have emptied the slot, so the item is given and worn again before each
    // message.
    give_item(2, 12);
    wear(2, 8);
    player().hp = c.hp;
    notify(slot_count(2847, 2, c.count));
    EXPECT_EQ(event_lines(), std::vector<std::string>{c.text}) << c.hp << " " << c.count;
    EXPECT_EQ(game.inventory_equipped[2], 0);
    EXPECT_EQ(game.equipped_slot_by_position[8], -1);
  }
}

// A stack of 5 losing 5 empties the slot, and its order entry, hotkey and lock must go with it.
// Losing 2 leaves 3, and the hotkey must keep pointing at the slot.
TEST_F(ItemLossTest, ADroppedOrUsedUpItemLeavesTheBagAndItsHotkey) {
  define_item(12, "Potion").stackable = 1;
  struct Case {
    const char* name;
    std::uint16_t sub_code;
    std::uint64_t carried;
    std::int32_t count;
    std::uint64_t left;  // 0: the slot is empty
  } cases[] = {
      {"the whole stack dropped", 2847, 5, 5, 0},
      {"part of a stack dropped", 2847, 5, 2, 3},
      {"used up", 2848, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    give_item(3, 12, c.carried);
    game.item_order.fill(-1);
    game.item_order[0] = 3;
    for (std::size_t i = 0; i < game.item_hotkeys.size(); ++i) game.item_hotkeys[i] = -1;
    game.item_hotkeys[4] = 3;
    InventoryManager::instance().lock_slot(3);
    // Sub-code 2848 carries no 32-bit count; its second field, a 16-bit value at 8, decides
    // whether the use is announced.
    MessageBuilder m = c.sub_code == 2847 ? slot_count(2847, 3, c.count) : MessageBuilder(kNotifyId, 2848);
    if (c.sub_code == 2848) m.i16(6, 3).i16(8, 1);
    notify(m);
    if (c.left == 0) {
      EXPECT_EQ(player().inventory[3], nullptr);
      EXPECT_EQ(game.item_order[0], -1);
      EXPECT_EQ(game.item_hotkeys[4], -1);
      EXPECT_FALSE(InventoryManager::instance().is_slot_locked(3));
    } else {
      ASSERT_NE(player().inventory[3], nullptr);
      EXPECT_EQ(player().inventory[3]->count, c.left);
      EXPECT_EQ(game.item_hotkeys[4], 3);
    }
  }
}

// Four receiver names are replaced by the title of a keeper or officer, others are printed as
// received, and an empty one means the transfer failed. The item has no definition, hence
// "Unknown". It is given once, so the announcement itself must leave it in the bag.
TEST_F(ItemLossTest, HandOverNamesTheNpcOrTheReceiver) {
  struct Case {
    const char* receiver;
    const char* text;
  };
  const Case cases[] = {{"Dididu", "You gave 3 Unknown to Warehouse Keeper."},
                        {"Dizudur", "You gave 3 Unknown to Guildhall Officer."},
                        {"Vivovav", "You gave 3 Unknown to Cityhall Officer."},
                        {"Tom", "You gave 3 Unknown to Blacksmith Keeper."},
                        {"Mira", "You gave 3 Unknown to Mira."},
                        {"", "You dropped 3 Unknown. unable to transfer."}};
  give_item(5, 4444);
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    notify(slot_count(2845, 5, 3, c.receiver));
    EXPECT_EQ(event_lines(), std::vector<std::string>{c.text}) << c.receiver;
  }
}

// A count of 1 uses the article and 6 uses the number. None of these messages removes the item,
// since later ones still find its name in slot 1; the failed transfer also releases the lock.
TEST_F(ItemLossTest, GivingAndThrowingUseTheDefinitionName) {
  define_item(20, "Apple");
  give_item(1, 20);
  notify(slot_count(2915, 1, 1, "Mira"));
  notify(slot_count(2915, 1, 6, "Mira"));
  notify(slot_count(2916, 1, 6));
  InventoryManager::instance().lock_slot(1);
  notify(slot_count(2914, 1, 0, "Mira"));
  EXPECT_EQ(event_lines(), (std::vector<std::string>{
                               "You gave a Apple to Mira.", "You gave 6 Apple to Mira.",
                               "You threw 6 Apple away on the ground.",
                               "Apple: dropped to the ground. Unable to transfer to Mira."}));
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(1));
}

TEST_F(ItemLossTest, BadOrEmptySlotsPostNothing) {
  for (const int sub_code : {2914, 2916, 2847, 2915, 2845, 2848}) {
    // Slot 3 is valid but empty, the others are out of range. The count of 2 also lands where 2848
    // reads its announce field, so silence there is due to the slot and not to a zero field.
    for (const int slot : {-1, 3, 50, 1003}) notify(slot_count(static_cast<std::uint16_t>(sub_code), slot, 2, "Mira"));
  }
  MessageBuilder worn_out(kNotifyId, 2839);
  // The worn-out message has its slot at 8, not at 6 as in the loop above.
  worn_out.i16(8, 50);
  notify(worn_out);
  EXPECT_TRUE(event_lines().empty());
  EXPECT_TRUE(sounds().empty());
}

// The item is taken off and its durability drops to 0, but it stays in the bag.
TEST_F(ItemLossTest, WornOutItemIsTakenOffWithSound) {
  define_item(12, "Sword").equip_position = 8;
  give_item(2, 12);
  wear(2, 8);
  MessageBuilder m(kNotifyId, 2839);
  m.i16(8, 2);
  notify(m);
  EXPECT_TRUE(posted("Item Sword: exhausted!"));
  EXPECT_EQ(game.equipped_slot_by_position[8], -1);
  EXPECT_EQ(game.inventory_equipped[2], 0);
  EXPECT_EQ(player().inventory[2]->durability, 0);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 10}}));
}

// The wording depends on kind, category and hand kind. Kind 9 is reported as broken when the other
// two are 0, and as used when either is set. For food the player type picks the sound: type 2
// gives 19, type 5 gives 20.
TEST_F(ItemLossTest, UsedUpTextsAndSoundsByKind) {
  struct Case {
    int kind;
    int category;
    int hand_kind;
    bool stackable;
    // Zero suppresses the text unless the item is stackable, which then reads as exhausted.
    int show;
    int player_type;
    const char* text;
    std::vector<std::pair<int, int>> sounds;
  };
  const Case cases[] = {
      {5, 0, 0, false, 1, 2, "You ate Thing.", {{0, 19}}},
      {55, 0, 0, false, 1, 5, "You ate Thing.", {{0, 20}}},
      {9, 0, 0, false, 1, 2, "Item Thing: was broken.", {{2, 10}}},
      {9, 1, 0, false, 1, 2, "You used Thing.", {}},
      {9, 0, 2, false, 1, 2, "You used Thing.", {}},
      {5, 0, 0, true, 0, 2, "Item Thing: exhausted.", {}},
      {5, 0, 0, false, 0, 2, "", {}},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    AudioManager::instance().clear_sound_requests();
    CItem& def = define_item(40, "Thing", c.kind);
    def.type = static_cast<std::uint8_t>(c.category);
    def.use_kind = static_cast<std::uint8_t>(c.hand_kind);
    def.stackable = c.stackable ? 1 : 0;
    player().appearance_type = static_cast<std::int16_t>(c.player_type);
    give_item(6, 40);
    // Set again for each case, because an announced use clears it while a show value of 0 leaves
    // it at 1.
    on_game->item_use_pending = 1;
    MessageBuilder m(kNotifyId, 2848);
    m.i16(6, 6).i16(8, static_cast<std::int16_t>(c.show));
    notify(m);
    const std::vector<std::string> want =
        std::string(c.text).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.text};
    EXPECT_EQ(event_lines(), want) << c.kind;
    EXPECT_EQ(sounds(), c.sounds) << c.kind;
    EXPECT_EQ(on_game->item_use_pending, c.show != 0 ? 0 : 1) << c.kind;
  }
}

// Reason 7 has no text, yet the slot must be unlocked like the rest; a lock left behind would keep
// the item unusable after a refused sale.
TEST_F(ItemLossTest, SaleRefusalsPostByReasonAndAlwaysUnlock) {
  define_item(12, "Sword");
  give_item(2, 12);
  struct Case {
    int reason;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {1, {"Item Sword: You can't sell this item here."}},
      {3, {"Item Sword: You can't sell this item.", "You should get a citizenship to sell this item."}},
      {4, {"You can't sell anymore items because your bag is full.",
           "Try again after removing weight off your bag."}},
      {5, {"Item Sword: This item is soulbound and cannot be traded, sold or dropped."}},
      {7, {}},
  };
  for (const Case& c : cases) {
    EventMessageLog::instance().clear();
    InventoryManager::instance().lock_slot(2);
    MessageBuilder m(kNotifyId, 2860);
    m.u16(6, 2).i16(8, static_cast<std::int16_t>(c.reason));
    notify(m);
    EXPECT_EQ(event_lines(), c.lines) << c.reason;
    EXPECT_FALSE(InventoryManager::instance().is_slot_locked(2)) << c.reason;
  }
  // Slot 9 holds nothing, so there is no item to name, but its lock still has to be released. This
  // goes through sub-code 2862, which uses the same slot and reason offsets.
  InventoryManager::instance().lock_slot(9);
  MessageBuilder empty_slot(kNotifyId, 2862);
  empty_slot.u16(6, 9).i16(8, 1);
  notify(empty_slot);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(9));
}

// The repaired durability of 900 exceeds the old maximum of 800, so the maximum is raised to
// match.
TEST_F(ItemLossTest, RepairRaisesMaximumAndClosesTheWindow) {
  define_item(12, "Sword");
  give_item(2, 12).max_durability = 800;
  on_game->dialogs()->enable_dialog(23, 2, 2, 100, nullptr);
  MessageBuilder m(kNotifyId, 2864);
  m.u32(6, 2).u32(10, 900);
  notify(m);
  EXPECT_EQ(player().inventory[2]->durability, 900);
  EXPECT_EQ(player().inventory[2]->max_durability, 900);
  EXPECT_TRUE(posted("Item Sword: repaired."));
  EXPECT_FALSE(window_open(23));
}

// Both offers use window 23, and type tells them apart: 1 for selling, 2 for repairing. The field
// at 14 becomes the value in a sale and the cost in a repair.
TEST_F(ItemLossTest, SellAndRepairOffersOpenTheWindow) {
  MessageBuilder sell(kNotifyId, 2861);
  sell.u32(6, 4).i32(10, 55).i32(14, 1200).i32(18, 3);
  notify(sell);
  EXPECT_TRUE(window_open(23));
  EXPECT_EQ(sell_or_repair_window().type, 1);
  EXPECT_EQ(sell_or_repair_window().slot, 4);
  EXPECT_EQ(sell_or_repair_window().value, 1200);
  EXPECT_EQ(sell_or_repair_window().fourth_value, 3);

  MessageBuilder repair(kNotifyId, 2863);
  repair.u32(6, 5).i32(10, 20).i32(14, 75);
  notify(repair);
  EXPECT_EQ(sell_or_repair_window().type, 2);
  EXPECT_EQ(sell_or_repair_window().cost, 75);

  // The one-item window waiting for the cost of slot 5 takes it instead.
  define_item(12, "Sword").equip_position = 8;
  give_item(5, 12);
  on_game->dialogs()->enable_dialog(DialogBox_RepairOne::kId, 0, 0, 0, nullptr);
  auto* one = dynamic_cast<DialogBox_RepairOne*>(on_game->dialogs()->get_dialog(DialogBox_RepairOne::kId));
  ASSERT_NE(one, nullptr);
  // The cost is diverted only if this window has accepted slot 5 first, so a refused offer would
  // make the rest of the test meaningless.
  ASSERT_TRUE(one->offer_item(5));
  // The same message is reused with its cost changed from 75 to 90; the shared window must still
  // show 75 afterwards.
  repair.i32(14, 90);
  notify(repair);
  EXPECT_EQ(one->cost, 90);
  EXPECT_EQ(one->cost_known, 1);
  EXPECT_EQ(sell_or_repair_window().cost, 75);

  notify(MessageBuilder(kNotifyId, 2865));
  EXPECT_FALSE(window_open(23));
}

// Here the slot is a single byte at 6, unlike the wider slot fields of the other messages.
TEST_F(ItemLossTest, NotEnoughGoldClosesUnlocksAndPosts) {
  on_game->dialogs()->enable_dialog(23, 1, 0, 0, nullptr);
  InventoryManager::instance().lock_slot(3);
  MessageBuilder m(kNotifyId, 2824);
  m.u8(6, 3);
  notify(m);
  EXPECT_FALSE(window_open(23));
  EXPECT_TRUE(posted("Not enough Gold."));
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(3));
}

TEST_F(ItemLossTest, RepairAllListIsReplacedAndCapped) {
  // A leftover entry shows that an empty list really clears the old one instead of just setting
  // the count to 0.
  game.repair_list[0] = RepairEntry{9, 999};
  notify(MessageBuilder(kNotifyId, 3857).u16(6, 0));
  EXPECT_TRUE(window_open(52));
  EXPECT_EQ(game.repair_count, 0);
  EXPECT_EQ(game.repair_total, 0);
  EXPECT_EQ(game.repair_list[0].cost, 0);

  MessageBuilder many(kNotifyId, 3857);
  many.u16(6, 60);
  // Entries take 5 bytes, a slot byte at 8 + 5i and a 32-bit cost at 9 + 5i. Of the 60 sent, 50
  // are kept, and the total of 500 shows that the ten cut off are not charged.
  for (std::size_t i = 0; i < 60; ++i) many.u8(8 + 5 * i, static_cast<std::uint8_t>(i)).i32(9 + 5 * i, 10);
  notify(many);
  EXPECT_EQ(game.repair_count, 50);
  EXPECT_EQ(game.repair_total, 500);
  EXPECT_EQ(game.repair_list[49].inventory_slot, 49);
}

// Only entries that arrived whole are listed; a count the message does not
// hold, or one below zero, lists what is there.
TEST_F(ItemLossTest, RepairAllListTakesOnlyEntriesReceivedWhole) {
  struct Case {
    const char* name;
    std::int16_t count;
    std::size_t length;
    int listed;
    std::int32_t total;
    bool logged;
  };
  // Three entries end at 8 + 15 = 23. A length of 27 holds just 4 of the 5 bytes of a fourth, so 3
  // are listed, and 7 ends before the first entry. A negative count gives an empty list without a
  // log line.
  const Case cases[] = {
      {"count beyond the message", 40, 8 + 5 * 3, 3, 30, true},
      {"last entry cut short", 4, 8 + 5 * 3 + 4, 3, 30, true},
      {"negative count", -2, 8 + 5 * 3, 0, 0, false},
      {"no entries at all", 5, 7, 0, 0, true},
      {"as declared", 3, 8 + 5 * 3, 3, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    MessageBuilder m(kNotifyId, 3857);
    m.i16(6, c.count);
    // Writes the entries that fit whole; setting the length afterwards then adds the partial tail
    // or cuts the message short.
    for (std::size_t i = 0; 8 + 5 * i + 5 <= c.length; ++i) m.u8(8 + 5 * i, static_cast<std::uint8_t>(i)).i32(9 + 5 * i, 10);
    m.length(c.length);
    notify(m);
    EXPECT_EQ(game.repair_count, c.listed);
    EXPECT_EQ(game.repair_total, c.total);
    EXPECT_TRUE(window_open(52));
    EXPECT_EQ(log.count_in("client.log", "[notify] lista de reparación"), c.logged ? 1u : 0u);
  }
}

// Costs are the server's: a sum past the 32-bit range is held at its edge
// instead of wrapping to a price of the other sign.
TEST_F(ItemLossTest, RepairTotalHoldsAtTheEdgeOfItsRange) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> costs;
    std::int32_t total;
  };
  const std::int32_t top = std::numeric_limits<std::int32_t>::max();
  const std::int32_t bottom = std::numeric_limits<std::int32_t>::min();
  // The first pair adds up to 3750840587, above the maximum of 2147483647; wrapped to 32 bits it
  // would turn negative. The last case reaches the edge exactly, and the -1 must be counted rather
  // than skipped.
  const Case cases[] = {
      {"two large costs", {2089896203, 1660944384}, top},
      {"two large debts", {bottom, -5}, bottom},
      {"a large cost and a debt", {top, -1, 1}, top},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MessageBuilder m(kNotifyId, 3857);
    m.u16(6, static_cast<std::uint16_t>(c.costs.size()));
    // Every entry names slot 1, and repeated slots still add to the total.
    for (std::size_t i = 0; i < c.costs.size(); ++i) m.u8(8 + 5 * i, 1).i32(9 + 5 * i, c.costs[i]);
    notify(m);
    EXPECT_EQ(game.repair_total, c.total);
  }
}

// A colour of -1 refuses the dye and leaves the item unchanged. Otherwise the low byte of each
// field is stored: 0x0105 gives colour 5 and 0x0203 gives dye 3.
TEST_F(ItemLossTest, DyeingTakesTheLowBytesOrIsRefused) {
  define_item(12, "Cloak");
  give_item(2, 12);
  MessageBuilder refused(kNotifyId, 2917);
  refused.u16(6, 2).i16(8, -1).u16(10, 3);
  notify(refused);
  EXPECT_TRUE(posted("Item Cloak: can not be dyed."));
  EXPECT_EQ(player().inventory[2]->colour, 0);

  MessageBuilder dyed(kNotifyId, 2917);
  dyed.u16(6, 2).i16(8, 0x0105).u16(10, 0x0203);
  notify(dyed);
  EXPECT_EQ(player().inventory[2]->colour, 5);
  EXPECT_EQ(player().inventory[2]->dye, 3);
  EXPECT_TRUE(posted("You dyed Cloak."));
}

}  // namespace
}  // namespace qm::test
