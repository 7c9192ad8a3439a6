// The amount prompt's confirmation: reading the typed amount, the distance
// and receiver rules, the give, deposit, drop and exchange bytes; the chat
// channel cycle and the tile under the mouse.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/dialog_box_sell_list.h"
#include "client/windows/commerce/dialog_box_exchange.h"
#include "client/windows/commerce/dialog_box_bank.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "client/world/keys/screen_keys_shared.h"
#include "tests/client/world/keys/keys_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;

// Each test starts with 50 pieces of item 40, "Arrow", in inventory slot 7 and the amount prompt
// open on that slot. Tests choose a destination with `give_to` and then run `confirm`.
class ItemAmount : public qm::test::KeysFixture {
 protected:
  ItemAmount() {
    define_item(40, "Arrow");
    give_item(7, 40, 50);
    reopen();
  }

  // The cast gives null if the window under this id has another type, and `give_to` dereferences
  // the result without a check.
  DialogBox_ItemDropAmount* prompt() {
    return dynamic_cast<DialogBox_ItemDropAmount*>(
        screen->dialogs()->get_dialog(kItemDropAmountWindowId));
  }
  bool prompt_open() { return screen->dialogs()->is_enabled(kItemDropAmountWindowId); }
  // Passes slot 7 and a count of 50 whatever the inventory holds at that moment. A successful
  // confirmation closes the prompt, so table tests call this before each row.
  void reopen() { screen->dialogs()->enable_dialog(kItemDropAmountWindowId, 7, 50, 0, nullptr); }
  // `type` picks the route taken on confirmation: 0 with tile 0,0 drops on the ground, 1000 goes
  // to the exchange, 1001 to the sell list, 1002 to the warehouse, and other values stand for a
  // player or NPC. Call it after `reopen`, so that the target is set on the freshly opened prompt.
  void give_to(int x, int y, int type) {
    prompt()->target_x = x;
    prompt()->target_y = y;
    prompt()->target_type = type;
  }
  // Confirms `typed` and returns (result, what the server got).
  std::pair<bool, std::vector<Bytes>> confirm(const std::string& typed, std::size_t expected) {
    // Typed into the prompt's box while it is open, else left in its text.
    text_input_manager& box = text_input_manager::instance();
    // An open prompt reads from the bound text box, so writing to the game's string alone would
    // not be what the player typed. Without a binding the string is the only place to put it.
    if (box.is_bound_to(game.input_text())) {
      box.set_text(typed);
    } else {
      game.input_text() = typed;
    }
    bool result = false;
    // `result` is true when the prompt stays open and false when it closes, whether or not
    // something was sent.
    auto sent = sent_by(expected, [&] { result = screen->confirm_item_amount(); });
    return {result, sent};
  }
  // Reads from offset 23 up to the first zero byte, so the name has to be terminated inside the
  // message. The next field checked in the 69-byte form starts at 65, which leaves 42 bytes for
  // the name.
  static std::string name_at(const Bytes& m) {
    return std::string(reinterpret_cast<const char*>(m.data() + 23));
  }
};

TEST_F(ItemAmount, TypedAmounts) {
  // Leading digits count and the rest is ignored, so "12abc" gives 12. A leading space or sign, an
  // empty text, or twenty nines, which do not fit 64 bits, leave the prompt open.
  // 18446744073709551615 is the largest 64-bit value, so it is read and then cut to the stack's
  // 50. Zero closes the prompt without sending.
  const struct {
    const char* typed;
    bool stays_open;
    std::uint32_t amount;  // 0: nothing sent
  } rows[] = {
      {"12abc", false, 12},
      {" 5", true, 0},
      {"+5", true, 0},
      {"", true, 0},
      {"99999999999999999999", true, 0},
      {"18446744073709551615", false, 50},
      {"0", false, 0},
      {"1000", false, 50},
  };
  for (const auto& row : rows) {
    reopen();
    give_to(0, 0, 0);  // on the ground
    // The log is shared by all rows; clearing it ties the emptiness check below to this row alone.
    EventMessageLog::instance().clear();
    const auto [result, sent] = confirm(row.typed, row.amount != 0 ? 1 : 0);
    EXPECT_EQ(result, row.stays_open) << row.typed;
    EXPECT_EQ(prompt_open(), row.stays_open) << row.typed;
    EXPECT_TRUE(event_lines().empty()) << row.typed;
    if (row.amount == 0) {
      EXPECT_TRUE(sent.empty()) << row.typed;
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << row.typed;
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u32_at(m, 0), 0x0FA314DCu);
    EXPECT_EQ(u16_at(m, 4), 0x0A01);
    EXPECT_EQ(u16_at(m, 6), 120);
    EXPECT_EQ(u16_at(m, 8), 130);
    EXPECT_EQ(m[10], 0);
    // In the drop form the slot is the 32-bit field at 11 and the amount follows at 15. The give
    // form places them differently: slot in byte 10, amount at 11.
    EXPECT_EQ(u32_at(m, 11), 7u);
    EXPECT_EQ(u32_at(m, 15), row.amount) << row.typed;
    EXPECT_EQ(u32_at(m, 19), 0u);
    EXPECT_EQ(name_at(m), "Arrow");
    EXPECT_EQ(u32_at(m, 65), 0u);
  }
}

TEST_F(ItemAmount, AStackLargerThanThirtyIsCutToItsCount) {
  // The prompt was opened with a count of 50, and the stack is changed to 30 afterwards. The 30
  // that is sent shows that the limit comes from the inventory at confirmation, not from the count
  // given at opening.
  give_item(7, 40, 30);
  give_to(0, 0, 0);
  const auto [result, sent] = confirm("1000", 1);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(u32_at(sent[0], 15), 30u);
}

TEST_F(ItemAmount, DistanceRules) {
  // The player stands on 120,130. Each axis is tested on its own, so 8,8 is still in reach while 9
  // on one axis is too far, in either direction. Offset 0,0 is the player's own tile and gets its
  // own message.
  const struct {
    int dx;
    int dy;
    const char* line;  // null: given
  } rows[] = {
      {8, 8, nullptr},
      {-8, 8, nullptr},
      {9, 0, "Too far to give the Item."},
      {0, -9, "Too far to give the Item."},
      {0, 0, "You can not give the item to your self."},
  };
  for (const auto& row : rows) {
    reopen();
    give_to(120 + row.dx, 130 + row.dy, 50);  // an NPC type: the give request
    EventMessageLog::instance().clear();
    const auto [result, sent] = confirm("5", row.line == nullptr ? 1 : 0);
    EXPECT_FALSE(result);
    EXPECT_FALSE(prompt_open());
    if (row.line != nullptr) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(event_lines(), std::vector<std::string>{row.line});
      continue;
    }
    ASSERT_EQ(sent.size(), 1u) << row.dx << "," << row.dy;
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u16_at(m, 4), 0x0A05);
    EXPECT_EQ(m[10], 7);
    EXPECT_EQ(u32_at(m, 11), 5u);
    // The give form carries the target's tile at 15 and 19, where the drop form has the amount and
    // a zero.
    EXPECT_EQ(u32_at(m, 15), static_cast<std::uint32_t>(120 + row.dx));
    EXPECT_EQ(u32_at(m, 19), static_cast<std::uint32_t>(130 + row.dy));
    EXPECT_EQ(name_at(m), "Arrow");
  }
}

TEST_F(ItemAmount, PlayersAndNpcsOpenTheActionQuery) {
  // Types 1 and 6 open the query in mode 1, type 20 in mode 3, and types 15 and 24 in mode 2. For
  // these the prompt closes and nothing is sent yet, since the query window takes over.
  const struct {
    int type;
    int mode;
  } rows[] = {{1, 1}, {6, 1}, {20, 3}, {15, 2}, {24, 2}};
  for (const auto& row : rows) {
    // An open give or sell question would refuse the next amount.
    screen->dialogs()->disable_dialog(DialogBox_NpcActionQuery::kId);
    reopen();
    give_to(121, 131, row.type);
    const auto [result, sent] = confirm("5", 0);
    EXPECT_FALSE(result);
    EXPECT_TRUE(sent.empty()) << row.type;
    const auto* query = dynamic_cast<const DialogBox_NpcActionQuery*>(
        screen->dialogs()->get_dialog(DialogBox_NpcActionQuery::kId));
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->mode, row.mode) << row.type;
  }
}

TEST_F(ItemAmount, ExchangeOfferTakesTheFirstFreeEntry) {
  auto* exchange = dynamic_cast<DialogBox_Exchange*>(screen->dialogs()->get_dialog(27));
  ASSERT_NE(exchange, nullptr);
  // Own slots 0 and 3 hold placed items.
  exchange->slots[0].state = 0;
  // State 0 marks an entry as taken, so with 0 and 3 in use the first free one is 1. The new offer
  // has to land there and not after the last used entry.
  exchange->slots[0].inventory_slot = 3;
  exchange->slots[3].state = 0;
  exchange->slots[3].inventory_slot = 9;
  give_to(121, 131, 1000);
  prompt()->target_id = 7;
  auto [result, sent] = confirm("4", 1);
  EXPECT_FALSE(result);
  EXPECT_EQ(exchange->slots[1].inventory_slot, 7);
  // Offering locks the inventory slot while the stack is part of the exchange.
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(7));
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 27u);
  EXPECT_EQ(u16_at(m, 4), 0x0A1F);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  EXPECT_EQ(m[10], 0);
  EXPECT_EQ(u32_at(m, 11), 7u);
  EXPECT_EQ(u32_at(m, 15), 4u);

  // Marks every entry taken, so the second offer finds no room. That refusal keeps the prompt
  // open, unlike the full sell list, which closes it.
  for (TradeSlot& slot : exchange->slots) slot.state = 0;
  reopen();
  std::tie(result, sent) = confirm("4", 0);
  EXPECT_TRUE(result) << "a full offer leaves the prompt open";
  EXPECT_TRUE(prompt_open());
  EXPECT_TRUE(sent.empty());
}

TEST_F(ItemAmount, SellListHoldsTwelve) {
  auto* sell = dynamic_cast<DialogBox_SellList*>(screen->dialogs()->get_dialog(DialogBox_SellList::kId));
  ASSERT_NE(sell, nullptr);
  // Eleven rows leave room for exactly one more. The loop has already added a row for slot 7 with
  // amount 1, so the checks below read the last row to find the new one, with amount 3.
  for (int i = 0; i < 11; ++i) ASSERT_TRUE(sell->add_row(i, 1));
  give_to(121, 131, 1001);
  prompt()->target_id = 7;
  confirm("3", 0);
  ASSERT_EQ(sell->filled_rows(), 12);
  EXPECT_EQ(sell->rows.back().slot, 7);
  EXPECT_EQ(sell->rows.back().amount, 3);
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(7)) << "the list holds the stack now";
  EXPECT_TRUE(event_lines().empty());
  // A thirteenth stack, locked by the list's drop as it opened the prompt.
  give_item(8, 40, 5);
  screen->dialogs()->enable_dialog(kItemDropAmountWindowId, 8, 5, 0, nullptr);
  // The lock is taken by hand here. When the list refuses the stack the lock has to be released,
  // or slot 8 would stay unusable; slot 7 is in the list and keeps its lock.
  InventoryManager::instance().lock_slot(8);
  give_to(121, 131, 1001);
  prompt()->target_id = 8;
  const auto [result, sent] = confirm("3", 0);
  EXPECT_FALSE(result);
  EXPECT_FALSE(prompt_open());
  EXPECT_EQ(event_lines(),
            std::vector<std::string>{"You can not see more than 12 items at the same time"});
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(8)) << "nothing took it: its lock goes";
  EXPECT_TRUE(InventoryManager::instance().is_slot_locked(7));
}

TEST_F(ItemAmount, WarehouseDeposit) {
  // The deposit takes its slot, tile and NPC id from these dialog manager fields. The tile 123,134
  // differs from the 121,131 given to the prompt, so the bytes show which one was used.
  screen->dialogs()->dropped_item_slot = 7;
  screen->dialogs()->npc_tile_x = 123;
  screen->dialogs()->npc_tile_y = 134;
  screen->dialogs()->npc_id = 4567;
  auto* bank = dynamic_cast<DialogBox_Bank*>(screen->dialogs()->get_dialog(14));
  ASSERT_NE(bank, nullptr);
  bank->tab = 3;
  game.server_config_bank_size = 200;
  // The stack is larger than 24 bits can hold, so the cut to 16777215 seen below comes from the
  // message field and not from the stack's count.
  give_item(7, 40, 30000000);
  for (int i = 0; i < 200; ++i) player().warehouse[static_cast<std::size_t>(i)] = std::make_unique<CItem>();

  give_to(121, 131, 1002);
  auto [result, sent] = confirm("5", 0);
  EXPECT_TRUE(sent.empty()) << "200 of 200 is full";
  EXPECT_EQ(event_lines(), std::vector<std::string>{"There is no empty space left in warehouse."});

  // With 199 of 200 the last slot still takes a deposit.
  player().warehouse[199].reset();
  // The amount shares one 32-bit field with the bank tab: tab 3 sits in the top byte, the amount
  // in the lower 24 bits. Typing 5 gives 0x03000005, and 20000000 is cut to give 0x03FFFFFF;
  // without the cut it would spill into the tab.
  const struct {
    const char* typed;
    std::uint32_t low24;
  } rows[] = {{"5", 5}, {"16777215", 16777215}, {"20000000", 16777215}};
  for (const auto& row : rows) {
    reopen();
    std::tie(result, sent) = confirm(row.typed, 1);
    EXPECT_FALSE(result);
    ASSERT_EQ(sent.size(), 1u) << row.typed;
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(u16_at(m, 4), 0x0A05);
    EXPECT_EQ(m[10], 7);
    EXPECT_EQ(u32_at(m, 11), (3u << 24) | row.low24) << row.typed;
    EXPECT_EQ(u32_at(m, 15), 123u);
    EXPECT_EQ(u32_at(m, 19), 134u);
    EXPECT_EQ(name_at(m), "Arrow");
    EXPECT_EQ(u32_at(m, 65), 4567u);
  }
}

TEST_F(ItemAmount, RefusalsWhileBusyKeepThePromptOpen) {
  give_to(0, 0, 0);
  // A running skill refuses the confirmation before anything is sent, and the prompt stays open so
  // that the player can confirm again later.
  screen->using_skill = 1;
  auto [result, sent] = confirm("5", 0);
  EXPECT_TRUE(result);
  EXPECT_TRUE(prompt_open());
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(event_lines(),
            std::vector<std::string>{"You can not give or drop before the actual Item transaction."});
  screen->using_skill = 0;
  // Each of these windows blocks the confirmation while open. It is closed again at the end of its
  // pass, so the next one is tested alone.
  for (int window : {4, 23, 26}) {
    screen->dialogs()->enable_dialog(window, 0, 0, 0, nullptr);
    std::tie(result, sent) = confirm("5", 0);
    EXPECT_TRUE(result) << window;
    EXPECT_TRUE(sent.empty()) << window;
    screen->dialogs()->disable_dialog(window);
  }
}

TEST_F(ItemAmount, AnEmptiedSlotClosesWithoutSending) {
  // The stack disappears while the prompt still names slot 7. Every route has to look at the slot
  // again on confirmation instead of relying on what was there at opening.
  player().inventory[7].reset();
  for (int type : {0, 50, 1000, 1002}) {
    reopen();
    give_to(type == 0 ? 0 : 121, 131, type);
    const auto [result, sent] = confirm("5", 0);
    EXPECT_FALSE(result) << type;
    EXPECT_FALSE(prompt_open()) << type;
    EXPECT_TRUE(sent.empty()) << type;
  }
}

TEST_F(ItemAmount, AMissingDefinitionSendsNothingButCloses) {
  // The stack is still in slot 7, but its item definition is gone, so there is no name to put into
  // the message. The prompt closes all the same.
  game.item_table[40].reset();
  give_to(0, 0, 0);
  const auto [result, sent] = confirm("5", 0);
  EXPECT_FALSE(result);
  EXPECT_FALSE(prompt_open());
  EXPECT_TRUE(sent.empty());
}

TEST_F(ItemAmount, ChannelCycle) {
  // The prefixes form a ring: none, $, @, ~, !, %, and none again. The prefix ^ is not in the
  // ring's path and goes on to ~. A text starting with a slash is a command and stays as it is.
  const struct {
    const char* before;
    const char* after;
  } rows[] = {
      {"hello there", "$hello there"}, {"$hello there", "@hello there"},
      {"@hello there", "~hello there"}, {"~hello there", "!hello there"},
      {"!hello there", "%hello there"}, {"%hello there", "hello there"},
      {"^hello", "~hello"},             {"/to Bob hi", "/to Bob hi"},
      {"", "$"},
  };
  for (const auto& row : rows) {
    text_input_manager::end_input();
    game.chat_input = row.before;
    qm::client::keys::open_chat_input(game);
    screen->cycle_chat_channel();
    EXPECT_EQ(text_input_manager::instance().get_text(), row.after) << row.before;
  }
  // Not typing: the chat line opens first.
  text_input_manager::end_input();
  // Opening the chat line through the cycle starts it empty: the old text is lost and the result
  // is "$", not "$left over".
  game.chat_input = "left over";
  screen->cycle_chat_channel();
  EXPECT_TRUE(text_input_manager::instance().chat_mode);
  EXPECT_EQ(text_input_manager::instance().get_text(), "$");
  // Another text box: untouched.
  text_input_manager::end_input();
  std::string other = "abc";
  text_input_manager::instance().start_input(0, 0, 10, other);
  screen->cycle_chat_channel();
  EXPECT_EQ(text_input_manager::instance().get_text(), "abc");
  // The box lets go of `other` before it goes with the test.
  text_input_manager::end_input();
}

TEST_F(ItemAmount, TileUnderTheMouse) {
  // The x values agree with (mouse + pixel - 17) / 32 + 1 + tile + origin. In the last row 100 +
  // 16 - 17 is 99, divided by 32 is 3, and 3 + 1 + 5 + 100 is 109. Mouse 48 still lies on tile 1
  // and 49 starts tile 2.
  const struct {
    int mouse_x, mouse_y, origin_x, tile_x, pixel_x;
    int expected_x, expected_y;
  } rows[] = {
      {17, 17, 0, 0, 0, 1, 1},
      {48, 48, 0, 0, 0, 1, 1},
      {49, 49, 0, 0, 0, 2, 2},
      {0, 0, 0, 0, 0, 1, 1},  // (-17) / 32 truncates toward zero
      {100, 17, 100, 5, 16, 109, 1},
  };
  for (const auto& row : rows) {
    screen->mouse_x = static_cast<std::int16_t>(row.mouse_x);
    screen->mouse_y = static_cast<std::int16_t>(row.mouse_y);
    screen->view_origin_x = static_cast<std::int16_t>(row.origin_x);
    screen->view_tile_x = static_cast<std::int16_t>(row.tile_x);
    screen->view_pixel_x = static_cast<std::int16_t>(row.pixel_x);
    std::int16_t x = 0;
    std::int16_t y = 0;
    screen->tile_under_mouse(x, y);
    EXPECT_EQ(x, row.expected_x) << row.mouse_x;
    EXPECT_EQ(y, row.expected_y) << row.mouse_y;
  }
}

}  // namespace
