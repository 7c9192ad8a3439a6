// The warehouse keeper of the demo world on the client: the keeper stands in
// the field, the capacity is announced, deposits leave the bag for the
// keeper's store and take-outs bring them back, with the client's warehouse
// window open. Requests are built as the window builds them; answers go
// through the game's message entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/warehouse_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Bag slots of the fixture's starting kit. The deposits and the checks on both bags use these same
// numbers, so they must follow any change to that kit.
constexpr int kShieldSlot = 1;
constexpr int kPotionSlot = 3;

// A test builds a request with deposit or take_out, and deliver runs it through the service and
// hands the answers to the game. The outcome can then be read in four places: the client's record,
// the server's connection, the window and the message log. expect_in_step compares the two
// warehouses slot by slot.
class ClientWarehouse : public dw::test_world::ClientWithBag {
 protected:
  // The log is shared between tests, so it is cleared before the base set-up runs. The keeper can
  // be looked up only afterwards, once the connection has its NPCs, and the window is opened last,
  // when it has the right player record.
  void SetUp() override {
    EventMessageLog::instance().clear();
    ClientWithBag::SetUp();
    keeper = keeper_place();
    DialogManager& windows = dialogs();
    // The screen was made before the fixture's player record was handed over.
    windows.player_record = &record;
    windows.enable_dialog(DialogBox_Bank::kId, 0, 0, 0, nullptr);
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  DialogBox_Bank& bank() { return *dynamic_cast<DialogBox_Bank*>(dialogs().get_dialog(DialogBox_Bank::kId)); }
  // Takes the first NPC whose kind has owner type 20, or null if there is none. The pointer leads
  // into the connection's own list and holds only while that list is left unchanged.
  const dw::NpcPlace* keeper_place() const {
    for (const dw::NpcPlace& npc : connection.npcs) {
      if (dw::kDemoNpcKinds[npc.kind].owner_type == 20) return &npc;
    }
    return nullptr;
  }
  // Passes the answers on in the order the server gave them, and also returns them so that a test
  // can check that there were none.
  dw::Reply deliver(const Bytes& request) {
    dw::Reply reply = service->handle(connection, request, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  // The window's deposit: the bag slot, the amount and tab, the keeper.
  Bytes deposit(int slot, std::uint32_t amount, int tab, std::int32_t receiver) {
    Bytes m(69, 0);
    // Amount and tab share one value, the tab in the top byte: 5 pieces for tab 2 give 5 +
    // 33554432 = 33554437. An amount must stay below 16777216, or it would run into the tab.
    make_long_common_command(m.data(), 2565, static_cast<std::int16_t>(connection.tile_x),
                             static_cast<std::int16_t>(connection.tile_y), static_cast<std::uint8_t>(slot),
                             static_cast<std::int32_t>(amount | (static_cast<std::uint32_t>(tab) << 24)),
                             keeper->tile.x, keeper->tile.y, "Item", receiver);
    return m;
  }
  // The usual case, addressed to the keeper, who must have been found in SetUp.
  Bytes deposit(int slot, std::uint32_t amount, int tab) { return deposit(slot, amount, tab, keeper->object_id); }
  // Eight bytes: the message id, the command 3860 and the slot. The slot counts in the warehouse,
  // not in the bag.
  static Bytes take_out(int slot) {
    Bytes m(8, 0);
    qm::shared::net::put_u32(m.data(), 0x0DF30751);
    qm::shared::net::put_u16(m.data() + 4, 3860);
    qm::shared::net::put_u16(m.data() + 6, static_cast<std::uint16_t>(slot));
    return m;
  }
  // Looks through both lists of the log for a line with exactly this text.
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  bool posted_like(const std::string& start, const std::string& end) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        // rfind from position 0 tests only the start of the line. The length check must come
        // before the compare, because subtracting a longer ending from a shorter line would wrap
        // to a huge position.
        if (line.text.rfind(start, 0) == 0 && line.text.size() >= end.size() &&
            line.text.compare(line.text.size() - end.size(), end.size(), end) == 0) {
          return true;
        }
      }
    }
    return false;
  }
  // Matches any part of a line in the server's record, so a short text such as "2565 slot 1" can
  // also show that no deposit from that slot was noted.
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  // The client's and the server's warehouse name the same item in each slot.
  void expect_in_step() {
    for (std::size_t slot = 0; slot < dw::kWarehouseSlots; ++slot) {
      const CItem* mine = record.warehouse[slot].get();
      const dw::StoredItem& theirs = connection.warehouse.slots[slot];
      // An empty slot is null on the client and id 0 on the server. Both must agree before the
      // fields are read; a mismatch ends this helper, though not the test that called it.
      ASSERT_EQ(mine != nullptr, theirs.entry.id != 0) << slot;
      if (mine == nullptr) continue;
      EXPECT_EQ(mine->id, theirs.entry.id) << slot;
      EXPECT_EQ(mine->count, theirs.entry.count) << slot;
      EXPECT_EQ(mine->tab, theirs.tab) << slot;
    }
  }

  const dw::NpcPlace* keeper = nullptr;
};

TEST_F(ClientWarehouse, TheKeeperStandsInTheFieldAndTheWarehouseHoldsTwoHundred) {
  ASSERT_NE(keeper, nullptr);
  EXPECT_EQ(game.server_config_bank_size, 200);
  // Tabs count from 0, so with 200 places the second tab is open and the third is not.
  EXPECT_TRUE(bank().tab_unlocked(1));
  EXPECT_FALSE(bank().tab_unlocked(2));
  EXPECT_EQ(game.get_npc_name(dw::kDemoNpcKinds[keeper->kind].npc_type), "Warehouse Keeper");
}

TEST_F(ClientWarehouse, ADepositedShieldLeavesTheBagAndTheWindowFollowsItToItsTab) {
  ASSERT_NE(record.inventory[kShieldSlot], nullptr);
  deliver(deposit(kShieldSlot, 1, 2));
  EXPECT_TRUE(recorded("2565 slot 1 x1 to slot 0 tab 2"));
  EXPECT_EQ(record.inventory[kShieldSlot], nullptr);
  EXPECT_EQ(connection.bag[kShieldSlot].id, 0);
  ASSERT_NE(record.warehouse[0], nullptr);
  EXPECT_EQ(record.warehouse[0]->id, dw::kDemoShield);
  EXPECT_EQ(record.warehouse[0]->durability, 600);
  EXPECT_EQ(record.warehouse[0]->attribute_bytes[1], 8) << "its enchantment went along";
  EXPECT_EQ(bank().tab, 2);
  // The view holds warehouse slot numbers, not items: slot 0 is the only one on the tab shown.
  EXPECT_EQ(bank().view, (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(posted("You gave 1 Wooden Shield to Warehouse Keeper."));
  EXPECT_TRUE(posted("Item Wooden Shield: put in safekeeping."));
  expect_in_step();
}

TEST_F(ClientWarehouse, PartOfAStackStaysInTheBagAndIsReleased) {
  // Locks the slot by hand, so that the check below proves the server's answer released it. Of 30
  // potions 5 go and 25 stay.
  InventoryManager::instance().lock_slot(kPotionSlot);
  deliver(deposit(kPotionSlot, 5, 0));
  ASSERT_NE(record.inventory[kPotionSlot], nullptr);
  EXPECT_EQ(record.inventory[kPotionSlot]->count, 25u);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(kPotionSlot));
  EXPECT_EQ(connection.bag[kPotionSlot].count, 25u);
  ASSERT_NE(record.warehouse[0], nullptr);
  EXPECT_EQ(record.warehouse[0]->count, 5u);
  EXPECT_TRUE(posted("Item 5 Healing Potion: put in safekeeping."));
  expect_in_step();
}

TEST_F(ClientWarehouse, ATakeOutComesBackIntoTheBagAndBothListsCloseUpAlike) {
  deliver(deposit(kShieldSlot, 1, 0));
  deliver(deposit(kPotionSlot, 5, 0));
  deliver(deposit(7, 1, 1));  // the hero cape, on the second tab
  // The window follows each deposit to its tab, and the cape went to tab 1. Going back to tab 0
  // shows the shield in slot 0 and the potions in slot 1.
  bank().show_tab(0);
  ASSERT_EQ(bank().view.size(), 2u);
  // Only puts the window into its waiting state; the request itself is delivered by hand below.
  bank().withdraw(0);
  ASSERT_EQ(bank().state, DialogBox_Bank::kWaiting);
  deliver(take_out(0));
  EXPECT_TRUE(recorded("take-out slot 0 to bag slot 1"));
  EXPECT_EQ(bank().state, DialogBox_Bank::kIdle);
  // The shield returns to bag slot 1, which its deposit had emptied. In the warehouse the potions
  // move up from slot 1 to 0 and the cape from 2 to 1; the second take-out of slot 0 therefore
  // removes the potions and leaves the cape in slot 0.
  ASSERT_NE(record.inventory[kShieldSlot], nullptr);
  EXPECT_EQ(record.inventory[kShieldSlot]->id, dw::kDemoShield);
  EXPECT_EQ(connection.bag[kShieldSlot].id, dw::kDemoShield);
  // The name as the bag shows it, with the shield's enchantment.
  EXPECT_TRUE(posted_like("You took out ", "Wooden Shield."));
  expect_in_step();
  // The next take-out names the potions by their new slot on both sides.
  deliver(take_out(0));
  expect_in_step();
  ASSERT_NE(record.warehouse[0], nullptr);
  EXPECT_EQ(record.warehouse[0]->id, dw::kDemoHeroCape);
}

TEST_F(ClientWarehouse, RefusalsChangeNothingAndEndTheWait) {
  // Set by hand, so that the refusal has a wait to end.
  bank().state = DialogBox_Bank::kWaiting;
  deliver(take_out(3));
  EXPECT_TRUE(recorded("take-out slot 3 empty"));
  EXPECT_EQ(bank().state, DialogBox_Bank::kIdle);

  // 77 stands in for a receiver other than the keeper. The server must neither answer nor note a
  // deposit.
  EXPECT_TRUE(deliver(deposit(kShieldSlot, 1, 0, 77)).messages.empty()) << "given to someone else: no deposit";
  EXPECT_FALSE(recorded("2565 slot 1"));
  deliver(deposit(0, 1, 0));
  EXPECT_TRUE(recorded("2565 slot 0 worn"));
  deliver(deposit(kShieldSlot, 1, 10));
  EXPECT_TRUE(recorded("2565 tab 10 refused"));
  Bytes cut = deposit(kShieldSlot, 1, 0);
  // Shortens the 69-byte request to 40, so its later fields are gone; the shield must still be in
  // the bag afterwards.
  cut.resize(40);
  deliver(cut);
  EXPECT_NE(record.inventory[kShieldSlot], nullptr);
  expect_in_step();

  // Fills the announced 200 places on the server only. The two warehouses differ from here on, so
  // this case comes last and is not followed by expect_in_step.
  for (std::size_t i = 0; i < 200; ++i) connection.warehouse.slots[i].entry = {dw::kDemoGold, 1};
  deliver(deposit(kShieldSlot, 1, 0));
  EXPECT_TRUE(recorded("2565 warehouse full"));
  EXPECT_TRUE(posted("You cannot deposit items any more."));
  EXPECT_NE(record.inventory[kShieldSlot], nullptr);
}

}  // namespace
