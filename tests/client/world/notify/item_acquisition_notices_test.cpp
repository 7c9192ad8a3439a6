/*
 * Feeds hand-built notification messages about gained items to the client and checks the bag,
 * equipment tables, slot locks, event log, sounds and position messages sent back. A
 * MessageBuilder places values at byte offsets, notify passes the result straight to
 * notify_item_acquisition with the sub-code read from offset 4, and the assertions read the game
 * state afterwards. The event log, inventory locks and sound requests live in singletons, so state
 * left by one step is visible to the next. The drawing fixture at the end takes the longer route
 * through the game's dispatcher and then renders the log, to tie a message to its icon and text.
 */
#include <gtest/gtest.h>

#include "client/windows/chat/dialog_box_chat_history.h"
#include "client/windows/items/inventory_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/item_notices.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/items/bag/bag_window_fixture.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/recording_text.h"

namespace qm::test {
namespace {

// The item record of pickups (2817) and one-per-slot receipts (3064).
MessageBuilder item_record(std::uint16_t sub_code, int item_id, std::uint64_t count) {
  // The count sits at offset 49 as 64 bits and the item id at 89 as a signed 16-bit value; tests
  // add further fields by writing into the same record.
  MessageBuilder m(kNotifyId, sub_code);
  m.u64(49, count).i16(89, static_cast<std::int16_t>(item_id)).length(111);
  return m;
}

// Expected outgoing message: 4 + 2 + 1 + 2 + 2 = 11 bytes, with the slot in a single byte and
// signed coordinates, compared as a whole so that extra or misplaced bytes fail.
Bytes position_message(int slot, int x, int y) {
  MessageBuilder m;
  m.u32(0, 0x180ACE0A).u16(4, 0).u8(6, static_cast<std::uint8_t>(slot));
  m.i16(7, static_cast<std::int16_t>(x)).i16(9, static_cast<std::int16_t>(y));
  return Bytes(m.bytes().begin(), m.bytes().end());
}

// Helpers for calling the acquisition handler directly and inspecting the carried slots.
class ItemAcquisitionTest : public ItemNoticeFixture {
 protected:
  void notify(const MessageBuilder& m) {
    notify_item_acquisition(game, u16_at(m.bytes(), 4), reader(m));
  }
  // Passing 0 as the expected number lets a test state that the handler sends nothing.
  std::vector<Bytes> notify_and_read_sends(std::size_t expected, const MessageBuilder& m) {
    return sent_by(expected, [&] { notify(m); });
  }
  // Counts occupied slots, so a test notices an item created in a slot it did not name.
  int filled_slots() {
    int n = 0;
    for (int i = 0; i < kCarriedSlots; ++i) n += carried_item(game, i) != nullptr ? 1 : 0;
    return n;
  }
  void fill_inventory(int id) {
    for (int i = 0; i < kCarriedSlots; ++i) give_item(i, id);
  }
};

// The pickup of 5 joins the 10 in slot 3, giving 15. No new slot is taken, so there is no position
// to report and the bag still holds one entry.
TEST_F(ItemAcquisitionTest, StackablePickupGrowsTheStackWithoutPositionMessage) {
  define_item(90, "Arrow").stackable = 1;
  give_item(3, 90, 10);
  const auto sends = notify_and_read_sends(0, item_record(2817, 90, 5));
  EXPECT_TRUE(sends.empty());
  EXPECT_EQ(player().inventory[3]->count, 15u);
  EXPECT_EQ(filled_slots(), 1);
}

// Slot 0 is occupied, so the sword lands in slot 1, and the lock put on that slot beforehand has
// to be gone afterwards.
TEST_F(ItemAcquisitionTest, NewItemTakesFirstEmptySlotAndReportsItsPositionByteExact) {
  define_item(12, "Long Sword").equip_position = 8;
  give_item(0, 300);
  // With the order list emptied except for slot 0 in its first place, the new slot must be
  // appended at index 1 and index 2 must stay -1.
  game.inventory_order.fill(-1);
  game.inventory_order[0] = 0;
  InventoryManager::instance().lock_slot(1);
  MessageBuilder m = item_record(2817, 12, 1);
  // Byte 59 marks the item as equipped; durability is read at 63, colour at 67 and dye at 68. The
  // 200 at byte 71 does not fit a signed byte, where it would read as -56.
  m.u8(59, 1).i16(63, 450).u8(67, 7).u8(68, 2).i16(69, 11).u8(71, 200);
  m.u8(77, 4).i16(93, -5).u64(103, 0x1122334455667788ull);
  const auto sends = notify_and_read_sends(1, m);
  ASSERT_EQ(sends.size(), 1u);
  EXPECT_EQ(sends[0], position_message(1, 40, 30));  // 11 bytes: no key byte
  const CItem* item = carried_item(game, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->id, 12);
  EXPECT_EQ(item->durability, 450);
  EXPECT_EQ(item->colour, 7);
  EXPECT_EQ(item->dye, 2);
  EXPECT_EQ(item->attribute_words[5], 200);  // attribute 2 widened, not sign-extended
  EXPECT_EQ(item->attribute_words[6], -5);
  EXPECT_EQ(item->upgrade_level(), 4);
  EXPECT_EQ(item->appearance_key, 0x1122334455667788ull);
  EXPECT_EQ(game.inventory_equipped[1], 1);
  EXPECT_EQ(game.equipped_slot_by_position[8], 1);
  EXPECT_EQ(game.inventory_order[1], 1);
  EXPECT_EQ(game.inventory_order[2], -1);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(1));
}

// The worn position comes from the item's definition. Id 4321 has none, so the slot is flagged as
// equipped but the position table keeps its -1 entries.
TEST_F(ItemAcquisitionTest, EquippedFlagWithoutDefinitionRecordsNoPosition) {
  game.equipped_slot_by_position.fill(-1);
  MessageBuilder m = item_record(2817, 4321, 1);
  m.u8(59, 1);
  notify(m);
  EXPECT_EQ(game.inventory_equipped[0], 1);
  for (const auto slot : game.equipped_slot_by_position) EXPECT_EQ(slot, -1);
}

// The definition says position 10, but use_kind 1 moves the item to 14. Both entries are checked,
// so recording it twice would fail too.
TEST_F(ItemAcquisitionTest, HandKindOneIsWornAtPositionFourteen) {
  game.equipped_slot_by_position.fill(-1);
  CItem& def = define_item(14, "Ring");
  def.equip_position = 10;
  def.use_kind = 1;
  MessageBuilder m = item_record(2817, 14, 1);
  m.u8(59, 1);
  notify(m);
  EXPECT_EQ(game.equipped_slot_by_position[14], 0);
  EXPECT_EQ(game.equipped_slot_by_position[10], -1);
}

// The flag is consumed by the first pickup, which clears it; the second one plays its sound again.
TEST_F(ItemAcquisitionTest, SilentPickupSilencesOnlyTheNextPickup) {
  silent_pickup_flag() = true;
  notify(item_record(2817, 50, 1));
  EXPECT_TRUE(sounds().empty());
  EXPECT_FALSE(silent_pickup_flag());
  notify(item_record(2817, 50, 1));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 20}}));
}

// A count of 1 shows the bare name, while 5 appends "x5". Byte 73 set to 1 switches the colour
// code from 43 to 44. The later line sits at index 5, after the earlier one.
TEST_F(ItemAcquisitionTest, PickupLineShowsCountAboveOneAndKindColour) {
  define_item(60, "Gold").stackable = 1;
  notify(item_record(2817, 60, 1));
  MessageBuilder highlighted = item_record(2817, 60, 5);
  highlighted.u8(73, 1);
  notify(highlighted);
  const auto& lines = EventMessageLog::instance().second();
  EXPECT_EQ(lines[4].text, "Gold");
  EXPECT_EQ(lines[4].colour_code, 43);
  // Its second attribute byte is primary type 1, so the name reads as built.
  EXPECT_EQ(lines[5].text, "Critical Gold x5");
  EXPECT_EQ(lines[5].colour_code, 44);
}

// A full bag stops neither the log line, the sound nor the removal from the map cell. Filling it
// with id 5 makes an overwritten slot visible, since the pickup has id 77.
TEST_F(ItemAcquisitionTest, FullInventoryStillAnnouncesAndClearsTheGroundItem) {
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(100, 110);
  game.map_data->set_object_at(120, 130, 77, ItemDescription{}, false, 0);
  ASSERT_EQ(game.map_data->cell_at(120, 130)->ground_item_id, 77);
  define_item(77, "Potion");
  fill_inventory(5);
  const auto sends = notify_and_read_sends(0, item_record(2817, 77, 1));
  EXPECT_TRUE(sends.empty());
  EXPECT_EQ(game.map_data->cell_at(120, 130)->ground_item_id, 0);
  EXPECT_TRUE(posted("Potion"));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 20}}));
  for (int i = 0; i < kCarriedSlots; ++i) EXPECT_EQ(player().inventory[i]->id, 5);
}

// Slots 0 and 2 are taken, so three units go to 1, 3 and 4. The dagger already in slot 0 lies at
// 77, 12, and the new ones are reported there, one message per unit in slot order.
TEST_F(ItemAcquisitionTest, ThreeUnitsFillThreeSlotsAtTheExistingItemsPosition) {
  define_item(33, "Dagger");
  give_item(0, 33).x = 77;
  player().inventory[0]->y = 12;
  give_item(2, 1);
  MessageBuilder m = item_record(3064, 33, 3);
  // In a receipt the current durability is at 63 and the maximum at 91; different values show that
  // they are not mixed up.
  m.i16(63, 40).i16(91, 60).u8(67, 9);
  const auto sends = notify_and_read_sends(3, m);
  EXPECT_EQ(sends, (std::vector<Bytes>{position_message(1, 77, 12), position_message(3, 77, 12),
                                       position_message(4, 77, 12)}));
  for (const int slot : {1, 3, 4}) {
    const CItem* item = carried_item(game, slot);
    ASSERT_NE(item, nullptr) << slot;
    EXPECT_EQ(item->count, 1u);
    EXPECT_EQ(item->durability, 40);
    EXPECT_EQ(item->max_durability, 60);
    EXPECT_EQ(item->colour, 9);
    EXPECT_EQ(game.inventory_equipped[static_cast<std::size_t>(slot)], 0);
  }
  EXPECT_EQ(carried_item(game, 5), nullptr);
  EXPECT_TRUE(posted("Dagger x3"));
}

// The count is the largest 64-bit value, so creation has to end when the slots run out, not when
// the units do.
TEST_F(ItemAcquisitionTest, HugeUnitCountStopsAtTheFullInventory) {
  notify(item_record(3064, 33, ~0ull));
  EXPECT_EQ(filled_slots(), kCarriedSlots);
}

// A purchase has its own layout, with the name at 7, the price at 68 and the item id at 72. Three
// bolts join the two in slot 7 to make 5; the shield cannot stack and takes slot 0.
TEST_F(ItemAcquisitionTest, BoughtItemIsAnnouncedAndStackedOrCreated) {
  define_item(91, "Bolt").stackable = 1;
  give_item(7, 91, 2);
  MessageBuilder stack(kNotifyId, 2822);
  stack.text(7, "Bolt", 42).u64(49, 3).u16(68, 25).i16(72, 91);
  notify(stack);
  EXPECT_TRUE(posted("You bought a Bolt with 25 Gold."));
  EXPECT_EQ(player().inventory[7]->count, 5u);

  MessageBuilder fresh(kNotifyId, 2822);
  fresh.text(7, "Shield", 42).u64(49, 1).i16(63, 300).u8(67, 4).u16(68, 80).i16(72, 15);
  notify(fresh);
  const CItem* item = carried_item(game, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->id, 15);
  EXPECT_EQ(item->durability, 300);
  EXPECT_EQ(item->colour, 4);
}

TEST_F(ItemAcquisitionTest, PositionsAreClampedToTheInventoryWindow) {
  struct Case {
    int x, y, want_x, want_y;
  };
  // The range is -28 to 170 for x and -40 to 95 for y, ends included: 171, 96 becomes 170, 95,
  // while -28, 95 stays as it is.
  const Case cases[] = {{200, 10, 170, 10}, {-50, -50, -28, -40}, {50, 60, 50, 60},
                        {-28, 95, -28, 95}, {171, 96, 170, 95}};
  MessageBuilder m(kNotifyId, 2907);
  // The message holds 50 pairs of 4 bytes after the 6-byte header, so slot i has x at 6 + 4i and y
  // at 8 + 4i. Pairs for empty slots must not create items, which slot 10 confirms.
  m.length(6 + 4 * 50);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    give_item(static_cast<int>(i), 1);
    m.i16(6 + 4 * i, static_cast<std::int16_t>(cases[i].x));
    m.i16(8 + 4 * i, static_cast<std::int16_t>(cases[i].y));
  }
  notify(m);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(player().inventory[i]->x, cases[i].want_x) << i;
    EXPECT_EQ(player().inventory[i]->y, cases[i].want_y) << i;
  }
  EXPECT_EQ(carried_item(game, 10), nullptr);
}

// The two corrections differ in layout: the count message has a 16-bit slot and a 64-bit count,
// the durability message a 32-bit slot and a 16-bit value.
TEST_F(ItemAcquisitionTest, CountAndDurabilityCorrectionsOnlyTouchValidSlots) {
  give_item(4, 1, 9);
  InventoryManager::instance().lock_slot(4);
  MessageBuilder count(kNotifyId, 2853);
  count.i16(6, 4).u64(8, 3).u8(16, 1);
  notify(count);
  EXPECT_EQ(player().inventory[4]->count, 3u);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(4));

  MessageBuilder durability(kNotifyId, 3059);
  durability.i32(6, 4).u16(10, 777);
  notify(durability);
  EXPECT_EQ(player().inventory[4]->durability, 777);

  for (const int slot : {-1, 5, 50}) {
    MessageBuilder bad_count(kNotifyId, 2853);
    bad_count.i16(6, static_cast<std::int16_t>(slot)).u64(8, 1);
    notify(bad_count);
  }
  // Cut to 16 bits, 0x10004 would become slot 4 and overwrite its 777 with 1.
  for (const int slot : {-1, 5, 50, 0x10004}) {  // the whole 32 bits count
    MessageBuilder bad_durability(kNotifyId, 3059);
    bad_durability.i32(6, slot).u16(10, 1);
    notify(bad_durability);
  }
  EXPECT_EQ(player().inventory[4]->count, 3u);
  EXPECT_EQ(player().inventory[4]->durability, 777);
  EXPECT_EQ(filled_slots(), 1);
}

// The wait must end even when the answer names slot 50, which is out of range; otherwise the
// client would keep waiting for the item use.
TEST_F(ItemAcquisitionTest, ItemUseAnswerUnlocksAndEndsTheWait) {
  InventoryManager::instance().lock_slot(8);
  on_game->item_use_pending = 1;
  MessageBuilder m(kNotifyId, 3137);
  m.i16(6, 8);
  notify(m);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(8));
  EXPECT_EQ(on_game->item_use_pending, 0);

  on_game->item_use_pending = 1;
  MessageBuilder out_of_range(kNotifyId, 3137);
  out_of_range.i16(6, 50);
  notify(out_of_range);
  EXPECT_EQ(on_game->item_use_pending, 0);
}

// Ids are checked before a slot is filled: zero, a negative id and 7000 are turned away for both
// pickups and receipts.
TEST_F(ItemAcquisitionTest, ItemIdsOutsideTheItemRangeCreateNothing) {
  for (const int id : {0, -3, 7000}) {
    notify(item_record(2817, id, 1));
    notify(item_record(3064, id, 2));
  }
  MessageBuilder short_message(kNotifyId, 2817);  // reads zeros: item id 0
  notify(short_message);
  EXPECT_EQ(filled_slots(), 0);
}

// A pickup as the server sends it, through the game's notification dispatcher,
// then one frame of the event log as the game screen draws it.
class PickupLineDrawing : public BagWindowFixture {
 protected:
  PickupLineDrawing() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    // An idle chat box not drawn lately leaves the lower list at its base.
    if (DialogBox_ChatHistory* chat = chat_history_window(&dialogs())) {
      chat->expanded = false;
      chat->top_line_y = -1;
    }
    // The log is shared by the whole test program, so it is emptied before and after each test of
    // this fixture.
    EventMessageLog::instance().clear();
  }
  ~PickupLineDrawing() override { EventMessageLog::instance().clear(); }

  // A failed ASSERT returns from this helper alone; the calling test goes on and reports its own
  // failures as well.
  void dispatch(const MessageBuilder& m) {
    ASSERT_TRUE(game.notify_dispatch(kNotifyId, m.data(), m.size()));
  }
  // Dropping the earlier recordings first means the draws counted afterwards belong to this one
  // log pass.
  void frame() {
    text.clear();
    pack->clear();
    RenderPassCalls(*on_game).call(RenderCall::kEventMessageLog);
  }

  RecordingText text;
};

TEST_F(PickupLineDrawing, APickedUpItemShowsItsIconBesideItsLine) {
  // The 3 is the picture frame that the icon draw is later expected to use.
  define(70, "Long Sword", 3);
  const struct {
    const char* what;
    std::uint16_t sub_code;
    int item;
    std::uint64_t count;
    const char* line;
    // With an icon at x 10 the text starts at 29; without a definition there is no icon and the
    // text moves back to 10.
    int text_x;
    std::size_t icons;
  } cases[] = {
      {"picked up", 2817, 70, 1, "Long Sword", 29, 1},
      {"received one per slot", 3064, 70, 2, "Long Sword x2", 29, 1},
      {"an item without definition has no icon", 2817, 4321, 1, "Unknown Item", 10, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventMessageLog::instance().clear();
    dispatch(item_record(c.sub_code, c.item, c.count));
    const EventLine& line = EventMessageLog::instance().second().back();
    EXPECT_EQ(line.text, c.line);
    EXPECT_EQ(line.item_id, c.item);
    EXPECT_EQ(line.colour_code, 43);
    frame();
    const auto* drawn = text.last(c.line);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(drawn->x, c.text_x);
    ASSERT_EQ(pack->draws().size(), c.icons);
    // Without this the checks below would index an empty list of draws.
    if (c.icons == 0) continue;
    EXPECT_EQ(pack->draws()[0].frame, 3) << "the item's own picture";
    EXPECT_EQ(pack->draws()[0].x, 10);
    // The icon's top may lie from 0 to 15 pixels below the top of the text.
    EXPECT_LE(pack->draws()[0].y, drawn->y + 15);
    EXPECT_GE(pack->draws()[0].y, drawn->y);
  }
}

}  // namespace
}  // namespace qm::test
