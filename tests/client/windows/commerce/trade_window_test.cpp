// The trade window in the running game: offers, Ready and Cancel as a player
// gives them and the bytes they send, the server's notices, the room rule and
// the closing rules.
#include <gtest/gtest.h>

#include <functional>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_confirm_exchange.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "tests/client/windows/commerce/trade_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Each test drives the running game through the shared base: it acts as a player or feeds a server
// notice, then looks at the window state, the messages sent, the log, the sounds and the drawn
// texts.
class TradeWindow : public qm::test::TradeWindowFixture {
 protected:
  // The cast result is dereferenced unchecked, so the game must have registered a window of
  // exactly this type under that id.
  DialogBox_ConfirmExchange& prompt() {
    return *dynamic_cast<DialogBox_ConfirmExchange*>(dialogs().get_dialog(DialogBox_ConfirmExchange::kId));
  }
};

// The 27-byte common command of the trade, from the player's tile.
void expect_command(const Bytes& m, std::uint16_t command, std::uint32_t value1, std::uint32_t value2) {
  // The size is asserted first because the reads below use fixed offsets. A failed ASSERT leaves
  // only this helper, and the calling test runs on.
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
  EXPECT_EQ(u16_at(m, 4), command);
  EXPECT_EQ(u16_at(m, 6), 41u);
  EXPECT_EQ(u16_at(m, 8), 42u);
  // This single byte sits between the 16-bit tile and the 32-bit values, which is why those start
  // at the odd offsets 11, 15 and 19.
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), value1);
  EXPECT_EQ(u32_at(m, 15), value2);
  EXPECT_EQ(u32_at(m, 19), 0u);
}

TEST_F(TradeWindow, OpensCentredAndClosesTheWindowsThatWouldInterfere) {
  // Both windows are opened first, so that finding them closed afterwards is the work of the
  // trade's opening.
  dialogs().enable_dialog(23, 0, 0, 0, nullptr);
  dialogs().enable_dialog(26, 0, 0, 0, nullptr);
  open_trade();
  // The window is 560 wide, and 120 + 560 + 120 = 800, so x 120 centres it across 800 pixels.
  EXPECT_EQ(trade().x, 120);
  EXPECT_EQ(trade().y, 100);
  EXPECT_EQ(trade().mode(), 1);
  EXPECT_FALSE(window_open(23));
  EXPECT_FALSE(window_open(26));
  EXPECT_TRUE(dialogs().any_modal_open());
}

TEST_F(TradeWindow, AnItemDraggedFromTheBagIsOfferedAndLocked) {
  carry(7, kSword, 20, 20);
  open_trade();
  const std::vector<Bytes> sent = sent_by(1, [&] { drag(item_x(*player().inventory[7]),
                                                          item_y(*player().inventory[7]), own_slot_x(), own_slot_y(0)); });
  const auto offers = commands(sent, 2591);
  ASSERT_EQ(offers.size(), 1u);
  expect_command(offers[0], 2591, 7, 1);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(7));
  // A slot has two separate states: inventory_slot reserves it for a bag item as soon as the offer
  // goes out, while empty() turns false only when an item is placed in it.
  EXPECT_EQ(trade().slots[0].inventory_slot, 7);
  EXPECT_TRUE(trade().slots[0].empty()) << "shown only once the server places it";
}

// Each case spoils one condition of an offer that would otherwise go through, and no 2591 may
// leave. Only the slot locked elsewhere is explained to the player; the other refusals are silent.
TEST_F(TradeWindow, OffersAreRefusedUnlessThePlayerMayOfferThatSlot) {
  struct Case {
    const char* name;
    int slot;
    std::function<void()> setup;
    bool posts_in_use;
  } const cases[] = {
      {"negative action state", 7, [this] { player().action = 0x80; }, false},
      {"after Ready", 7, [this] { trade().own_ready = true; }, false},
      {"four own slots reserved",
       7,
       [this] {
         // Slots 0 to 3 are the player's side. They are reserved for bag slots 30 to 33 and not
         // for 7, so the refusal comes from the lack of a free slot and not from offering the same
         // item twice.
         for (int i = 0; i < 4; ++i) trade().slots[static_cast<std::size_t>(i)].inventory_slot = 30 + i;
       },
       false},
      {"slot outside the bag", 50, [] {}, false},
      {"empty slot", 8, [] {}, false},
      {"in use by another window", 7, [] { InventoryManager::instance().lock_slot(7); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    carry(7, kSword, 20, 20);
    open_trade();
    // The setup runs after the trade is open because some cases write to the open window's own
    // state.
    c.setup();
    EventMessageLog::instance().clear();
    const std::vector<Bytes> sent = sent_by(0, [&] { drop_at(c.slot, own_slot_x(), own_slot_y(0)); });
    EXPECT_TRUE(commands(sent, 2591).empty());
    EXPECT_EQ(posted("This item is currently in use."), c.posts_in_use);
    // The cases share one game, so each must be undone. An action left at 0x80 or a lock left on
    // slot 7 would refuse the next offer for the wrong reason.
    dialogs().disable_dialog(kTrade);
    InventoryManager::instance().reset();
    player().action = 0;
  }
}

// A stack takes two steps: the drop reserves a trade slot and opens the amount prompt without
// sending anything, and confirming the prompt sends the offer with the typed count.
TEST_F(TradeWindow, AStackAsksHowManyAndTheConfirmedAmountIsOffered) {
  carry(4, kArrows, 20, 20, 2);
  open_trade();
  std::vector<Bytes> sent = sent_by(0, [&] { drop_at(4, own_slot_x(), own_slot_y(1)); });
  EXPECT_TRUE(commands(sent, 2591).empty());
  ASSERT_TRUE(window_open(DialogBox_ItemDropAmount::kId));
  auto& prompt = *dynamic_cast<DialogBox_ItemDropAmount*>(dialogs().get_dialog(DialogBox_ItemDropAmount::kId));
  EXPECT_EQ(prompt.target_type, 1000);
  EXPECT_EQ(prompt.target_id, 4);
  // The prompt's target is one more on each axis than the tile 41, 42 that expect_command checks,
  // giving 42, 43.
  EXPECT_EQ(prompt.target_x, 42);
  EXPECT_EQ(prompt.target_y, 43);
  EXPECT_EQ(prompt.slot, 4);
  // The drop was over the second own slot, yet slot 0 is reserved: the first free slot counts, not
  // the one under the mouse.
  EXPECT_EQ(trade().slots[0].inventory_slot, 4) << "the first free own slot is kept for the stack";

  // The amount is read from the game's text input, so it has to be filled before the confirmation.
  game.input_text() = "2";
  sent = sent_by(1, [&] { on_game->confirm_item_amount(); });
  const auto offers = commands(sent, 2591);
  ASSERT_EQ(offers.size(), 1u);
  expect_command(offers[0], 2591, 4, 2);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(4));
  EXPECT_FALSE(window_open(DialogBox_ItemDropAmount::kId));
  EXPECT_EQ(trade().slots[0].inventory_slot, 4);
  // The confirmed offer reuses the reservation made at the drop. A second reservation here would
  // use up two of the four own slots for one item.
  EXPECT_EQ(trade().slots[1].inventory_slot, -1);
}

TEST_F(TradeWindow, AnAmountPromptClosedWithoutConfirmingGivesTheSlotBack) {
  carry(4, kArrows, 20, 20, 2);
  open_trade();
  drop_at(4, own_slot_x(), own_slot_y(0));
  ASSERT_EQ(trade().slots[0].inventory_slot, 4);
  // The prompt is closed directly, with no button pressed, so the release has to come from the
  // closing itself. Reservations left behind by four abandoned prompts would fill the player's
  // side and block further offers.
  dialogs().disable_dialog(DialogBox_ItemDropAmount::kId);
  EXPECT_TRUE(trade().slots[0].free());
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(4));
}

TEST_F(TradeWindow, ReadyNeedsAnItemAndIsSentOnceWithTheFirstOwnCount) {
  open_trade();
  std::vector<Bytes> sent = sent_by(0, [&] { tap_ready(); });
  EXPECT_TRUE(commands(sent, 2592).empty()) << "nothing on either side";
  EXPECT_FALSE(trade().own_ready);

  // An index of 1000 or more means the player's own side, so 1003 puts six arrows in the first own
  // slot. The other side stays empty, which lets Ready go out without a question.
  placed(1003, kArrows, 6);
  AudioManager::instance().clear_sound_requests();
  // The second tap falls on a trade that is already ready and must add neither a message nor a
  // sound.
  sent = sent_by(1, [&] {
    tap_ready();
    tap_ready();
  });
  const auto ready = commands(sent, 2592);
  ASSERT_EQ(ready.size(), 1u);
  // The second value is the count in the first own slot, here the 6 arrows placed above.
  expect_command(ready[0], 2592, 0, 6);
  EXPECT_EQ(trade().mode(), 2);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  frame();
  EXPECT_NE(texts.last("READY [OK]"), nullptr) << "buttons write their labels upper-cased";
}

TEST_F(TradeWindow, WithBothSidesOfferingReadyAsksFirstAndYesReadiesTheTrade) {
  open_trade();
  placed(1003, kArrows, 6);
  // Index 5 is below 1000 and lands on the partner's side. With items on both sides, Ready opens
  // the question instead of sending.
  placed(5, kSword);
  std::vector<Bytes> sent = sent_by(0, [&] { tap_ready(); });
  EXPECT_TRUE(commands(sent, 2592).empty()) << "the question comes first";
  ASSERT_TRUE(window_open(DialogBox_ConfirmExchange::kId));
  EXPECT_FALSE(trade().own_ready);
  frame();
  EXPECT_NE(texts.last("Do you really want to exchange?"), nullptr);

  AudioManager::instance().clear_sound_requests();
  sent = sent_by(1, [&] {
    frame();
    // The Yes button starts 30 right and 55 down from the prompt's corner, and the extra 10 puts
    // the tap inside it. No starts at 170 in the same row.
    tap(prompt().x + 30 + 10, prompt().y + 55 + 10);
  });
  const auto ready = commands(sent, 2592);
  ASSERT_EQ(ready.size(), 1u);
  expect_command(ready[0], 2592, 0, 6);
  EXPECT_TRUE(trade().own_ready);
  EXPECT_EQ(trade().mode(), 2);
  // Yes does not close the prompt. It moves to its waiting stage and stays until a server notice
  // ends it.
  EXPECT_EQ(prompt().stage, DialogBox_ConfirmExchange::kWaiting);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  frame();
  EXPECT_NE(texts.last("Waiting for response..."), nullptr);
  EXPECT_NE(texts.last("READY [OK]"), nullptr);

  notice(2913);
  EXPECT_FALSE(window_open(DialogBox_ConfirmExchange::kId)) << "the server's outcome ends the question";
}

TEST_F(TradeWindow, NoOnTheQuestionCancelsTheTradeOnce) {
  open_trade();
  placed(1003, kArrows, 6);
  placed(5, kSword);
  tap_ready();
  ASSERT_TRUE(window_open(DialogBox_ConfirmExchange::kId));
  const std::vector<Bytes> sent = sent_by(1, [&] {
    frame();
    tap(prompt().x + 170 + 10, prompt().y + 55 + 10);
  });
  // One tap takes down both the question and the trade, but the server must hear of a single
  // cancel.
  EXPECT_EQ(commands(sent, 2593).size(), 1u);
  EXPECT_TRUE(commands(sent, 2592).empty());
  EXPECT_FALSE(window_open(DialogBox_ConfirmExchange::kId));
  EXPECT_FALSE(window_open(kTrade));
}

TEST_F(TradeWindow, ClosingTheTradeTakesTheQuestionWithIt) {
  open_trade();
  placed(1003, kArrows, 6);
  placed(5, kSword);
  tap_ready();
  ASSERT_TRUE(window_open(DialogBox_ConfirmExchange::kId));
  // Here the trade is closed from its own button while the question is still open. A question left
  // behind would ask about a trade that is gone.
  tap_cancel();
  EXPECT_FALSE(window_open(kTrade));
  EXPECT_FALSE(window_open(DialogBox_ConfirmExchange::kId));
}

TEST_F(TradeWindow, CancelClosesTheTradeAndTheMapAndCancelsOnce) {
  // The Cancel button and the title bar's close button must have the same effect, so both go
  // through the same checks.
  for (const bool close_button : {false, true}) {
    SCOPED_TRACE(close_button);
    open_trade();
    dialogs().enable_dialog(22, 0, 0, 0, nullptr);
    // Window 22 was opened after the trade, so the trade is brought forward again to receive the
    // tap.
    dialogs().bring_to_front(kTrade);
    AudioManager::instance().clear_sound_requests();
    const std::vector<Bytes> sent = sent_by(1, [&] {
      if (close_button) {
        frame();
        // The rectangle is relative to the window. wx and wy turn its centre into a screen
        // position.
        const auto close = window_close_button_rect(560, 34);
        tap(wx(close.x + close.width / 2), wy(close.y + close.height / 2));
      } else {
        tap_cancel();
      }
    });
    const auto cancels = commands(sent, 2593);
    ASSERT_EQ(cancels.size(), 1u);
    expect_command(cancels[0], 2593, 0, 0);
    EXPECT_FALSE(window_open(kTrade));
    EXPECT_FALSE(window_open(22));
    EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
  }
}

TEST_F(TradeWindow, ARightClickKeepsAnUnreadyTradeAndAfterReadyCancelsIt) {
  open_trade();
  placed(1003, kArrows, 6);
  frame();
  const int mx = wx(300);
  const int my = wy(200);
  auto right_click = [&] {
    now += 1000;
    right_press_and_release(mx, my);
  };
  std::vector<Bytes> sent = sent_by(0, right_click);
  EXPECT_TRUE(window_open(kTrade)) << "mode 1 keeps the window";
  EXPECT_TRUE(commands(sent, 2593).empty());

  // Only one side has an item, so this tap readies the trade at once and moves it from mode 1 to
  // mode 2, where a right click closes it.
  tap_ready();
  sent = sent_by(1, right_click);
  EXPECT_FALSE(window_open(kTrade));
  EXPECT_EQ(commands(sent, 2593).size(), 1u) << "the server's trade must not stay open over unlocked items";
}

// The index tells the side. From 1000 up it is the player's bag slot plus 1000, so 1003 is slot 3
// and fills trade slot 0. Smaller indexes, -1 included, go to the partner's side from trade slot
// 4. An own index past the 50 bag slots, such as 1060, still shows its item but reserves and locks
// nothing.
TEST_F(TradeWindow, TheOpeningNoticePlacesItsItemByIndex) {
  struct Case {
    const char* name;
    int index;
    int item_id;
    int filled;  // -1 none
    int locked;  // -1 none
    // The name is expected here only for the opening without an item. With an item, the name in
    // the message becomes that slot's owner and partner_name stays blank.
    const char* partner;
  } const cases[] = {
      {"own item from the bag", 1003, kSword, 0, 3, ""},
      {"own item past the bag", 1060, kSword, 0, -1, ""},
      {"partner's item", 2, kSword, 4, -1, ""},
      {"partner's name only", -1, 0, -1, -1, "Mira"},
      {"index -1 with an item", -1, kSword, 4, -1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    trade().slots[5].state = 0;  // a leftover from nowhere is cleared
    notice(placement(2910, c.index, c.item_id, "Mira", 3));
    ASSERT_TRUE(window_open(kTrade));
    EXPECT_EQ(trade().mode(), 1);
    for (int i = 0; i < 8; ++i) {
      // Exactly the expected slot is filled. With -1 no index matches, so all eight must be empty.
      EXPECT_EQ(trade().slots[static_cast<std::size_t>(i)].empty(), i != c.filled) << i;
    }
    if (c.filled >= 0) {
      const TradeSlot& s = trade().slots[static_cast<std::size_t>(c.filled)];
      EXPECT_EQ(s.item_id, c.item_id);
      EXPECT_EQ(s.count, 3);
      EXPECT_EQ(s.colour, 6);
      EXPECT_EQ(s.durability, 30);
      EXPECT_EQ(s.max_durability, 40);
      EXPECT_EQ(s.name, "Sword");
      EXPECT_EQ(s.owner, "Mira");
      EXPECT_EQ(trade().slot_arrived_ms[static_cast<std::size_t>(c.filled)], game.now_ms);
    }
    // The locked bag slot is also the reservation of the first own slot, and -1 stands for no
    // reservation.
    EXPECT_EQ(trade().slots[0].inventory_slot, c.locked);
    if (c.locked >= 0) {
      EXPECT_TRUE(InventoryManager::instance().is_slot_locked(c.locked));
    }
    EXPECT_EQ(trade().partner_name, c.partner);
    dialogs().disable_dialog(kTrade);
    InventoryManager::instance().reset();
  }
}

TEST_F(TradeWindow, ThePartnersLookIsTakenUnlessTheItemIsThePlayersOwn) {
  qm::test::MessageBuilder own = placement(2910, 1003, kSword, "Hero", 1, 5);
  // The look starts at byte 84 of the message, with its first display id 30 bytes further on.
  own.u8(84, 7).i16(84 + 30, 12);
  notice(own);
  EXPECT_FALSE(trade().partner_look_known) << "the player's own look is not the partner's";

  qm::test::MessageBuilder theirs = placement(2911, 1, kSword, "Mira", 1, 5);
  // The last id is read at +58, which is 28 bytes after the first at +30, or seven steps of 4 for
  // index 7.
  theirs.u8(84, 7).u8(84 + 1, 9).i16(84 + 30, 12).i16(84 + 58, 44);
  notice(theirs);
  EXPECT_TRUE(trade().partner_look_known);
  EXPECT_EQ(trade().partner_body, 5);
  EXPECT_EQ(trade().partner_look.layer_b_frame, 7);
  EXPECT_EQ(trade().partner_look.layer_a_colour, 9);
  EXPECT_EQ(trade().partner_look.display_ids[0], 12);
  EXPECT_EQ(trade().partner_look.display_ids[7], 44);
  EXPECT_EQ(trade().partner_name, "Mira");

  dialogs().disable_dialog(kTrade);
  // This opening carries the name "Hero", like the refused one above, but no item. The body going
  // from 5 to 2 shows that the look was taken from this message and not left over.
  qm::test::MessageBuilder name_only = placement(2910, -1, 0, "Hero", 1, 2);
  notice(name_only);
  EXPECT_TRUE(trade().partner_look_known) << "a name-only opening is not compared with the player's";
  EXPECT_EQ(trade().partner_body, 2);
}

TEST_F(TradeWindow, PlacementsFillTheFirstEmptySlotOfTheirSideAndAFullSideIgnoresMore) {
  open_trade();
  // All four placements carry index 3 and still fill slots 4 to 7 in order: the index picks the
  // side, and arrival order picks the slot.
  for (int i = 0; i < 4; ++i) placed(3, 100 + i);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trade().slots[static_cast<std::size_t>(4 + i)].item_id, 100 + i);
  placed(3, 555);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trade().slots[static_cast<std::size_t>(4 + i)].item_id, 100 + i);
  trade().slots[1].inventory_slot = 9;  // reserved, nothing placed yet
  // Slot 1 is reserved but holds no item, so it still counts as empty and takes the second
  // placement.
  placed(1020, 556);
  placed(1021, 557);
  EXPECT_EQ(trade().slots[0].item_id, 556);
  EXPECT_EQ(trade().slots[1].item_id, 557) << "a reserved slot takes the server's placement";
  // Index 1020 is bag slot 20. It stays unlocked, unlike slot 3 in the opening notice.
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(20)) << "placements lock nothing";
}

TEST_F(TradeWindow, TheServersCancelUnlocksShakesAndClosesAfter220Ms) {
  carry(7, kSword, 20, 20);
  open_trade();
  drop_at(7, own_slot_x(), own_slot_y(0));
  ASSERT_TRUE(InventoryManager::instance().is_slot_locked(7));
  EventMessageLog::instance().clear();
  AudioManager::instance().clear_sound_requests();
  // The whole countdown runs inside the capture, because a window that closes itself must not send
  // the cancel that a player's closing sends.
  const std::vector<Bytes> sent = sent_by(0, [&] {
    notice(2912);
    game.now_ms += 219;
    dialogs().update_all();
    EXPECT_TRUE(window_open(kTrade));
    // At 219 ms the window is still open and at exactly 220 it closes, so the limit is inclusive.
    game.now_ms += 1;
    dialogs().update_all();
  });
  EXPECT_FALSE(window_open(kTrade));
  EXPECT_TRUE(commands(sent, 2593).empty()) << "the server ended it";
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(7));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 24}}));
  EXPECT_TRUE(posted("Item exchange has been cancelled!"));
  EXPECT_TRUE(posted("Maybe the other side has cancelled the exchange."));
}

TEST_F(TradeWindow, TheServersCompletionFlashesAndClosesAfter320Ms) {
  open_trade();
  placed(1003, kSword);
  const std::vector<Bytes> sent = sent_by(0, [&] {
    notice(2913);
    game.now_ms += 319;
    dialogs().update_all();
    EXPECT_TRUE(window_open(kTrade));
    // Completion uses the same pattern with a longer limit: open at 319 ms, closed at 320.
    game.now_ms += 1;
    dialogs().update_all();
  });
  EXPECT_FALSE(window_open(kTrade));
  EXPECT_TRUE(commands(sent, 2593).empty());
  EXPECT_TRUE(posted("Item exchanged!"));
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 23}}));
}

TEST_F(TradeWindow, RoomCountsStacksAlreadyHeldAndWarnsForTheSideThatLacksIt) {
  open_trade();
  carry(0, kArrows, 20, 20, 5);
  placed(3, kArrows, 10);
  placed(3, kSword);
  // Of the partner's two items only the sword needs a slot. The player's five arrows take one of
  // 50 slots, which leaves 49 free.
  EXPECT_EQ(trade().needed_slots(), 1) << "the arrows join the stack already carried";
  EXPECT_EQ(trade().own_free_slots(), 49);

  // The four swords on the player's side need four slots at the partner, and the notice reports
  // three free there. That shows as 50 - 3 = 47 used.
  for (int i = 0; i < 4; ++i) placed(1000 + i, kSword);
  notice(qm::test::MessageBuilder(qm::test::kNotifyId, 3183).i16(6, 3));
  ASSERT_TRUE(trade().partner_lacks_room());
  frame();
  ASSERT_NE(texts.last("Partner inventory full!"), nullptr);
  ASSERT_NE(texts.last("Slots: 47 / 50"), nullptr);
  EXPECT_TRUE(same(texts.last("Slots: 47 / 50")->colour, {220, 70, 70, 255})) << "the partner lacks room";
  EXPECT_TRUE(same(texts.last("Slots: 1 / 50")->colour, {220, 220, 230, 255}));

  // Slots 1 to 49 are filled beside the arrows in slot 0, so the one slot needed is missing. Both
  // sides now lack room, and only the player's own warning is drawn.
  for (int s = 1; s < 50; ++s) carry(s, kSword, 20, 20);
  frame();
  EXPECT_NE(texts.last("Not enough inventory space!"), nullptr) << "the player's own lack comes first";
  EXPECT_EQ(texts.last("Partner inventory full!"), nullptr);
}

TEST_F(TradeWindow, ThePartnersNameFallsBackToAnOwnerAndThenDots) {
  // The opening has neither name nor item, so the title has nothing but dots to show, and the
  // partner's slot counts are unknown until a notice brings them.
  notice(placement(2910, -1, 0, ""));
  frame();
  EXPECT_NE(texts.last("..."), nullptr);
  EXPECT_NE(texts.last("Slots: ? / ?"), nullptr);
  // The sword's owner is the only source of the name now, and it replaces the dots.
  placed(2, kSword);
  frame();
  EXPECT_NE(texts.last("Mira"), nullptr);
}

TEST_F(TradeWindow, ShortAndMalformedPlacementsReadOnlyTheirOwnBytes) {
  // Every length of a full opening with an item, then of a placement: what is
  // missing reads as zero and the window never takes more than it was sent.
  qm::test::MessageBuilder full = placement(2910, 2, kSword, "Mira", 4, 3);
  full.i16(84 + 30, 12).u16(152, 7).u8(158, 2).i16(163, 5);
  const std::vector<std::uint8_t> bytes(full.data(), full.data() + full.size());
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    dialogs().disable_dialog(kTrade);
    // Each cut is copied into a vector of its own length, so a read past the message also leaves
    // its buffer and a memory checker can catch it.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    game.on_game_message(cut.size(), cut.data());
    // The id and the command take 4 + 2 bytes; a shorter message names no command, so there is
    // nothing to expect from it.
    if (length < 6) continue;
    EXPECT_TRUE(window_open(kTrade));
    if (length < 83) {
      EXPECT_FALSE(trade().partner_look_known);
    } else if (length < 84 + 32) {
      EXPECT_EQ(trade().partner_look.display_ids[0], -1) << "a look cut short keeps its empty ids";
    }
  }
  // The last pass of the loop sent the full message, and its window is still open for these
  // checks.
  EXPECT_EQ(trade().slots[4].attributes.gem_ids[0], 7);
  EXPECT_EQ(trade().slots[4].attributes.word6, 5);

  // An owner name that fills its field without an end.
  qm::test::MessageBuilder unterminated = placement(2911, 2, kSword, "");
  // The owner field is the 11 bytes from 64 to 74. The B at 75 belongs to what follows and must
  // not appear in the name.
  for (int i = 0; i < 11; ++i) unterminated.u8(64 + i, 'A');
  unterminated.u8(75, 'B');
  notice(unterminated);
  // Slot 4 still holds the item of the last full opening, so this one lands in slot 5.
  EXPECT_EQ(trade().slots[5].owner, "AAAAAAAAAAA");
}

}  // namespace
