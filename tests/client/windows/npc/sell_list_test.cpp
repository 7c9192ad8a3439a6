// The sell list in the running game screen: items dragged onto it from the
// bag, a stack through the amount prompt, rows clicked away, the sell
// message read back at the scripted server and the bag locks it holds.
#include "client/windows/npc/dialog_box_sell_list.h"

#include <gtest/gtest.h>

#include <string>

#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

constexpr int kSword = 10;
constexpr int kArrows = 40;
constexpr int kGold = 90;
// Given as the first value when the list is opened, kept as npc_code and sent back near the end of
// the sell message.
constexpr int kBlacksmith = 24;

class SellList : public qm::test::NpcWindowFixture {
 protected:
  // Fourteen swords are enough for a full list of twelve and one more to be refused. The list is
  // opened here, so every test starts with it empty and on screen.
  SellList() {
    define_item(kSword, "Long Sword").equip_position = 8;
    define_item(kArrows, "Arrow").stackable = 1;
    define_item(kGold, "Gold").stackable = 1;
    for (int s = 0; s < 14; ++s) give_item(s, kSword);
    dialogs().enable_dialog(DialogBox_SellList::kId, kBlacksmith, 0, 0, nullptr);
  }
  DialogBox_SellList& list() { return window<DialogBox_SellList>(DialogBox_SellList::kId); }
  InventoryManager& rules() { return InventoryManager::instance(); }
  // The slot's item dragged from the bag and let go over the list.
  void drop(int slot) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    hand(list().x + 200, list().y + 200, false);
  }
  // Aims at the middle of a row: rows begin 40 below the window's top and are 18 high, so row 2 is
  // tapped at 40 + 36 + 9 = 85.
  void tap_row(int row) { tap(list().x + 100, list().y + 40 + 18 * row + 9); }
  void tap_sell() { tap(list().x + 142 + 45, list().y + 314 + 12); }
  void tap_cancel() { tap(list().x + 248 + 45, list().y + 314 + 12); }
  // Empty rows are included as -1, so a comparison also checks that they come after the filled
  // ones.
  std::vector<int> listed_slots() {
    std::vector<int> out;
    for (const auto& row : list().rows) out.push_back(row.slot);
    return out;
  }
};

TEST_F(SellList, DropsAreRefusedWithTheirReasons) {
  give_item(20, kGold, 500);
  // Replaces nothing, as the swords of the fixture end at slot 13; the durability is put to 0 to
  // make this one exhausted.
  give_item(21, kSword).durability = 0;
  give_item(22, kSword);
  rules().lock_slot(22);
  const struct {
    const char* what;
    int slot;
    const char* line;  // null: no line of the list's own
  } cases[] = {
      {"gold by its definition name", 20, "Item Gold: You can't sell this item."},
      {"an exhausted item", 21, "Item Long Sword: You can't sell an exhausted item."},
      {"an item in use elsewhere", 22, "This item is currently in use."},
      {"an empty slot", 30, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventMessageLog::instance().clear();
    drop(c.slot);
    EXPECT_EQ(list().filled_rows(), 0);
    if (c.line != nullptr) {
      EXPECT_EQ(event_lines(), std::vector<std::string>{c.line});
    } else {
      EXPECT_TRUE(event_lines().empty());
    }
  }
  // A refused item must not stay locked. Slot 22 is left out because its lock was placed by the
  // test.
  EXPECT_FALSE(rules().is_slot_locked(20));
  EXPECT_FALSE(rules().is_slot_locked(21));

  drop(3);
  ASSERT_EQ(list().filled_rows(), 1);
  EXPECT_TRUE(rules().is_slot_locked(3));
  EventMessageLog::instance().clear();
  // The list's own lock would have the second drop refused as in use. Taking it away lets the drop
  // reach the check for a slot already listed.
  rules().unlock_slot(3);
  drop(3);
  EXPECT_EQ(event_lines(), std::vector<std::string>{"That is already on the list."});
  EXPECT_EQ(list().filled_rows(), 1);
  EXPECT_EQ(list().npc_code, kBlacksmith) << "the drop's reopening keeps the NPC";
}

TEST_F(SellList, TwelveRowsAtMost) {
  for (int s = 0; s < 12; ++s) drop(s);
  EXPECT_EQ(list().filled_rows(), 12);
  EventMessageLog::instance().clear();
  // The thirteenth sword is fit for sale, so the number of rows is the only reason to refuse it.
  drop(12);
  EXPECT_EQ(event_lines(), std::vector<std::string>{"You cannot sell more than 12 items at the same time."});
  EXPECT_FALSE(rules().is_slot_locked(12));
}

TEST_F(SellList, AStackGoesThroughTheAmountPromptIntoOneRow) {
  // The arrows take the place of the fixture's sword in slot 5.
  give_item(5, kArrows, 30);
  drop(5);
  ASSERT_TRUE(dialogs().is_enabled(DialogBox_ItemDropAmount::kId));
  const auto& prompt = window<DialogBox_ItemDropAmount>(DialogBox_ItemDropAmount::kId);
  EXPECT_EQ(prompt.slot, 5);
  EXPECT_EQ(prompt.target_type, 1001);
  EXPECT_EQ(prompt.target_id, 5);
  EXPECT_EQ(prompt.target_x, 121);
  EXPECT_EQ(prompt.target_y, 131);
  // The prompt offers the whole stack at first.
  EXPECT_EQ(game.input_text(), "30");
  // The lock is already in place while the amount is being asked, although no row exists yet; this
  // keeps the stack from other use in the meantime.
  EXPECT_TRUE(rules().is_slot_locked(5));
  EXPECT_EQ(list().filled_rows(), 0);

  // Replaces the offered 30, so the row must carry the amount typed and not the size of the stack.
  text_input_manager::instance().set_text("20");
  tap(prompt.x + 75 + 44, prompt.y + 76 + 11);
  EXPECT_FALSE(dialogs().is_enabled(DialogBox_ItemDropAmount::kId));
  ASSERT_EQ(list().filled_rows(), 1);
  EXPECT_EQ(list().rows[0].slot, 5);
  EXPECT_EQ(list().rows[0].amount, 20);
  EXPECT_TRUE(rules().is_slot_locked(5));
  EXPECT_EQ(list().label(list().rows[0]), "Arrow") << "a row of many shows the name alone";
}

TEST_F(SellList, LabelsCarryTheAttributeLinesOfASingleItem) {
  // Bytes 1 and 2 give one attribute line, bytes 3 and 4 a second. The first sword gets one line
  // and the second two, while the one in slot 1 has none.
  CItem& one = give_item(2, kSword);
  one.attribute_bytes[1] = 8;
  one.attribute_bytes[2] = 2;
  CItem& two = give_item(3, kSword);
  two.attribute_bytes[1] = 8;
  two.attribute_bytes[2] = 2;
  two.attribute_bytes[3] = 9;
  two.attribute_bytes[4] = 4;
  drop(1);
  drop(2);
  drop(3);
  // The expected labels are put together from the text builder's own lines. The test therefore
  // fixes how the list joins them, with brackets and commas, and not their wording.
  const auto text_of = [](const ItemTextSegment& s) { return s.label + s.value; };
  const ItemNameText a = ItemTextBuilder::instance().item_display_name(one);
  const ItemNameText b = ItemTextBuilder::instance().item_display_name(two);
  // The line counts are asserted because the lines are indexed below.
  ASSERT_EQ(a.lines.size(), 1u);
  ASSERT_EQ(b.lines.size(), 2u);
  EXPECT_EQ(list().label(list().rows[0]), "Long Sword");
  EXPECT_EQ(list().label(list().rows[1]), a.text + " (" + text_of(a.lines[0]) + ")");
  EXPECT_EQ(list().label(list().rows[2]), b.text + " (" + text_of(b.lines[0]) + ", " + text_of(b.lines[1]) + ")");
  hover(0, 0);
  EXPECT_NE(texts.last(list().label(list().rows[2])), nullptr) << "the rows draw their labels";
}

TEST_F(SellList, ClickingARowTakesItOffAndTheRowsBelowMoveUp) {
  for (int s = 0; s < 5; ++s) drop(s);
  tap_row(2);
  // Rows 3 and 4 move up by one and the list keeps its twelve places, the free ones holding -1.
  EXPECT_EQ(listed_slots(), (std::vector<int>{0, 1, 3, 4, -1, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_FALSE(rules().is_slot_locked(2));
  // Slot 3 has changed its row but is still listed, so removing its neighbour may not release it.
  EXPECT_TRUE(rules().is_slot_locked(3));
}

TEST_F(SellList, TheSellMessageListsEveryRow) {
  give_item(7, kArrows, 30);
  drop(3);
  drop(7);
  text_input_manager::instance().set_text("20");
  const auto& prompt = window<DialogBox_ItemDropAmount>(DialogBox_ItemDropAmount::kId);
  tap(prompt.x + 75 + 44, prompt.y + 76 + 11);
  const auto sent = sent_by(1, [&] { tap_sell(); });
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  // Six bytes of head, twelve rows of five bytes and four bytes of NPC code make 6 + 60 + 4 = 70.
  // The rows are sent in full number even when only two are filled.
  ASSERT_EQ(m.size(), 70u);
  EXPECT_EQ(u32_at(m, 0), 0x2900AD30u);
  EXPECT_EQ(m[4] | m[5], 0);
  // Row i has its slot at 6 + 5 × i and its amount in the four bytes after it; row 1 thus begins
  // at 11 with slot 7, followed by the 20 from the prompt.
  EXPECT_EQ(m[6], 3);
  EXPECT_EQ(u32_at(m, 7), 1u);
  EXPECT_EQ(m[11], 7);
  EXPECT_EQ(u32_at(m, 12), 20u);
  // Unused rows go out as slot 255 with amount 0, since 0 itself is a real bag slot.
  for (std::size_t i = 2; i < 12; ++i) {
    EXPECT_EQ(m[6 + 5 * i], 255) << i;
    EXPECT_EQ(u32_at(m, 7 + 5 * i), 0u) << i;
  }
  EXPECT_EQ(m[66], kBlacksmith);
  EXPECT_EQ(m[67] | m[68] | m[69], 0);
  // Sending closes the list at once and frees the items, with no answer from the server needed.
  EXPECT_FALSE(list().enabled);
  EXPECT_FALSE(rules().is_slot_locked(3));
  EXPECT_FALSE(rules().is_slot_locked(7));
}

// The last of twelve rows taken off keeps its amount and is sent as an
// empty slot.
TEST_F(SellList, TheLastOfTwelveIsSentAsSlot255) {
  for (int s = 0; s < 12; ++s) drop(s);
  // A value that could not have come from a single sword, so that it can be recognised after the
  // row is removed. No row lies below the twelfth to move up and overwrite it.
  list().rows[11].amount = 6;
  tap_row(11);
  EXPECT_EQ(list().rows[11].slot, -1);
  EXPECT_EQ(list().rows[11].amount, 6);
  const auto m = list().sell_message();
  EXPECT_EQ(m[6 + 5 * 11], 255);
  // The row above keeps its own slot, which shows that only the last one was emptied.
  EXPECT_EQ(m[6 + 5 * 10], 10);
}

TEST_F(SellList, EveryWayOfClosingLetsGoOfTheItems) {
  // Taken from the skin's own calculation, so the tap follows the close button. The rectangle is
  // relative to the window's corner, which is added when tapping.
  const qm::shared::render::IntRect close_box = window_close_button_rect(480, 30);
  const struct {
    const char* what;
    int dx;
    int dy;
    bool right;
  } ways[] = {{"Cancel", 248 + 45, 314 + 12, false},
              {"the close button", close_box.x + close_box.width / 2, close_box.y + close_box.height / 2, false},
              {"right click", 300, 200, true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    // Each way ends with the list closed, so it has to be opened again for the next one.
    dialogs().enable_dialog(DialogBox_SellList::kId, kBlacksmith, 0, 0, nullptr);
    drop(0);
    drop(1);
    ASSERT_TRUE(rules().is_slot_locked(0));
    if (way.right) {
      const int rx = list().x + way.dx;
      const int ry = list().y + way.dy;
      input()->begin_frame();
      input()->feed_mouse_position(rx, ry);
      // The last argument is the right button: pressed in the first call and let go in the second.
      game.process_player_input(rx, ry, 0, 0, 0, 1);
      game.process_player_input(rx, ry, 0, 0, 0, 0);
    } else {
      tap(list().x + way.dx, list().y + way.dy);
    }
    EXPECT_FALSE(list().enabled);
    EXPECT_FALSE(rules().is_slot_locked(0));
    EXPECT_FALSE(rules().is_slot_locked(1));
    // The rows are emptied too, so the next opening does not start with items whose locks are
    // gone.
    EXPECT_EQ(list().filled_rows(), 0);
  }
}

TEST_F(SellList, SellWithNothingListedDoesNothing) {
  const auto sent = sent_by(0, [&] { tap_sell(); });
  EXPECT_TRUE(sent.empty());
  // The button does not even close the list, so the player can go on adding items.
  EXPECT_TRUE(list().enabled);
}

// A row never sells what later took its slot: when another item lies there
// the row goes, and the newcomer is not locked.
TEST_F(SellList, ARowWhoseItemWasReplacedIsDropped) {
  drop(0);
  drop(1);
  drop(2);
  // The new sword equals the old one in slot and definition, so the row must know the very item it
  // was made for.
  give_item(1, kSword);
  // Nothing is clicked; running one frame is enough for the list to notice the exchange.
  hover(0, 0);
  EXPECT_EQ(listed_slots()[0], 0);
  EXPECT_EQ(listed_slots()[1], 2);
  EXPECT_EQ(list().filled_rows(), 2);
  EXPECT_FALSE(rules().is_slot_locked(1));
  // An item gone without a replacement keeps its row, as the server decides.
  player().inventory[2].reset();
  // Slot 2 is now empty, which is not the same as holding another item: the row stays through this
  // frame.
  hover(0, 0);
  EXPECT_EQ(list().filled_rows(), 2);
}

}  // namespace
