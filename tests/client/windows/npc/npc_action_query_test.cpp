// The NPC action menu as the player meets it: the option lists by NPC, the
// actions each option takes, the refusals, and the item questions.
#include "client/windows/npc/dialog_box_npc_action_query.h"

#include <gtest/gtest.h>

#include "client/ui/hud/npc_panel.h"
#include "client/windows/items/inventory_manager.h"
#include "client/windows/npc/npc_texts.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
using Labels = std::vector<std::string>;

// Opens window 20 with the static open_with, lets a frame draw the options, and clicks them by the
// rectangles the window reports. The mode decides how the other arguments are read, and together
// they select the option list. An option then opens a window, sends a command, or is refused with
// a posted message. Game state such as stats, distance, stored items and other open windows is set
// beforehand because it decides between these outcomes. Most tests check commands by number and by
// the bytes at fixed offsets.
class NpcActionQuery : public qm::test::NpcWindowFixture {
 protected:
  DialogBox_NpcActionQuery& query() { return window<DialogBox_NpcActionQuery>(20); }
  // The arguments change meaning with the mode. For an NPC menu, `first` is usually the window to
  // open and `menu_code` the kind of NPC. In the item modes 1 to 3, `first` is the inventory slot
  // and `menu_code` carries the quantity; in modes 2 and 3, `second` is the kind of NPC.
  void open(int type, int first, int second, int menu_code, int target = 0, int tx = 0, int ty = 0,
            const std::string& name = "Npc") {
    DialogBox_NpcActionQuery::open_with(type, first, second, menu_code, target, tx, ty, name);
    hover(0, 0);
  }
  // The centre of option `i` as the window drew it.
  std::pair<int, int> option(int i) {
    const auto r = query().option_rect(i);
    EXPECT_TRUE(r.found) << i;
    return {r.x + r.w / 2, r.y + r.h / 2};
  }
  std::vector<Bytes> click_option(int i, std::size_t expected = 0) {
    const auto [ox, oy] = option(i);
    // The coordinates are copied into captures of their own, since a lambda cannot capture
    // structured bindings directly before C++20.
    return sent_by(expected, [&, ox = ox, oy = oy] { tap(ox, oy); });
  }
  // Makes all stats equal to the server's base value, which counts as having spent nothing. One
  // stat above the base is enough to lift the restriction.
  void set_stats(int value) {
    game.server_config_base_stat = 10;
    player().base_stats.fill(value);
  }
};

TEST_F(NpcActionQuery, OptionListsByNpc) {
  struct Case {
    const char* who;
    int mode, first, second, menu_code;
    bool talk_open;
    Labels labels;
  };
  const Case cases[] = {
      {"city hall officer", 0, 13, 0, 25, false, {"Offer", "Get Dk Set", "Get Dk Item", "Cancel"}},
      {"warehouse keeper", 0, 14, 0, 20, false, {"Withdraw", "Talk", "Cancel"}},
      {"warehouse keeper while talking", 0, 14, 0, 20, true, {"Withdraw", "Cancel"}},
      {"blacksmith", 5, 11, 2, 24, false,
       {"Buy Item", "Sell Item", "Repair", "Repair All", "Recovery Items", "Cancel"}},
      {"shop keeper", 5, 11, 1, 15, false, {"Buy Item", "Sell Item", "Rest", "Recovery Items", "Cancel"}},
      {"other shop", 5, 11, 3, 40, false, {"Buy Item", "Sell Item", "Talk", "Cancel"}},
      {"magic teacher", 0, 16, 0, 19, false, {"Learn", "Learn All", "Talk", "Cancel"}},
      {"guildhall officer", 0, 7, 0, 26, false, {"Guild", "Search Guilds", "Bank", "Cancel"}},
      {"wanted board", 0, 0, 0, 32, false, {"Search Wanted", "Bounty Board", "Cancel"}},
      {"pet officer", 0, 73, 0, 29, false, {"Buy Pet", "Cancel"}},
      {"mail box", 0, 56, 0, 27, false, {"Open Mail Box", "Talk", "Cancel"}},
      {"event officer", 6, 0, 0, 90, false, {"Open Menu", "Scores", "Info", "Cancel"}},
      {"guard", 4, 0, 0, 21, false, {"Talk", "Cancel"}},
      {"guard while talking", 4, 0, 0, 21, true, {"Cancel"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // Talk is left out of the list while window 21 is open. The window is set either way for each
    // case, since the previous case may have left it open.
    if (c.talk_open) {
      dialogs().enable_dialog(21, 0, 0, 0, nullptr);
    } else {
      dialogs().disable_dialog(21);
    }
    open(c.mode, c.first, c.second, c.menu_code);
    EXPECT_EQ(query().current_options().labels, c.labels);
    EXPECT_EQ(query().current_options().disabled_mask, 0u);
    EXPECT_EQ(query().option_count, static_cast<int>(c.labels.size()));
  }
}

TEST_F(NpcActionQuery, ItemQuestionsOfferSellRepairAndDeposit) {
  define_item(2, "Long Sword");
  CItem& potion = define_item(3, "Potion");
  potion.stackable = 1;
  // Slot 0 holds a sword and slot 1 a stack of five potions. Repair needs both the blacksmith,
  // kind 24, and an item that is not stackable, so the stack loses that option, as does the sword
  // at kind 15.
  give_item(0, 2);
  give_item(1, 3, 5);
  struct Case {
    const char* what;
    int mode, slot, kind;
    Labels labels;
  };
  const Case cases[] = {
      {"sword at the blacksmith", 2, 0, 24, {"Sell Item", "Repair", "Cancel"}},
      {"stack at the blacksmith", 2, 1, 24, {"Sell Item", "Cancel"}},
      {"sword at the shop", 2, 0, 15, {"Sell Item", "Cancel"}},
      {"warehouse", 3, 0, 20, {"Deposit", "Cancel"}},
      {"give", 1, 0, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Giving has no labels at all because its two buttons sit at fixed places in the window and
    // are not drawn as a list.
    open(c.mode, c.slot, c.kind, 1);
    EXPECT_EQ(query().current_options().labels, c.labels);
  }
}

TEST_F(NpcActionQuery, GetDkIsGreyedAndRefusedWhileStatsAreUnspent) {
  set_stats(10);
  open(0, 13, 0, 25);
  // Bit i stands for option i, so 0b0110 greys options 1 and 2, the two Dk entries, and leaves
  // Offer and Cancel usable.
  EXPECT_EQ(query().current_options().disabled_mask, 0b0110u);
  auto sent = click_option(1);
  EXPECT_TRUE(commands(sent, 2690).empty());
  EXPECT_TRUE(posted(npc_text::kSpendStatsFirst));
  EXPECT_TRUE(query().enabled) << "the menu stays open";

  player().strength = 11;
  // No frame is drawn in between: the mask is worked out from the player's stats when asked for.
  EXPECT_EQ(query().current_options().disabled_mask, 0u);
  sent = click_option(2, 1);
  ASSERT_EQ(commands(sent, 2691).size(), 1u);
  EXPECT_EQ(commands(sent, 2691)[0].size(), 27u);
  EXPECT_FALSE(query().enabled);
}

TEST_F(NpcActionQuery, MenuOptionsOpenTheirWindows) {
  struct Case {
    const char* what;
    int mode, first, second, menu_code, option;
    int opens;
  };
  // The option is an index into that NPC's own list. Recovery Items is 3 for the shop keeper,
  // while the blacksmith's longer list has it at 4. Several entries open the window named by
  // `first`, but selling, repair and recovery open windows of their own.
  const Case cases[] = {
      {"offer opens the city hall", 0, 13, 0, 25, 0, 13},
      {"buy item opens the shop", 5, 11, 1, 15, 0, 11},
      {"sell item", 5, 11, 2, 24, 1, 31},
      {"repair", 5, 11, 2, 24, 2, 72},
      {"recovery items", 5, 11, 1, 15, 3, 89},
      {"wanted list", 0, 0, 0, 32, 0, 67},
      {"bounties", 0, 0, 0, 32, 1, 112},
      {"search guilds", 0, 7, 0, 26, 1, 58},
      {"pets", 0, 73, 0, 29, 0, 73},
      {"stable", 0, 121, 0, 31, 0, 121},
      {"auction house", 0, 60, 0, 28, 0, 60},
      {"event menu", 6, 0, 0, 90, 0, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target is closed first so that finding it open proves the click opened it.
    dialogs().disable_dialog(c.opens);
    open(c.mode, c.first, c.second, c.menu_code, 0, 0, 0, "Keeper");
    click_option(c.option);
    EXPECT_TRUE(dialogs().is_enabled(c.opens));
    EXPECT_FALSE(query().enabled);
  }
}

TEST_F(NpcActionQuery, CommandsAndTalkCodes) {
  struct Case {
    const char* what;
    int mode, first, second, menu_code, option;
    std::uint16_t command;
    std::uint32_t value1;
    const char* text;
  };
  // For the talk command, value1 says who is speaking. Guards send their menu code, 21 or 68,
  // whereas the other shop derives it from `second`: 1 gives 2 and 2 gives 3.
  const Case cases[] = {
      {"learn all", 0, 16, 0, 19, 1, 2711, 0, nullptr},
      {"repair all", 5, 11, 2, 24, 3, 3856, 0, nullptr},
      {"rest", 5, 11, 1, 15, 2, 2740, 0, nullptr},
      {"guildhall", 0, 7, 0, 26, -1, 0, 0, nullptr},
      {"other shop talks as shop keeper", 5, 11, 1, 40, 2, 2586, 2, npc_text::kTalkShopKeeper},
      {"other shop talks as blacksmith", 5, 11, 2, 40, 2, 2586, 3, npc_text::kTalkBlacksmith},
      {"warehouse", 0, 14, 0, 20, 1, 2586, 5, npc_text::kTalkWarehouse},
      {"sorcerer", 0, 16, 0, 19, 2, 2586, 6, npc_text::kTalkSorcerer},
      {"guard", 4, 0, 0, 21, 0, 2586, 21, npc_text::kTalkGuard},
      {"town maiden", 4, 0, 0, 68, 0, 2586, 68, npc_text::kTalkTownMaiden},
      {"scores", 6, 0, 0, 90, 1, 2771, 0, nullptr},
  };
  for (const Case& c : cases) {
    if (c.option < 0) continue;
    SCOPED_TRACE(c.what);
    open(c.mode, c.first, c.second, c.menu_code);
    const auto sent = commands(click_option(c.option, 1), c.command);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 27u);
    EXPECT_EQ(u32_at(sent[0], 11), c.value1);
    // Command 2771 leaves the position fields at zero; the others carry the player's position,
    // (120, 130).
    const bool at_player = c.command != 2771;
    EXPECT_EQ(u16_at(sent[0], 6), at_player ? 120 : 0);
    EXPECT_EQ(u16_at(sent[0], 8), at_player ? 130 : 0);
    if (c.text != nullptr) {
      EXPECT_TRUE(posted(c.text));
    }
  }
}

TEST_F(NpcActionQuery, GiveReachesFourTilesAndNothingGoesDuringAnExchange) {
  give_item(4, 1);
  struct Case {
    int dx;
    int option;
    std::uint16_t command;
    const char* refusal;
  };
  // The reach is tested on both sides of the player and includes its limit: four tiles pass, five
  // are refused. Option 0 gives the item and option 1 proposes an exchange, each with its own
  // refusal text.
  const Case cases[] = {
      {4, 0, 2565, nullptr},
      {5, 0, 2565, npc_text::kTooFarGive},
      {-4, 1, 2590, nullptr},
      {-5, 1, 2590, npc_text::kTooFarExchange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    // The message log is shared, so it is emptied to keep a refusal from an earlier case from
    // satisfying posted().
    EventMessageLog::instance().clear();
    open(1, 4, 1, 3, 777, 120 + c.dx, 130, "Ana");
    // The buttons are found by fixed offsets, Give from x 24 and Exchange from x 126, because this
    // mode has no option list to ask for rectangles.
    const int bx = query().x + (c.option == 0 ? 24 : 126) + 40;
    const int by = query().y + 86;
    const auto sent = commands(sent_by(c.refusal == nullptr ? 1 : 0, [&] { tap(bx, by); }), c.command);
    // The window closes on success and when the target is too far, unlike the open exchange
    // further down, which leaves it open.
    EXPECT_FALSE(query().enabled);
    if (c.refusal != nullptr) {
      EXPECT_TRUE(sent.empty());
      EXPECT_TRUE(posted(c.refusal));
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    // The slot is one byte at offset 10, followed by the quantity, the target's x and y, the
    // item's name from 23 and the target's id at 65. The name is that of the item, not of the
    // receiver.
    ASSERT_EQ(m.size(), 69u);
    EXPECT_EQ(m[10], 4) << "slot";
    EXPECT_EQ(u32_at(m, 11), 3u) << "quantity";
    EXPECT_EQ(u32_at(m, 15), static_cast<std::uint32_t>(120 + c.dx));
    EXPECT_EQ(u32_at(m, 19), 130u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Dagger");
    EXPECT_EQ(u32_at(m, 65), 777u);
  }

  // With window 27 open the target is only one tile away, so distance cannot be the reason for the
  // refusal.
  dialogs().enable_dialog(27, 0, 0, 0, nullptr);
  open(1, 4, 1, 3, 777, 121, 130, "Ana");
  const auto sent = sent_by(0, [&] { tap(query().x + 60, query().y + 86); });
  EXPECT_TRUE(commands(sent, 2565).empty());
  EXPECT_TRUE(posted(npc_text::kTransactionOpen));
  EXPECT_TRUE(query().enabled);
}

TEST_F(NpcActionQuery, DepositReachesEightTilesAndTheWarehouseIsFullOnlyWhenFull) {
  give_item(2, 1);
  game.server_config_bank_size = 3;
  // Rebuilds the three usable warehouse slots from scratch, with the first `stored` of them
  // filled, so the calls do not affect one another.
  const auto deposit = [&](int dx, int stored, std::size_t expected) {
    for (int i = 0; i < 3; ++i) player().warehouse[static_cast<std::size_t>(i)].reset();
    for (int i = 0; i < stored; ++i) player().warehouse[static_cast<std::size_t>(i)] = std::make_unique<CItem>();
    for (auto& w : player().warehouse) {
      if (w != nullptr) w->id = 1;
    }
    EventMessageLog::instance().clear();
    // The target is moved by the same amount on both axes. At 8 tiles each the deposit still goes
    // through, so the axes are not added together, which would make 16.
    open(3, 2, 20, 6, 500, 120 + dx, 130 - dx);
    return commands(click_option(0, expected), 2565);
  };
  auto sent = deposit(8, 2, 1);
  ASSERT_EQ(sent.size(), 1u) << "the last free slot takes it";
  EXPECT_EQ(sent[0][10], 2);
  EXPECT_EQ(u32_at(sent[0], 11), 6u);
  EXPECT_EQ(u32_at(sent[0], 65), 500u);
  // The warehouse is empty here and the keeper is one tile away in the next call, so each refusal
  // has a single possible cause.
  EXPECT_TRUE(deposit(9, 0, 0).empty());
  EXPECT_TRUE(posted(npc_text::kTooFarGive));
  EXPECT_TRUE(deposit(1, 3, 0).empty());
  EXPECT_TRUE(posted(npc_text::kWarehouseFull));
}

TEST_F(NpcActionQuery, KeepsNamesBoundedAndReleasesTheItem) {
  const std::string forty(40, 'N');
  // Names are cut to 31 characters.
  open(0, 13, 0, 25, 0, 0, 0, forty);
  EXPECT_EQ(query().name, std::string(31, 'N'));
  // The explicit length of 5 keeps the zero byte inside the string; without it the literal would
  // already end at "Ab" and the cut would go untested.
  open(0, 13, 0, 25, 0, 0, 0, std::string("Ab\0cd", 5));
  EXPECT_EQ(query().name, "Ab");

  give_item(6, 1);
  // The lock stands for the item being held while the question is open. If closing did not release
  // it, the slot would stay locked.
  InventoryManager::instance().lock_slot(6);
  open(2, 6, 24, 1);
  dialogs().disable_dialog(20);
  EXPECT_FALSE(InventoryManager::instance().is_slot_locked(6)) << "closing lets the item go";
}

TEST_F(NpcActionQuery, WithoutALayoutTheRowsStartPastTheWindowEdge) {
  open(4, 0, 0, 21);
  ASSERT_FALSE(query().layout_valid);
  const int x = query().x;
  // This y is 3 pixels into the first row, so the two clicks below differ in x alone: the window's
  // own x hits nothing, and one pixel further right hits Talk.
  const int y = query().y + 8 + 3;
  EXPECT_TRUE(sent_by(0, [&] { tap(x, y); }).empty());
  EXPECT_TRUE(query().enabled) << "a click at window x is on no row";
  EXPECT_EQ(commands(sent_by(1, [&] { tap(x + 1, y); }), 2586).size(), 1u);
}

TEST_F(NpcActionQuery, TheSorcerersPanelIsATwoByTwoGridWhereARowClickActs) {
  // Opened by a click at (300, 200): the panel is centred there, and its
  // second column's first cell is "Learn All".
  const Labels labels = {"Learn", "Learn All", "Talk", "Cancel"};
  // The mouse must be in place before open_with, because the panel is positioned from where the
  // mouse is at that moment. The hover to (0, 0) afterwards draws it without moving it.
  hover(300, 200);
  DialogBox_NpcActionQuery::open_with(0, 16, 0, 19, 0, 0, 0, "Sorcerer");
  hover(0, 0);
  const NpcPanelPosition at = npc_panel_layout("Sorcerer", labels, 300, 200);
  EXPECT_EQ(query().x, at.x);
  EXPECT_EQ(query().y, at.y);
  EXPECT_EQ(query().w, at.width);
  EXPECT_EQ(query().h, at.total_height);
  // The panel function is called here for the hit rectangles it returns, using the same position
  // and labels as the window, so the click can be aimed without fixed numbers.
  const NpcPanelHits rested = draw_npc_interaction_panel(nullptr, at.x, at.y, "Sorcerer", labels, 0, 0);
  ASSERT_EQ(rested.options.size(), 4u);
  // Options fill the grid row by row: 0 and 1 share a row, 0 and 2 share a column.
  EXPECT_EQ(rested.options[1].y, rested.options[0].y);
  EXPECT_GT(rested.options[1].x, rested.options[0].x);
  EXPECT_EQ(rested.options[2].x, rested.options[0].x);
  const auto& cell = rested.options[1];
  const auto sent = commands(sent_by(1, [&] { tap(cell.x + cell.width / 2, cell.y + cell.height / 2); }), 2711);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_FALSE(query().enabled);
}

}  // namespace
