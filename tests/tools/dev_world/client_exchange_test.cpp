// A trade with another demo character on the client: "/dev trade" and the
// offers made by the client's own builders, the server's answers through the
// game's message entry into the real trade window and the bag.
#include <gtest/gtest.h>

#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Places in the demo bag the tests count on: the cape trade changes the contents of these slots,
// so they have to agree with the bag the base fixture deals out.
constexpr int kSwordSlot = 0;
constexpr int kShieldSlot = 1;
constexpr int kPotionSlot = 3;
// Where a received item lands while the lower slots are taken. A trade that empties a lower slot
// puts the item there instead, as the shield's does.
constexpr int kFirstFreeSlot = 14;
// The id of the confirmation dialog that Ready opens.
constexpr int kConfirmExchange = 41;

// Drives a trade from both sides: the tests press the real window's controls, then hand the
// matching command to the service themselves, and the answers come back through the game's message
// entry. Window, client bag and server bag can then be compared.
class ClientExchange : public dw::test_world::ClientWithBag {
 protected:
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  DialogBox_Exchange& trade() { return *dynamic_cast<DialogBox_Exchange*>(dialogs().get_dialog(DialogBox_Exchange::kId)); }
  void deliver(const Bytes& request) {
    for (const Bytes& answer : service->handle(connection, request, 0).messages) {
      game.on_game_message(answer.size(), answer.data());
    }
  }
  // The trade window's own command form: the player's tile, then the values.
  void command(std::uint16_t code, std::int32_t value1, std::int32_t value2) {
    // The first value goes to byte 11 and the second to byte 15. Offering 10 potions from slot 3
    // is code 2591 with 3 and 10.
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), 0);
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    qm::shared::net::put_u32(m.data() + 15, static_cast<std::uint32_t>(value2));
    deliver(m);
  }
  void open_trade() {
    deliver(make_chat_plain(static_cast<std::int16_t>(connection.tile_x), static_cast<std::int16_t>(connection.tile_y),
                            "Alba", "/dev trade"));
  }
  // The window's offer (it locks the slot), then the same request to the server.
  void offer(int slot, std::int32_t amount) {
    // If the window refuses the offer, this leaves the helper before the server hears of it, so
    // the two sides do not drift apart.
    ASSERT_TRUE(trade().offer_amount(slot, amount));
    command(2591, slot, amount);
  }
  // Searches both lists of the shared message log for an exact text. Lines from earlier tests
  // would match too, so a test that uses this clears the log first.
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  void let_close_after(std::uint32_t ms) {
    // The window notices elapsed time in its update, so moving the clock alone would leave it
    // open.
    game.now_ms += ms;
    trade().on_update();
  }
};

TEST_F(ClientExchange, TheTradeOpensWithBramsFigureItemAndRoom) {
  open_trade();
  DialogBox_Exchange& window = trade();
  ASSERT_TRUE(window.enabled);
  EXPECT_EQ(window.mode_byte, 1);
  EXPECT_EQ(window.partner_name, "Bram");
  ASSERT_TRUE(window.partner_look_known);
  EXPECT_EQ(window.partner_body, 1);
  EXPECT_EQ(window.partner_look.display_ids[0], dw::kDemoHelm);
  EXPECT_EQ(window.partner_look.display_ids[7], -1) << "nothing on the back";
  // The two arrays are not indexed alike: place 7 is the back among the display ids but the helm's
  // colour among the colours.
  EXPECT_EQ(window.partner_look.colours[7], 3) << "the helm's colour";
  // Both sides' offers live in one array, the partner's from kPartnerFirst and the player's from
  // kOwnFirst.
  const TradeSlot& cape = window.slots[DialogBox_Exchange::kPartnerFirst];
  EXPECT_EQ(cape.state, 0);
  EXPECT_EQ(cape.item_id, dw::kDemoCape);
  EXPECT_EQ(cape.count, 1);
  EXPECT_EQ(cape.max_durability, 400);
  EXPECT_EQ(cape.owner, "Bram");
  EXPECT_EQ(cape.name, "Traveller's Cape");
  // The client's own clock, which stands at 5000 here; the service was handed 0.
  EXPECT_EQ(window.slot_arrived_ms[DialogBox_Exchange::kPartnerFirst], 5000u);
  EXPECT_TRUE(window.partner_info_known);
  EXPECT_EQ(window.partner_free_slots, 37);
}

TEST_F(ClientExchange, AnOfferAndReadyExchangeThePotionsForBramsCape) {
  EventMessageLog::instance().clear();
  open_trade();
  // Ten of a stack of 30, so the trade has to split it and leave the slot in use.
  offer(kPotionSlot, 10);
  DialogBox_Exchange& window = trade();
  const TradeSlot& own = window.slots[DialogBox_Exchange::kOwnFirst];
  EXPECT_EQ(own.state, 0);
  EXPECT_EQ(own.item_id, dw::kDemoPotion);
  EXPECT_EQ(own.count, 10);
  EXPECT_EQ(own.inventory_slot, kPotionSlot);
  EXPECT_EQ(window.partner_name, "Bram") << "the player's own item leaves the partner as it was";
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(kPotionSlot));

  // Both sides offer: Ready asks the exchange confirmation first, whose Yes
  // readies the window and sends 2592 with the first own count.
  window.click_ready();
  EXPECT_FALSE(window.own_ready);
  ASSERT_TRUE(dialogs().get_dialog(kConfirmExchange)->enabled);
  // Presses what the confirmation's Yes would press; command 2592 then goes to the service by
  // hand. Bram is ready in the same answer, so the exchange completes at once.
  ASSERT_TRUE(window.press_ready());
  command(2592, 0, own.count);
  EXPECT_TRUE(window.partner_ready);
  ASSERT_EQ(window.completed_ms, 5000u);
  EXPECT_FALSE(dialogs().get_dialog(kConfirmExchange)->enabled) << "the completion closes the confirmation";
  EXPECT_TRUE(posted("Item exchanged!"));
  EXPECT_TRUE(posted("You gave 10 Healing Potion to Bram."));

  ASSERT_NE(record.inventory[kPotionSlot], nullptr);
  // 30 - 10 = 20: the stack shrinks in place, so its slot stays taken and the cape has to go to
  // slot 14.
  EXPECT_EQ(record.inventory[kPotionSlot]->count, 20u);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kPotionSlot)) << "the count's notice releases the stack";
  ASSERT_NE(record.inventory[kFirstFreeSlot], nullptr);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->id, dw::kDemoCape);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->durability, 400);
  EXPECT_EQ(record.inventory[kFirstFreeSlot]->max_durability, 400);
  // The server's bag agrees, slot by slot.
  EXPECT_EQ(connection.bag[kPotionSlot].count, 20u);
  EXPECT_EQ(connection.bag[kFirstFreeSlot].id, dw::kDemoCape);
  // The clock moves from 5000 by exactly the closing delay, which is enough: the limit itself
  // counts as elapsed.
  let_close_after(DialogBox_Exchange::kCompleteCloseMs);
  EXPECT_FALSE(window.enabled);
}

TEST_F(ClientExchange, AWholeItemTradedAwayLeavesTheBagAndTheCapeTakesItsSlot) {
  open_trade();
  // The whole item goes, so slot 1 is empty by the time the cape is placed and becomes the lowest
  // free one.
  offer(kShieldSlot, 1);
  ASSERT_TRUE(trade().press_ready());
  command(2592, 0, 1);
  ASSERT_NE(record.inventory[kShieldSlot], nullptr);
  EXPECT_EQ(record.inventory[kShieldSlot]->id, dw::kDemoCape);
  EXPECT_EQ(connection.bag[kShieldSlot].id, dw::kDemoCape);
  // Slot 14 staying empty shows the cape was added once, not in both places.
  EXPECT_EQ(record.inventory[kFirstFreeSlot], nullptr);
}

TEST_F(ClientExchange, CancelClosesTheWindowAndTheServersAnswerFindsItClosed) {
  open_trade();
  offer(kSwordSlot, 1);
  DialogBox_Exchange& window = trade();
  // Cancel closes the window and unlocks the sword before the server is told. The answer to 2593
  // then meets a closed window and must not open it again.
  window.press_cancel();
  EXPECT_FALSE(window.enabled);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kSwordSlot));
  command(2593, 0, 0);
  EXPECT_FALSE(window.enabled);
  // The server keeps its own open flag, which has to fall as well as the window's.
  EXPECT_FALSE(connection.trade.open);
  open_trade();
  EXPECT_TRUE(window.enabled) << "a new trade may follow";
}

}  // namespace
