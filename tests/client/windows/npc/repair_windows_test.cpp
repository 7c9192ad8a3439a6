// The two repair windows in the running game screen, fed by the server's
// notifications through the game's dispatcher: the repair-all list with its
// locks and scrolling, and the one-item window from drop to REPAIR.
#include <gtest/gtest.h>

#include <string>

#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_repair_all.h"
#include "client/windows/npc/dialog_box_repair_one.h"
#include "client/world/commands/mouse_cursor.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;
using qm::test::u32_at;

// Item definition numbers. Bag slots are separate and come first in give_item(slot, definition).
constexpr int kSword = 10;
constexpr int kRing = 11;

class RepairWindows : public qm::test::NpcWindowFixture {
 protected:
  // The sword has an equip position and can be repaired; the ring is left without one and serves
  // as the item that is refused. The limit of 1200 comes back in the durability line of the
  // one-item window.
  RepairWindows() {
    CItem& sword = define_item(kSword, "Long Sword");
    sword.equip_position = 8;
    sword.max_durability = 1200;
    define_item(kRing, "Plain Ring");
  }
  InventoryManager& rules() { return InventoryManager::instance(); }
  DialogBox_RepairAll& all() { return window<DialogBox_RepairAll>(DialogBox_RepairAll::kId); }
  DialogBox_RepairOne& one() { return window<DialogBox_RepairOne>(DialogBox_RepairOne::kId); }
  // Hands the message straight to the dispatcher in the same call, so its effects can be checked
  // on the next line without waiting for the server.
  void notify(const MessageBuilder& m) { game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  // The repair list of `count` entries, slot i costing 10 × (i + 1).
  void repair_list(int count) {
    // The count stands at byte 6 and entries of five bytes follow from byte 8: one byte of slot,
    // four of cost. Slot 2 lies at 18 with its cost of 30 at 19, and a list of four is 8 + 20 = 28
    // bytes long.
    MessageBuilder m(qm::test::kNotifyId, 3857);
    m.i16(6, static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i) m.u8(8 + 5 * i, static_cast<std::uint8_t>(i)).i32(9 + 5 * i, 10 * (i + 1));
    m.length(8 + 5 * static_cast<std::size_t>(count));
    notify(m);
  }
  // The slot goes at byte 6 and the price at byte 14, with a zero between them. The window
  // compares the slot with the one it holds.
  void cost(int slot, std::int32_t value) {
    MessageBuilder m(qm::test::kNotifyId, 2863);
    m.i32(6, slot).i32(10, 0).i32(14, value);
    notify(m);
  }
  // Feeds no pointer position, so the list has to take the wheel without the pointer being moved
  // over it.
  void wheel(int delta) {
    input()->begin_frame();
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
  // The cursor must already carry the slot, with its press state set, when the frame runs: the
  // drop is taken from a frame in which the left button is up over the window.
  void drop_on_one(int slot) {
    mouse_cursor::select(2, slot, 0, 0);
    mouse_cursor::set_press_state(3);
    hand(one().x + 130, one().y + 80, false);
  }
  // The window's corner is read at the moment of the tap, so the offsets hold wherever the window
  // stands.
  void at_all(int dx, int dy) { tap(all().x + dx, all().y + dy); }
  void at_one(int dx, int dy) { tap(one().x + dx, one().y + dy); }
};

TEST_F(RepairWindows, AListOfFifteenScrollsByOneRow) {
  // Definition 20 + s lies in slot s, so the number in a piece's name is also its slot and its row
  // in the list.
  for (int s = 0; s < 15; ++s) define_item(20 + s, "Piece " + std::to_string(s)).equip_position = 2;
  for (int s = 0; s < 15; ++s) give_item(s, 20 + s);
  repair_list(15);
  ASSERT_TRUE(all().enabled);
  EXPECT_EQ(game.repair_count, 15);
  // The costs run from 10 to 150: 10 × (1 + 2 + ... + 15) = 10 × 120 = 1200.
  EXPECT_EQ(game.repair_total, 1200);
  // 14 of 15 rows are visible, and 252 × 14 / 15 = 235.2, of which the whole part is kept.
  EXPECT_EQ(all().thumb_height(), 235);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Piece 13"), nullptr);
  EXPECT_EQ(texts.last("Piece 14"), nullptr) << "fourteen rows are shown";
  // The last visible row is slot 13, which costs 10 × 14.
  EXPECT_NE(texts.last("140 gold"), nullptr);
  EXPECT_NE(texts.last("Total Cost: 1200 gold"), nullptr);

  wheel(-120 * 3);
  EXPECT_EQ(all().scroll, 1) << "held at count - 14";
  EXPECT_EQ(all().thumb_offset(), 252 - 235);
  // last() would otherwise still find "Piece 0" from the frame drawn before scrolling.
  texts.clear();
  hover(0, 0);
  EXPECT_EQ(texts.last("Piece 0"), nullptr);
  EXPECT_NE(texts.last("Piece 14"), nullptr);
  wheel(120);
  EXPECT_EQ(all().scroll, 0);

  // 21 is the NPC talk window; opened last, it lies above the repair list.
  dialogs().enable_dialog(21, 0, 0, 0, nullptr);
  wheel(-120);
  EXPECT_EQ(all().scroll, 0) << "only the top-most list takes the wheel";
}

TEST_F(RepairWindows, TheListedSlotsAreLockedWhileTheListIsOpen) {
  for (int s = 0; s < 4; ++s) give_item(s, kSword);
  // Must come before the list arrives, so that the window finds the slot taken and does not count
  // the lock as its own.
  rules().lock_slot(2);  // held by another window already
  repair_list(4);
  for (int s : {0, 1, 3}) EXPECT_TRUE(rules().is_slot_locked(s)) << s;
  // The slot is locked in either case, so the lock alone proves nothing; `held` tells whether this
  // window placed it and may release it.
  EXPECT_EQ(all().held[2], 0);
  // A new list while open lets go of the old locks first.
  repair_list(1);
  // Slot 0 is in both lists and is locked anew, while slots 1 and 3 are only in the old one and
  // come free.
  EXPECT_TRUE(rules().is_slot_locked(0));
  EXPECT_FALSE(rules().is_slot_locked(1));
  EXPECT_FALSE(rules().is_slot_locked(3));
  at_all(168 + 45, 344 + 12);  // Cancel
  EXPECT_FALSE(all().enabled);
  EXPECT_FALSE(rules().is_slot_locked(0));
  EXPECT_TRUE(rules().is_slot_locked(2)) << "not this window's lock";
}

TEST_F(RepairWindows, RepairSendsOneCommandAndCloses) {
  give_item(0, kSword);
  repair_list(1);
  // Sound requests from setting up are dropped, so the check at the end covers the click alone.
  AudioManager::instance().clear_sound_requests();
  const auto sent = sent_by(1, [&] { at_all(62 + 45, 344 + 12); });
  const auto repairs = commands(sent, 3859);
  ASSERT_EQ(repairs.size(), 1u);
  ASSERT_EQ(repairs[0].size(), 27u);
  EXPECT_EQ(u16_at(repairs[0], 6), 120);
  EXPECT_EQ(u16_at(repairs[0], 8), 130);
  // Joined with OR, the three fields give 0 only if all of them are 0.
  EXPECT_EQ(u32_at(repairs[0], 11) | u32_at(repairs[0], 15) | u32_at(repairs[0], 19), 0u);
  EXPECT_FALSE(all().enabled);
  EXPECT_FALSE(rules().is_slot_locked(0));
  EXPECT_TRUE(sounds().empty());
}

TEST_F(RepairWindows, AnEmptyListHasOnlyItsCancel) {
  repair_list(0);
  ASSERT_TRUE(all().enabled);
  hover(0, 0);
  EXPECT_NE(texts.last("There are no items to repair."), nullptr);
  // This is inside the place where REPAIR stands when there are entries. The window must stay open
  // too, so the point may not belong to Cancel either.
  EXPECT_TRUE(sent_by(0, [&] { at_all(62 + 10, 344 + 12); }).empty()) << "no REPAIR without entries";
  EXPECT_TRUE(all().enabled);
  // With no REPAIR beside it, Cancel stands at 115 instead of 168.
  at_all(115 + 45, 344 + 12);
  EXPECT_FALSE(all().enabled);
}

TEST_F(RepairWindows, TheOneItemWindowRefusesWhatItCannotPrice) {
  give_item(1, kRing);
  give_item(2, kSword);
  rules().lock_slot(2);
  dialogs().enable_dialog(DialogBox_RepairOne::kId, 5, 0, 0, nullptr);
  // Only the locked item is answered with a line in the event log; the other three are refused
  // without a word. Slot 9 was never filled and 50 lies beyond the bag.
  const struct {
    const char* what;
    int slot;
    const char* line;
  } cases[] = {
      {"not equipment", 1, nullptr},
      {"an empty slot", 9, nullptr},
      {"out of the bag", 50, nullptr},
      {"in use elsewhere", 2, "This item is currently in use."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EventMessageLog::instance().clear();
    // Called directly, without a drag, so the refusal is the window's own and the log holds
    // nothing from the cursor.
    EXPECT_FALSE(one().offer_item(c.slot));
    EXPECT_EQ(one().slot, -1);
    EXPECT_EQ(event_lines(), c.line != nullptr ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

TEST_F(RepairWindows, ADroppedItemIsPricedThenRepaired) {
  give_item(3, kSword);
  give_item(4, kSword);
  // The 7 is the opener's value, looked for again at the end of the price query.
  dialogs().enable_dialog(DialogBox_RepairOne::kId, 0, 7, 0, nullptr);
  auto sent = sent_by(1, [&] { drop_on_one(3); });
  auto queries = commands(sent, 2580);
  ASSERT_EQ(queries.size(), 1u);
  const Bytes& q = queries[0];
  ASSERT_EQ(q.size(), 69u);
  EXPECT_EQ(u32_at(q, 11), 3u);
  EXPECT_EQ(u32_at(q, 15), 24u);
  EXPECT_EQ(u32_at(q, 19), 0u);
  // The name starts at byte 23 and is read up to its terminating zero; the field runs to byte 65,
  // where the opener's value begins.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(q.data() + 23)), "Long Sword");
  EXPECT_EQ(u32_at(q, 65), 7u) << "the opener's value goes back";
  EXPECT_TRUE(rules().is_slot_locked(3));

  EXPECT_TRUE(sent_by(0, [&] { drop_on_one(4); }).empty()) << "a second item is refused silently";
  EXPECT_EQ(one().slot, 3);
  EXPECT_FALSE(rules().is_slot_locked(4));

  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Calculating cost..."), nullptr);
  // Slot 4 was refused and is not held, so this price must not be taken for the item in slot 3.
  cost(4, 99);
  EXPECT_FALSE(one().cost_known) << "a cost for another slot changes nothing";
  EXPECT_FALSE(window_open(23));
  cost(3, 1234);
  EXPECT_EQ(one().cost, 1234);
  texts.clear();
  hover(0, 0);
  EXPECT_NE(texts.last("Cost: 1234 Gold"), nullptr);
  EXPECT_NE(texts.last("Durability: 5 / 1200"), nullptr);
  EXPECT_EQ(texts.last("Calculating cost..."), nullptr);

  sent = sent_by(1, [&] { at_one(32 + 45, 204 + 12); });
  const auto repairs = commands(sent, 2582);
  ASSERT_EQ(repairs.size(), 1u);
  const Bytes& r = repairs[0];
  ASSERT_EQ(r.size(), 69u);
  EXPECT_EQ(u32_at(r, 11), 3u);
  // The repair command has the length of the query and the same places for slot and name, but the
  // opener's value is not repeated in it.
  EXPECT_EQ(u32_at(r, 15) | u32_at(r, 19) | u32_at(r, 65), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.data() + 23)), "Long Sword");
  EXPECT_TRUE(one().enabled) << "the window stays for the next item";
  EXPECT_EQ(one().slot, -1);
  // The lock goes as soon as the command is sent, without waiting for an answer from the server.
  EXPECT_FALSE(rules().is_slot_locked(3));
}

// REPAIR goes out only for the item that was priced: another item that took
// its slot is never repaired at that price.
TEST_F(RepairWindows, AnItemThatTookThePricedSlotIsNotRepaired) {
  give_item(3, kSword);
  dialogs().enable_dialog(DialogBox_RepairOne::kId, 0, 0, 0, nullptr);
  ASSERT_TRUE(one().offer_item(3));
  cost(3, 50);
  ASSERT_TRUE(one().cost_known);
  // The newcomer has the same slot, definition and name as the priced sword, so comparing any of
  // these would not reveal the change; the item itself has to be recognised.
  give_item(3, kSword);
  const auto sent = sent_by(0, [&] { at_one(32 + 45, 204 + 12); });
  EXPECT_TRUE(commands(sent, 2582).empty());
  // The refused press also clears the window's hold, so the newcomer is left unlocked and can be
  // offered again.
  EXPECT_EQ(one().slot, -1);
  EXPECT_FALSE(rules().is_slot_locked(3));
}

TEST_F(RepairWindows, ClosingReleasesTheHeldItem) {
  give_item(3, kSword);
  dialogs().enable_dialog(DialogBox_RepairOne::kId, 0, 0, 0, nullptr);
  ASSERT_TRUE(one().offer_item(3));
  // No price has been sent, so REPAIR is not shown and Cancel stands alone at 85.
  at_one(85 + 45, 204 + 12);  // the lone Cancel while waiting
  EXPECT_FALSE(one().enabled);
  EXPECT_FALSE(rules().is_slot_locked(3));
}

}  // namespace
