// The warehouse window's model in the running game: the view over the tabs
// with its search, grouping and sorts, the settings file, the withdraw and
// deposit requests as a player's hand gives them, and the wait for a reply.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "client/ui/skin/window_skin.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/dialog_box_item_drop_amount.h"
#include "client/windows/npc/dialog_box_npc_action_query.h"
#include "tests/client/windows/commerce/bank_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using Slots = std::vector<std::int32_t>;

// Tests put items straight into the warehouse with store, open the window and compare shown(), the
// warehouse slots in the order they are listed. The view is a stored list: a test that changes the
// search text, grouping or sort directly must call rebuild_view, while taps and typing bring it up
// to date by themselves. Requests are read back as raw messages, and settings as the text of the
// file under save/.
class BankModel : public qm::test::BankWindowFixture {
 protected:
  // A file that isn't there gives an empty string, not a failure.
  std::string file_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories("save");
    // The stream is a temporary, so the file is closed at the end of this statement and its text
    // is complete before the window reads it. Earlier contents are replaced.
    std::ofstream(path) << text;
  }
  // The messages with the withdraw id among `sent`.
  static std::vector<Bytes> withdraws(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      // The length is checked first because the id takes up the first four bytes.
      if (m.size() >= 4 && u32_at(m, 0) == 0x0DF30751u) out.push_back(m);
    }
    return out;
  }
  // The middle of the close button, worked out with the skin's own function for a header of 30.
  int close_x() {
    const auto r = window_close_button_rect(DialogBox_Bank::kWidth, 30);
    return wx(r.x + r.width / 2);
  }
  int close_y() {
    const auto r = window_close_button_rect(DialogBox_Bank::kWidth, 30);
    return wy(r.y + r.height / 2);
  }
};

TEST_F(BankModel, OpeningShowsTheFirstTabAndOpensTheBag) {
  // The bag is closed first, so finding it open below shows that the bank opened it. The bank must
  // still end up on top.
  dialogs().disable_dialog(DialogBox_Inventory::kId);
  store(0, kSword, 0);
  store(3, kShield, 1);
  store(9, kArrows, 0, 5);
  open_bank();
  EXPECT_EQ(bank().x, 60);
  EXPECT_EQ(bank().y, 50);
  EXPECT_EQ(bank().tab, 0);
  EXPECT_EQ(shown(), (Slots{0, 9}));
  EXPECT_TRUE(window_open(DialogBox_Inventory::kId));
  EXPECT_EQ(dialogs().get_top_dialog_id(), kBank);
}

TEST_F(BankModel, TypedSearchCoversEveryTabLockedOnesTooAndEnterKeepsTheResult) {
  game.server_config_bank_size = 200;
  store(0, kSword, 0);
  store(2, kArrows, 0, 5);
  store(150, kSword, 1);
  store(900, kSword, 9);  // tab 9 is locked at a capacity of 200
  open_bank();
  ASSERT_FALSE(bank().tab_unlocked(9));
  EXPECT_EQ(shown(), (Slots{0, 2}));

  tap_seen(wx(100), wy(64));
  ASSERT_TRUE(bank().search_active);
  // Mixed case on purpose: the match with "Long Sword" does not depend on it.
  type("SwOr");
  frame();
  EXPECT_EQ(bank().search_text, "SwOr");
  EXPECT_EQ(shown(), (Slots{0, 150, 900})) << "the list follows the typing";

  // Enter gives the keyboard back but keeps the text, so the list stays filtered. Clearing the
  // text is what brings the tab's own items back.
  enter();
  EXPECT_FALSE(bank().search_active);
  EXPECT_FALSE(text_input_manager::instance().active);
  EXPECT_EQ(shown(), (Slots{0, 150, 900}));

  bank().search_text.clear();
  bank().rebuild_view();
  EXPECT_EQ(shown(), (Slots{0, 2})) << "back to the tab's items";
}

TEST_F(BankModel, AnItemWithoutDefinitionStaysInASearch) {
  store(0, kSword, 0);
  // Item 999 has no definition and so no name to compare. It is kept in the result of both
  // searches, so the player can still find it.
  store(1, 999, 4);
  store(2, kShield, 0);
  open_bank();
  bank().search_text = "sword";
  bank().rebuild_view();
  EXPECT_EQ(shown(), (Slots{0, 1}));
  bank().search_text = "a very long search text";
  bank().rebuild_view();
  EXPECT_EQ(shown(), (Slots{1})) << "a name shorter than the text never matches";
}

TEST_F(BankModel, GroupingSumsIdenticalStacksOnTheFirstAndCountsZeroAsOne) {
  // The arrows in slots 4, 7 and 8 form one group, listed at its first slot: 5, plus 0 counted as
  // 1, plus 2 makes 8. Durability, like colour, does not split a group, but a differing attribute
  // byte does, so slot 9 stands alone with 4.
  store(4, kArrows, 0, 5);
  store(6, kSword, 0);
  store(7, kArrows, 0, 0).colour = 3;  // colour and count are not part of the key
  store(8, kArrows, 0, 2).durability = 9;
  store(9, kArrows, 0, 4).attribute_bytes[5] = 1;  // another upgrade: its own group
  open_bank();
  bank().grouping = true;
  bank().rebuild_view();
  EXPECT_EQ(shown(), (Slots{4, 6, 9}));
  EXPECT_EQ(bank().group_counts.at(4), 8u);
  EXPECT_EQ(bank().group_counts.at(6), 1u);
  EXPECT_EQ(bank().group_counts.at(9), 4u);
  // Leaving grouping must also empty the counts, or numbers from the old view would remain.
  bank().grouping = false;
  bank().rebuild_view();
  EXPECT_TRUE(bank().group_counts.empty());
  EXPECT_EQ(shown().size(), 5u);
}

TEST_F(BankModel, SortsAreStableAndItemsWithoutDefinitionGoBySlot) {
  define(30, "axe", 7).type = 4;
  define(31, "Bow", 7).type = 2;
  define(32, "Club", 7).required_level = 10;
  game.get_item_config(kSword)->type = 2;
  game.get_item_config(kShield)->type = 1;
  store(0, kSword);   // Long Sword, type 2, level 10
  store(1, kShield);  // Shield, type 1, level 80
  store(2, 30);       // axe, type 4, level 0
  store(3, 32);       // Club, type 0, level 10
  store(4, 31);       // Bow, type 2, level 0
  open_bank();
  // Mode 0 is slot order, 1 sorts by name, 2 by type upwards and 3 by required level downwards. By
  // type the order is Club 0, Shield 1, Long Sword 2, Bow 2, axe 4, with the two equal types left
  // in slot order.
  const struct {
    int mode;
    Slots order;
  } cases[] = {
      {0, {0, 1, 2, 3, 4}},
      // Byte order: capitals first.
      {1, {4, 3, 0, 1, 2}},
      {2, {3, 1, 0, 4, 2}},
      // Highest level first; 10 and 10 keep their order, so do 0 and 0.
      {3, {1, 0, 3, 2, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    bank().sort_mode = c.mode;
    // Each rebuild starts from slot order again, not from the last view. Mode 2 leaves Club before
    // Long Sword, yet mode 3, where both are level 10, puts Long Sword first because slot 0 comes
    // before slot 3.
    bank().rebuild_view();
    EXPECT_EQ(shown(), c.order);
  }
}

TEST_F(BankModel, SortMenuRowsSetTheModeAndGroupToggles) {
  store(0, kSword);
  store(1, kShield);
  store(2, kArrows, 0, 2);
  store(3, kArrows, 0, 3);
  open_bank();
  tap_seen(wx(300), wy(64));
  ASSERT_TRUE(bank().sort_menu_open);
  // Menu rows are 20 high and begin at y 78, and the 10 aims at a row's middle: row 3 is at 78 +
  // 60 + 10 = 148. Rows up to 3 match the sort modes, and row 4 switches grouping.
  tap_seen(wx(300), wy(78 + 20 * 3 + 10));
  EXPECT_FALSE(bank().sort_menu_open);
  EXPECT_EQ(bank().sort_mode, 3);
  EXPECT_EQ(shown(), (Slots{1, 0, 2, 3}));

  // Set away from 0 so that the jump back to the top is visible. Grouping shortens the list, here
  // from four rows to three.
  bank().scroll = 1;
  tap_seen(wx(300), wy(64));
  tap_seen(wx(300), wy(78 + 20 * 4 + 10));
  EXPECT_TRUE(bank().grouping);
  EXPECT_EQ(bank().scroll, 0);
  EXPECT_EQ(shown(), (Slots{1, 0, 2}));
  EXPECT_EQ(file_text("save/bank_Hero.cfg"), "page=0\ngrouping=1\ngrid=0\n") << "grouping is saved at once";

  tap_seen(wx(300), wy(64));
  // This point is outside the menu. The click is used up by closing it, so the sort mode stays at
  // 3.
  tap_seen(wx(100), wy(300));
  EXPECT_FALSE(bank().sort_menu_open) << "a click elsewhere only closes the menu";
  EXPECT_EQ(bank().sort_mode, 3);
}

TEST_F(BankModel, SettingsFileLinesAreReadInOrderAndWrittenAtClose) {
  const struct {
    const char* name;
    const char* text;
    int tab;
    bool grouping;
    bool grid;
  } cases[] = {
      {"a later page wins", "page=7\nx=1\npage=3\n", 3, false, false},
      {"a page past the last tab is ignored", "page=10\n", 0, false, false},
      {"flags are any number but zero", "grouping=12\ngrid=-1\n", 0, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file("save/bank_Hero.cfg", c.text);
    open_bank();
    EXPECT_EQ(bank().tab, c.tab);
    EXPECT_EQ(bank().grouping, c.grouping);
    EXPECT_EQ(bank().grid_view, c.grid);
    dialogs().disable_dialog(kBank);
    // The dialog object lives on after closing. Without this reset, the grouping set by the third
    // case could reach the file compared after the loop, which expects grouping=0.
    bank().grouping = false;
    bank().grid_view = false;
  }
  write_file("save/bank_Hero.cfg", "page=7\ngrid=1\n");
  open_bank();
  // The file said page 7, so the page=5 found below can only come from the write at closing.
  bank().show_tab(5);
  dialogs().disable_dialog(kBank);
  EXPECT_EQ(file_text("save/bank_Hero.cfg"), "page=5\ngrouping=0\ngrid=1\n");
}

TEST_F(BankModel, TheSettingsFileNameKeepsOnlyTheNamesSafeLetters) {
  // Dots and slashes are dropped from the name. A name that lost letters gets a dash and a further
  // part after it, while "Hero" is used as it is.
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"Hero", "save/bank_Hero.cfg"},
      {"../../evil", "save/bank_evil-"},
      {"a/b", "save/bank_ab-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    player().name = c.name;
    const std::string file = bank().settings_file();
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // What follows the dash is left open.
    EXPECT_EQ(file.rfind(c.file, 0), 0u) << file;
    // The search starts at 5, just behind the slash of "save/", so a further slash would mean
    // another directory.
    EXPECT_EQ(file.find('/', 5), std::string::npos) << "the file stays in save/";
    EXPECT_EQ(file.find(".."), std::string::npos);
  }
  player().name = "../../evil";
  open_bank();
  dialogs().disable_dialog(kBank);
  EXPECT_FALSE(std::filesystem::exists("../evil.cfg"));
  EXPECT_TRUE(std::filesystem::exists(bank().settings_file()));
}

TEST_F(BankModel, ATappedRowSendsTheWithdrawAndWaits) {
  store(0, kShield);
  store(12, kSword);
  open_bank();
  AudioManager::instance().clear_sound_requests();
  // Row 1 shows warehouse slot 12. The request must name the slot, found at offset 6, and not the
  // row.
  const std::vector<Bytes> sent = sent_by(1, [&] { tap_seen(row_x(), row_y(1)); });
  const auto asked = withdraws(sent);
  ASSERT_EQ(asked.size(), 1u);
  ASSERT_EQ(asked[0].size(), 8u);
  EXPECT_EQ(u16_at(asked[0], 4), 3860);
  EXPECT_EQ(u16_at(asked[0], 6), 12);
  EXPECT_EQ(bank().state, DialogBox_Bank::kWaiting);
  EXPECT_EQ(bank().withdraw_time, 10000u);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 14}}));
}

TEST_F(BankModel, WithAFullBagAWithdrawPostsTheLineAndSendsNothing) {
  define(40, "Pebble", 7);
  // Fills bag slots 0 to 49, which is the whole bag: slot 50 is used further down as one outside
  // it.
  for (int i = 0; i < 50; ++i) give_item(i, 40);
  store(0, kShield);
  open_bank();
  const std::vector<Bytes> sent = sent_by(0, [&] { tap_seen(row_x(), row_y(0)); });
  EXPECT_TRUE(withdraws(sent).empty());
  EXPECT_TRUE(posted("You cannot withdraw the item because your bag is full."));
  // The refusal comes before anything is sent, so the window must not start to wait for a reply
  // that would never come.
  EXPECT_EQ(bank().state, DialogBox_Bank::kIdle);
}

TEST_F(BankModel, WhileWaitingClicksAndClosingAreRefusedUntilTheReplyOrFiveSeconds) {
  store(0, kShield);
  open_bank();
  sent_by(1, [&] { tap_seen(row_x(), row_y(0)); });
  ASSERT_EQ(bank().state, DialogBox_Bank::kWaiting);

  // Tabs are 32 wide from x 8, so x 146 lies 10 pixels into tab 4.
  tap_seen(wx(8 + 32 * 4 + 10), wy(380));
  EXPECT_EQ(bank().tab, 0) << "a tab click is not taken";
  tap_seen(close_x(), close_y());
  EXPECT_TRUE(window_open(kBank));
  // The direct call must be refused as well as the button, so the hold lies in closing itself and
  // covers each way the window may be closed.
  dialogs().disable_dialog(kBank);
  EXPECT_TRUE(window_open(kBank));

  // The limit is tested from both sides: at 5000 ms the window still waits, and one more
  // millisecond sets it idle and clears withdraw_time. After that the close button works again.
  game.now_ms += 5000;
  frame();
  EXPECT_TRUE(texts.last("Loading...") != nullptr) << "5000 ms are still within the wait";
  EXPECT_EQ(bank().state, DialogBox_Bank::kWaiting);
  game.now_ms += 1;
  frame();
  EXPECT_EQ(texts.last("Loading..."), nullptr);
  EXPECT_EQ(bank().state, DialogBox_Bank::kIdle);
  EXPECT_EQ(bank().withdraw_time, 0u);
  tap_seen(close_x(), close_y());
  EXPECT_FALSE(window_open(kBank));
}

TEST_F(BankModel, TheTakeOutAnswerEndsTheWaitAndShowsTheClosedUpWarehouse) {
  store(0, kShield);
  store(3, kSword);
  store(5, kArrows, 0, 4);
  open_bank();
  sent_by(1, [&] { tap_seen(row_x(), row_y(0)); });
  ASSERT_EQ(bank().state, DialogBox_Bank::kWaiting);
  qm::test::MessageBuilder answer(0x0DF30752, 1);
  // Warehouse slot 0 at offset 6 and bag slot 6 at offset 8: the shield has to arrive in that bag
  // slot.
  answer.u16(6, 0).u8(8, 6);
  game.on_game_message(answer.size(), answer.data());
  EXPECT_EQ(bank().state, DialogBox_Bank::kIdle);
  ASSERT_NE(player().inventory[6], nullptr);
  EXPECT_EQ(player().inventory[6]->id, kShield);
  // Taking out slot 0 moves the items behind it down, the sword from 3 to 0 and the arrows from 5
  // to 1. The view holds slot numbers, so it has to be rebuilt with the reply or its rows would
  // name the wrong slots.
  EXPECT_EQ(shown(), (Slots{0, 1})) << "the sword and the arrows closed up to slots 0 and 1";
  EXPECT_EQ(player().warehouse[1]->id, kArrows);
  EXPECT_TRUE(posted("You took out Shield."));
  EXPECT_TRUE(std::filesystem::exists("save/bank_Hero.cfg")) << "the reply saves the settings";
}

TEST_F(BankModel, ASingleItemDroppedOnTheWindowIsDepositedWithTheTabAndKeeper) {
  carry(7, kSword, 20, 20);
  open_bank();
  // A tab other than the first, so that its number can be recognised in the message.
  bank().show_tab(3);
  const std::vector<Bytes> sent = sent_by(1, [&] { drop_at(7, wx(100), wy(200)); });
  const auto given = commands(sent, 2565);
  ASSERT_EQ(given.size(), 1u);
  const Bytes& m = given[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u16_at(m, 6), 41);
  EXPECT_EQ(u16_at(m, 8), 42);
  EXPECT_EQ(m[10], 7);
  // One field carries two values: the tab in the top byte and the count below it. Tab 3 with one
  // item is 3 * 16,777,216 + 1 = 50,331,649.
  EXPECT_EQ(u32_at(m, 11), (3u << 24) | 1u);
  EXPECT_EQ(u32_at(m, 15), 44u);
  EXPECT_EQ(u32_at(m, 19), 45u);
  // Read as a zero-terminated string that begins at offset 23.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Long Sword");
  EXPECT_EQ(m[64], 0);
  EXPECT_EQ(u32_at(m, 65), 4567u);
  EXPECT_EQ(dialogs().dropped_item_slot, 7);
  EXPECT_EQ(player().warehouse[0], nullptr) << "nothing moves before the server's notice";
}

TEST_F(BankModel, AStackOfTwoOpensTheAmountPromptAndItsConfirmationDeposits) {
  // Two is the smallest count that is a real stack. A single item goes out at once, as in the test
  // above, while this one sends nothing until the amount is confirmed.
  carry(4, kArrows, 20, 20, 2);
  open_bank();
  bank().show_tab(2);
  std::vector<Bytes> sent = sent_by(0, [&] { drop_at(4, wx(100), wy(200)); });
  EXPECT_TRUE(commands(sent, 2565).empty());
  ASSERT_TRUE(window_open(DialogBox_ItemDropAmount::kId));
  auto& prompt = *dynamic_cast<DialogBox_ItemDropAmount*>(dialogs().get_dialog(DialogBox_ItemDropAmount::kId));
  EXPECT_EQ(prompt.target_type, 1002);
  EXPECT_EQ(prompt.target_id, 4);
  EXPECT_EQ(prompt.slot, 4);
  EXPECT_EQ(prompt.target_x, 42);
  EXPECT_EQ(prompt.target_y, 43);

  // The amount is put straight into the input text and confirmed by a call, in place of typing it
  // into the prompt.
  game.input_text() = "2";
  sent = sent_by(1, [&] { on_game->confirm_item_amount(); });
  const auto given = commands(sent, 2565);
  ASSERT_EQ(given.size(), 1u);
  // The upper 2 is the tab shown when the stack was dropped and the lower 2 is the confirmed
  // amount.
  EXPECT_EQ(u32_at(given[0], 11), (2u << 24) | 2u);
  EXPECT_EQ(u32_at(given[0], 65), 4567u);
}

TEST_F(BankModel, ADepositIsRefusedOnlyWhenEverySlotIsTaken) {
  carry(7, kSword, 20, 20);
  game.server_config_bank_size = 3;
  store(0, kShield);
  store(1, kShield);
  open_bank();
  // The server's notice is not fed here, so the warehouse still holds two items afterwards and the
  // sword stays in the bag. That is why slot 2 is filled by hand and slot 7 can be dropped a
  // second time.
  std::vector<Bytes> sent = sent_by(1, [&] { drop_at(7, wx(100), wy(200)); });
  EXPECT_EQ(commands(sent, 2565).size(), 1u) << "2 of 3: the last slot takes it";
  EXPECT_FALSE(posted("There is no empty space left in warehouse."));
  store(2, kShield);
  sent = sent_by(0, [&] { drop_at(7, wx(100), wy(200)); });
  EXPECT_TRUE(commands(sent, 2565).empty());
  EXPECT_TRUE(posted("There is no empty space left in warehouse."));
}

TEST_F(BankModel, AnOpenTransactionWindowRefusesTheDepositWithALine) {
  carry(7, kSword, 20, 20);
  auto* query = dynamic_cast<DialogBox_NpcActionQuery*>(dialogs().get_dialog(20));
  ASSERT_NE(query, nullptr);
  const struct {
    int window;
    int query_mode;
    bool refused;
  } cases[] = {{17, 0, true}, {23, 0, true}, {4, 0, true}, {20, 1, true}, {20, 2, true}, {20, 0, false}};
  // Windows 17, 23 and 4 block a deposit by being open. Window 20 does so in modes 1 and 2 but not
  // in mode 0, the one case here where the item is sent.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.window) + " mode " + std::to_string(c.query_mode));
    open_bank();
    dialogs().enable_dialog(c.window, 7, 1, 0, nullptr);
    // Written after the opening, so the drop meets this case's mode whatever the opening put
    // there.
    query->mode = static_cast<std::uint8_t>(c.query_mode);
    // The bank stays on top, where the item is let go.
    dialogs().enable_dialog(kBank, 0, 0, 0, nullptr);
    EventMessageLog::instance().clear();
    const std::vector<Bytes> sent = sent_by(c.refused ? 0 : 1, [&] { drop_at(7, wx(100), wy(200)); });
    EXPECT_EQ(commands(sent, 2565).empty(), c.refused);
    EXPECT_EQ(posted("Item transaction not finished."), c.refused);
    // A window left open would spoil later cases: 17 alone would refuse the last one, which
    // expects the deposit to go through.
    dialogs().disable_dialog(c.window);
    InventoryManager::instance().reset();
  }
}

TEST_F(BankModel, SilentRefusalsOfADrop) {
  // These drops end without a command, a line in the log or the amount prompt, unlike a full
  // warehouse or an open transaction, which tell the player why.
  const struct {
    const char* name;
    int slot;
    std::function<void()> setup;
  } cases[] = {
      {"negative action state", 7, [this] { player().action = 0x80; }},
      {"slot outside the bag", 50, [] {}},
      {"empty slot", 8, [] {}},
      {"locked by another window", 7, [] { InventoryManager::instance().lock_slot(7); }},
      {"no definition", 9, [] {}},
  };
  // Slot 9 holds an item without a definition, for the last case. It lies in the bag during the
  // other cases too, but they do not drop it.
  carry(9, 999, 60, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    carry(7, kSword, 20, 20);
    open_bank();
    // Runs after the bank is open, so the blocking state is met by the drop and can't hinder the
    // opening.
    c.setup();
    EventMessageLog::instance().clear();
    const std::vector<Bytes> sent = sent_by(0, [&] { drop_at(c.slot, wx(100), wy(200)); });
    EXPECT_TRUE(commands(sent, 2565).empty());
    EXPECT_TRUE(event_lines().empty());
    EXPECT_FALSE(window_open(DialogBox_ItemDropAmount::kId));
    // Undoes the lock and the action state. Otherwise a later case could be refused for an earlier
    // one's reason and still pass.
    InventoryManager::instance().reset();
    player().action = 0;
  }
}

TEST_F(BankModel, ShowTabMovesOnlyToAnotherRealTab) {
  store(0, kSword, 0);
  store(1, kSword, 4);
  open_bank();
  // Tab 0 is already shown, and 10 and -1 do not exist, so those calls leave the scroll at 9. The
  // move to tab 4 is a real one and starts its list at the top.
  const struct {
    int asked;
    int tab;
    int scroll;
  } cases[] = {{0, 0, 9}, {10, 0, 9}, {-1, 0, 9}, {4, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    // Goes back to the first tab before the scroll is set, because a move between tabs would put
    // the scroll back to 0.
    bank().show_tab(0);
    bank().scroll = 9;
    bank().show_tab(c.asked);
    EXPECT_EQ(bank().tab, c.tab);
    EXPECT_EQ(bank().scroll, c.scroll);
  }
  // The last case ended on tab 4, so the view must already list that tab's item without a
  // rebuild_view call from the test.
  EXPECT_EQ(shown(), (Slots{1}));
}

}  // namespace
