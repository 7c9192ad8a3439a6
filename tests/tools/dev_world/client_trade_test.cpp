// The blacksmith's repairs, the sell list and the recovery list of the demo
// world on the client: requests made by the client's own builders and
// windows, answers through the game's message entry into its windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/items/dialog_box_recovery_items.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_text_builder.h"
#include "client/windows/npc/dialog_box_repair_all.h"
#include "client/windows/npc/dialog_box_repair_one.h"
#include "client/windows/npc/dialog_box_sell_list.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/repair_service.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// These slots follow the order of the entry bag and serve both the server's connection.bag and the
// client's record.inventory.
constexpr int kSwordSlot = 0;
constexpr int kShieldSlot = 1;
constexpr int kPotionSlot = 3;
constexpr int kGoldSlot = 4;

// Enters the world in full, so the bag reaches the client through the server's own messages. Tests
// may then change connection.bag directly, which alters the server's side only until an answer
// carries the change over.
class ClientTrade : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::entered);
    connection.cache_checked = true;
    // The text builder is shared and keeps a pointer to this game's table. TearDown sets it back
    // to null before the base fixture is torn down.
    ItemTextBuilder::instance().set_item_table(&game.item_table);
    // The log is shared too: without this, posted() could find a line left by an earlier test.
    EventMessageLog::instance().clear();
    enter_world();
  }
  void TearDown() override {
    ItemTextBuilder::instance().set_item_table(nullptr);
    ClientInWorld::TearDown();
  }
  DialogManager& dialogs() { return *get_game_screen()->dialogs(); }
  template <typename Window>
  Window& window() {
    // The cast result is used unchecked, so Window must be the type registered under its own kId.
    return *dynamic_cast<Window*>(dialogs().get_dialog(Window::kId));
  }
  dw::Reply send(const Bytes& m) {
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  Bytes standard(std::uint16_t code, std::int32_t value1 = 0) {
    Bytes m(qm::shared::net::kCommonCommandSize, 0);
    make_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                        static_cast<std::int16_t>(connection.tile_y), 0);
    // The value goes in after the builder has run, at bytes 11 to 14, where the service reads it
    // as an NPC, an entry id or nothing, depending on the code.
    qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    return m;
  }
  Bytes long_form(std::uint16_t code, int slot) {
    Bytes m(69, 0);
    make_long_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                             static_cast<std::int16_t>(connection.tile_y), 0, slot, 24, 0, "Long Sword", 0);
    return m;
  }
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  // Needs the whole text to match, unlike recorded(), and looks through both of the log's lists.
  bool posted(const std::string& text) const {
    for (const auto* list : {&EventMessageLog::instance().first(), &EventMessageLog::instance().second()}) {
      for (const auto& line : *list) {
        if (line.text == text) return true;
      }
    }
    return false;
  }
  // Reads the client's copy of the gold, so it shows a change only after the server's answer has
  // been taken in. The gold slot must be filled.
  std::uint64_t gold() const { return record.inventory[kGoldSlot]->count; }
};

TEST_F(ClientTrade, TheBlacksmithPricesAndMendsTheWornSword) {
  ASSERT_EQ(record.inventory[kSwordSlot]->durability, 900);
  // Opened and given the sword before the price is asked, so that the answer finds a window to put
  // the cost in.
  dialogs().enable_dialog(DialogBox_RepairOne::kId, 0, 0, 0, nullptr);
  auto& one = window<DialogBox_RepairOne>();
  ASSERT_TRUE(one.offer_item(kSwordSlot));
  send(long_form(2580, kSwordSlot));
  // The sword stands at 900 of 1200; the 300 missing points cost 150.
  EXPECT_TRUE(recorded("2580 slot 0 costs 150"));
  EXPECT_TRUE(one.cost_known);
  EXPECT_EQ(one.cost, 150);

  const std::uint64_t before = gold();
  send(long_form(2582, kSwordSlot));
  EXPECT_TRUE(recorded("2582 slot 0 repaired for 150"));
  EXPECT_EQ(record.inventory[kSwordSlot]->durability, 1200);
  EXPECT_EQ(gold(), before - 150);
  // The sword carries a fire stat for the enchanting window, which names it.
  EXPECT_TRUE(posted("Item Fire Long Sword: repaired."));

  // Asking again after the repair shows that the price comes from the durability the server now
  // holds, not from the earlier quote.
  send(long_form(2580, kSwordSlot));
  EXPECT_TRUE(recorded("2580 slot 0 needs no repair"));
  EXPECT_TRUE(send(long_form(2582, 43)).messages.empty());
  EXPECT_TRUE(recorded("2582 slot 43 empty"));
  // The 69-byte request cut to 30 bytes gets no answer, only a record of its length.
  Bytes cut = long_form(2580, kSwordSlot);
  cut.resize(30);
  EXPECT_TRUE(send(cut).messages.empty());
  EXPECT_TRUE(recorded("2580 of 30 bytes"));
}

TEST_F(ClientTrade, RepairAllListsTheWornItemsAndMendsThemAtOnce) {
  // Wears the shield down on the server's side. Its full durability is 600, so it lacks 300 points
  // like the sword and also costs 150.
  connection.bag[kShieldSlot].durability = 300;
  send(standard(3856));
  EXPECT_TRUE(recorded("3856 lists 2"));
  ASSERT_TRUE(window<DialogBox_RepairAll>().enabled);
  ASSERT_EQ(game.repair_count, 2);
  EXPECT_EQ(game.repair_list[0].inventory_slot, kSwordSlot);
  EXPECT_EQ(game.repair_list[1].inventory_slot, kShieldSlot);
  EXPECT_EQ(game.repair_total, 150 + 150);

  // With 10 gold against a price of 300 the whole request is refused. Nothing is mended in part:
  // the next attempt still repairs both items for the full 300.
  connection.bag[kGoldSlot].count = 10;
  send(standard(3859));
  EXPECT_TRUE(recorded("3859 not enough gold"));
  EXPECT_TRUE(posted("Not enough Gold."));
  connection.bag[kGoldSlot].count = 5000;
  send(standard(3859));
  EXPECT_TRUE(recorded("3859 repaired 2 for 300"));
  EXPECT_EQ(record.inventory[kShieldSlot]->durability, 600);
  // 5000 less 300. The client never saw the 5000 being set, so this also shows that the answer
  // brings the server's gold count.
  EXPECT_EQ(gold(), 4700u);
  send(standard(3856));
  EXPECT_EQ(game.repair_count, 0) << "nothing is left to mend";
}

TEST_F(ClientTrade, WhatIsSoldCanBeListedAndBoughtBack) {
  dialogs().enable_dialog(DialogBox_SellList::kId, 24, 0, 0, nullptr);
  auto& sell = window<DialogBox_SellList>();
  ASSERT_TRUE(sell.add_row(kShieldSlot, 1));
  ASSERT_TRUE(sell.add_row(kPotionSlot, 5));
  // The window builds the message from its rows, with the NPC number 24 it was opened with. The
  // same bytes are cut short at the end of the test.
  const auto message = sell.sell_message();
  EXPECT_TRUE(send(Bytes(message.begin(), message.end())).messages.empty());
  EXPECT_TRUE(recorded("0x2900AD30 npc 24 slot 1 x1 slot 3 x5"));

  // The recovery window is opened before the list is asked for, because the answer fills its
  // entries.
  dialogs().enable_dialog(DialogBox_RecoveryItems::kId, 24, 0, 0, nullptr);
  auto& recovery = window<DialogBox_RecoveryItems>();
  send(standard(2953, 24));
  EXPECT_TRUE(recorded("2953 npc 24 lists 2"));
  ASSERT_EQ(recovery.entries.size(), 2u);
  EXPECT_EQ(recovery.entries[0].item_id, dw::kDemoShield);
  EXPECT_EQ(recovery.entries[0].price, 150);
  EXPECT_EQ(recovery.entries[1].item_id, dw::kDemoPotion);
  EXPECT_EQ(recovery.entries[1].count, 5);
  // The price covers the whole stack: five potions at 12 each make 60, while the single shield
  // costs 150.
  EXPECT_EQ(recovery.entries[1].price, 12 * 5);

  // Items are bought back by the entry id the server gave in its list, not by row or item id. One
  // of the two entries then remains.
  send(standard(2954, recovery.entries[0].entry_id));
  EXPECT_EQ(recovery.status, "Item recovered.");
  EXPECT_TRUE(recovery.status_is_success());
  ASSERT_EQ(recovery.entries.size(), 1u);
  // An id that is not in the list is still answered, so that the window can tell the player why
  // nothing came back.
  send(standard(2954, 999));
  EXPECT_EQ(recovery.status, "That item is no longer in the recovery list.");
  send(standard(2955, 24));
  EXPECT_TRUE(recovery.entries.empty());
  EXPECT_TRUE(recorded("2955 cleared"));

  Bytes short_sale(message.begin(), message.end());
  short_sale.resize(40);
  EXPECT_TRUE(send(short_sale).messages.empty());
  EXPECT_TRUE(recorded("0x2900AD30 of 40 bytes"));
}

// Checks the price rule directly, without a client. At 900 of 1200 the sword costs half a gold for
// each missing point; with one point missing the price is 1, not rounded down to 0.
TEST(DemoRepairs, OnlyWornEquipmentCostsAnything) {
  const struct {
    const char* what;
    dw::BagEntry entry;
    std::int32_t cost;
  } cases[] = {
      {"a worn sword", {dw::kDemoSword, 1, 900, 8}, 150},
      {"a sword as new", {dw::kDemoSword, 1, 1200, 8}, 0},
      {"one point short", {dw::kDemoSword, 1, 1199, 8}, 1},
      {"not equipment", {dw::kDemoPotion, 30, 0, 0}, 0},
      {"a burnt-down torch", {dw::kDemoFireTorch, 1, 10, 15}, 0},
      {"an empty slot", {}, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(dw::repair_cost(c.entry), c.cost) << c.what;
}

}  // namespace
