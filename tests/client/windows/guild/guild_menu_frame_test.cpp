// The guild window's frame in the running game: opening with its requests,
// the refresh flags and the periodic requests on the shared clock, the tab
// strip, the no-guild page, the item dropped on the bank page and Enter.
#include <gtest/gtest.h>

#include "client/windows/npc/dialog_box_guild_bank_deposit_amount.h"
#include "client/windows/upgrade/window_drawing.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {
namespace {

// Each test drives the guild window through the running game: the fixture fills the player's rank
// and guild state, a frame or a tap makes the window act, and the messages it sent are compared by
// sub-type and size. The clock is the shared `now`, so a poll comes due when a test moves it and
// draws a frame. Rank -1, the fixture's start value, means no guild, so a test that needs the tab
// strip calls `join_guild` before it opens the window.
class GuildMenuFrame : public GuildMenuFixture {};

// Enabling the guild dialog alone also opens the character window, and the guild window takes over
// its position. No `join_guild` here, so the page drawn is the no-guild one.
TEST_F(GuildMenuFrame, OpensAsTheCharacterWindowsGuildTab) {
  open_guild();
  EXPECT_TRUE(window_open(DialogBox_Character::kId));
  EXPECT_EQ(menu().x, sheet().x);
  EXPECT_EQ(menu().y, sheet().y);
  EXPECT_TRUE(drawn("You are not in a guild."));
}

TEST_F(GuildMenuFrame, OpeningInAGuildAsksForInfoMembersAndTheLadder) {
  join_guild(1);
  player().tile_x = 77;
  player().tile_y = 88;
  // Three messages are awaited: guild requests 25 and 23 plus the ladder command 2760, which
  // `sub_types` leaves out because its id is not the guild request id.
  const auto sent = sent_by(3, [&] { open_guild(); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{25, 23}));
  const auto ladder = commands(sent, 2760);
  ASSERT_EQ(ladder.size(), 1u);
  EXPECT_EQ(ladder[0].size(), 27u);
  // The ladder command carries the player's tile, x at byte 6 and y at byte 8. Using 77 and 88
  // makes swapped coordinates show up.
  EXPECT_EQ(u16_at(ladder[0], 6), 77);
  EXPECT_EQ(u16_at(ladder[0], 8), 88);
  // Opening stamps the ladder clock, so the periodic ladder request counts its 5000 ms from here.
  EXPECT_EQ(menu().last_ladder_request_ms, static_cast<std::uint32_t>(now));
  // Both are bare headers: four bytes of id and two of sub-type, with no payload.
  for (const Bytes& m : guild_requests(sent)) EXPECT_EQ(m.size(), 6u);
}

TEST_F(GuildMenuFrame, RefreshFlagsSendInfoThenMembersOnceInOneFrame) {
  join_guild(3);
  open_guild();
  guild().refresh_info = 1;
  guild().refresh_members = 1;
  // Two frames are drawn but two messages expected in all. The flags must be cleared by the frame
  // that sends, otherwise the second frame would repeat both requests.
  const auto sent = sent_by(2, [&] {
    frame();
    frame();
  });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{25, 23}));
  EXPECT_EQ(guild().refresh_info, 0);
  EXPECT_EQ(guild().refresh_members, 0);
}

// The intervals are exclusive: a members poll is silent at 3000 ms and goes out at 3001, the
// ladder at 5000 and 5001. What is polled depends on what is shown, so the INFO page without a
// form stays silent even after 9000 ms.
TEST_F(GuildMenuFrame, PagesAndTheWarFormPollOnTheSharedClock) {
  join_guild(0);
  open_guild();
  struct Case {
    GuildMenuPage page;
    GuildMenuMode mode;
    std::int64_t after_ms;
    std::vector<int> guild_sent;
    std::size_t ladder_sent;
  };
  const Case cases[] = {
      {GuildMenuPage::Members, GuildMenuMode::None, 3000, {}, 0},
      {GuildMenuPage::Members, GuildMenuMode::None, 3001, {23}, 0},
      {GuildMenuPage::Ladder, GuildMenuMode::None, 5000, {}, 0},
      {GuildMenuPage::Ladder, GuildMenuMode::None, 5001, {}, 1},
      {GuildMenuPage::Info, GuildMenuMode::DeclareWar, 3001, {35}, 0},
      {GuildMenuPage::Info, GuildMenuMode::None, 9000, {}, 0},
  };
  for (const Case& c : cases) {
    menu().page = c.page;
    menu().mode = c.mode;
    const auto stamp = static_cast<std::uint32_t>(now);
    // All three stamps are reset to the present before the clock moves, so the time since an
    // earlier case cannot trigger a request in this one.
    menu().last_members_request_ms = stamp;
    menu().last_ladder_request_ms = stamp;
    menu().last_guild_list_request_ms = stamp;
    now += c.after_ms;
    const auto sent = sent_by(c.guild_sent.size() + c.ladder_sent, [&] { frame(); });
    EXPECT_EQ(sub_types(sent), c.guild_sent) << static_cast<int>(c.page) << " after " << c.after_ms;
    EXPECT_EQ(commands(sent, 2760).size(), c.ladder_sent) << static_cast<int>(c.page) << " after " << c.after_ms;
  }
  menu().mode = GuildMenuMode::None;
}

TEST_F(GuildMenuFrame, TabsAreFiftySevenWideOrFortyNineWithTheBankTab) {
  join_guild(0);
  open_guild();
  // Tab centres, six tabs of 57 from x + 8.
  const std::pair<int, GuildMenuPage> six[] = {{8 + 28, GuildMenuPage::Info},
                                              {8 + 57 + 28, GuildMenuPage::Members},
                                              {8 + 114 + 28, GuildMenuPage::War},
                                              {8 + 171 + 28, GuildMenuPage::Ladder},
                                              {8 + 228 + 28, GuildMenuPage::Chat},
                                              {8 + 285 + 28, GuildMenuPage::Upgrades}};
  for (const auto& [dx, page] : six) {
    tap_window(dx, 70);
    EXPECT_EQ(menu().page, page) << dx;
  }
  ASSERT_NE(texts.last("UPGRADES"), nullptr);
  const int six_tab_size = texts.last("UPGRADES")->size;
  EXPECT_EQ(six_tab_size, window_drawing::tab_size()) << "six tabs keep the tab size";
  // The loop left the window on UPGRADES, so this tap has to change the page. Counted from the
  // strip's start, 56 is still inside the first tab's 0 to 56.
  tap_window(8 + 56, 81);
  EXPECT_EQ(menu().page, GuildMenuPage::Info) << "x + 64 is the first tab's last pixel column, y + 81 its last row";
  // One pixel right is the MEMBERS column, so a tap that still counted as on the strip would leave
  // INFO.
  tap_window(8 + 57, 82);
  EXPECT_EQ(menu().page, GuildMenuPage::Info) << "y + 82 is below the strip";

  dialogs().enable_dialog(DialogBox_GuildMenu::kId, 10, 0, 0, nullptr);
  frame();
  EXPECT_EQ(menu().page, GuildMenuPage::Bank);
  EXPECT_TRUE(drawn("BANK"));
  // At 6 pixels a byte "UPGRADES" (48) fits a 57-pixel tab but not a
  // 49-pixel one less a pixel each side: the seven tabs are set smaller.
  const RecordedText* upgrades = texts.last("UPGRADES");
  ASSERT_NE(upgrades, nullptr);
  EXPECT_EQ(upgrades->w, 49);
  EXPECT_LT(upgrades->size, six_tab_size);
  EXPECT_EQ(texts.last("INFO")->size, upgrades->size) << "the whole strip at one size";
  tap_window(8 + 49 + 24, 70);
  EXPECT_EQ(menu().page, GuildMenuPage::Members) << "49-pixel tabs while BANK shows";
  frame();
  EXPECT_FALSE(drawn("BANK")) << "leaving the bank hides its tab";
}

TEST_F(GuildMenuFrame, TheChatTabOpensTheGuildChatPageWithItsInputLine) {
  join_guild(3);
  open_guild();
  guild().add_chat_line("Bea: rally at the gate", 12);
  // A form is left open so that the tap on the tab has something to close.
  menu().mode = GuildMenuMode::Donate;
  frame();
  EXPECT_TRUE(drawn("CHAT")) << "the chat page has its tab beside the others";
  const auto sent = guild_sent(0, [&] { tap_window(8 + 228 + 28, 70); });
  EXPECT_TRUE(sent.empty()) << "the chat ring fills by itself; the tab asks for nothing";
  EXPECT_EQ(menu().page, GuildMenuPage::Chat);
  EXPECT_EQ(menu().mode, GuildMenuMode::None) << "the tab closes the open form";
  frame();
  EXPECT_TRUE(drawn("Bea")) << "the page shows the guild chat lines";
  EXPECT_TRUE(menu().chat_input_active);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(menu().text)) << "typing goes to the chat page's line";

  // Another tab leaves the page and its input.
  tap_window(8 + 28, 70);
  EXPECT_EQ(menu().page, GuildMenuPage::Info);
  EXPECT_FALSE(menu().chat_input_active);
  EXPECT_FALSE(text_input_manager::instance().is_bound_to(menu().text));
}

TEST_F(GuildMenuFrame, ATabClickClosesAFormAndSendsItsRequestEvenOnTheCurrentTab) {
  join_guild(0);
  open_guild();
  menu().mode = GuildMenuMode::Donate;
  menu().page = GuildMenuPage::Members;
  // A fresh stamp keeps the periodic members poll quiet, so the one request 23 comes from the tap
  // itself.
  menu().last_members_request_ms = static_cast<std::uint32_t>(now);
  // The tap is 102 pixels into the strip, and 102 / 57 gives tab 1, MEMBERS, the page already
  // shown.
  const auto sent = sent_by(1, [&] { tap_window(8 + 68 + 34, 70); });
  EXPECT_EQ(sub_types(sent), (std::vector<int>{23}));
  EXPECT_EQ(menu().mode, GuildMenuMode::None);
  const auto upgrades = sent_by(1, [&] {
    menu().selected_upgrade = 2;
    // 306 pixels into the strip is tab 5, UPGRADES. It asks for 25 and drops the selected upgrade.
    tap_window(8 + 272 + 34, 70);
  });
  EXPECT_EQ(sub_types(upgrades), (std::vector<int>{25}));
  EXPECT_EQ(menu().selected_upgrade, -1);
}

TEST_F(GuildMenuFrame, WithoutAGuildOnlyTheCreateAndSearchButtonsAct) {
  // An old guild record does not make the player a member.
  set_guild_text(guild().name, "Ironhold");
  guild().info_loaded = 1;
  // The rank is still -1, and that decides membership here, although the guild state has a name
  // and is marked as loaded.
  open_guild();
  tap_window(8 + 68 + 34, 70);
  EXPECT_EQ(menu().page, GuildMenuPage::Info) << "no tab strip without a guild";
  tap_window(120 + 60, 178 + 11);
  EXPECT_TRUE(window_open(58)) << "Search Guilds opens the search window";
  tap_window(120 + 60, 148 + 11);
  EXPECT_EQ(menu().mode, GuildMenuMode::CreateGuild);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(menu().text));
  EXPECT_EQ(menu().create_emblem, -1);

  // Opened again over a half-typed form: nothing of the old name comes back.
  type("Old");
  // Reopening must empty the window's text. If "Old" survived, typing "N" would give "OldN".
  open_guild();
  tap_window(120 + 60, 148 + 11);
  type("N");
  EXPECT_EQ(menu().text, "N");
}

// Ranks 0 to 2 may deposit, while rank 3 and -1 are refused. A single item goes straight out as
// requests 31 and 29, even the stackable arrow in slot 6. The two arrows in slot 5 are taken too,
// but open the amount window and send nothing yet. Slot 9 carries nothing, so its drop is not
// taken.
TEST_F(GuildMenuFrame, BankDropDepositsOnlyForLeadershipAndAsksForStacks) {
  define(30, "Sword", 3);
  define(31, "Arrow", 4).stackable = 1;
  carry(4, 30, 0, 0);
  carry(5, 31, 0, 0, 2);
  carry(6, 31, 0, 0, 1);
  struct Case {
    int rank;
    int slot;
    bool taken;
    std::vector<int> requests;
    bool amount_window;
  };
  const Case cases[] = {
      {3, 4, false, {}, false},   {-1, 4, false, {}, false}, {2, 4, true, {31, 29}, false},
      {0, 6, true, {31, 29}, false}, {1, 5, true, {}, true},  {0, 9, false, {}, false},
  };
  for (const Case& c : cases) {
    join_guild(c.rank);
    dialogs().enable_dialog(DialogBox_GuildMenu::kId, 10, 0, 0, nullptr);
    // The rank 1 case leaves the amount window open. Closing it before each case keeps it from
    // counting for the next.
    dialogs().disable_dialog(DialogBox_GuildBankDepositAmount::kId);
    // `on_item_drop` takes no arguments, so the dragged slot reaches it through the mouse cursor's
    // selection, which is cleared again after the case.
    mouse_cursor::select(2, c.slot, 0, 0);
    bool taken = false;
    const auto sent = guild_sent(c.requests.size(), [&] { taken = menu().on_item_drop(); });
    std::vector<int> types;
    for (const Bytes& m : sent) types.push_back(u16_at(m, 4));
    EXPECT_EQ(taken, c.taken) << c.rank << "/" << c.slot;
    EXPECT_EQ(types, c.requests) << c.rank << "/" << c.slot;
    EXPECT_EQ(window_open(DialogBox_GuildBankDepositAmount::kId), c.amount_window) << c.rank << "/" << c.slot;
    if (!c.requests.empty()) {
      EXPECT_EQ(sent[0].size(), 14u);
      // The first request names the inventory slot at byte 6 and holds zero in the four bytes at
      // 10.
      EXPECT_EQ(sent[0][6], c.slot);
      EXPECT_EQ(u32_at(sent[0], 10), 0u);
    }
    mouse_cursor::clear_selection();
  }
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Tests of the Enter key, which acts on a form only while typing is bound to the window's own
// text. `open_form` therefore sets the mode and starts the input together.
class GuildMenuEnter : public GuildMenuFixture {
 protected:
  // A form open with its input on the window's text, as the pages open them.
  void open_form(GuildMenuMode mode, const std::string& typed) {
    join_guild(0);
    open_guild();
    menu().mode = mode;
    // The forms share one text field, so it is emptied first and a case does not begin with the
    // last one's typing.
    menu().text.clear();
    text_input_manager::instance().start_input(wx(64), wy(165), 37, menu().text);
    type(typed);
  }
};

// An empty or zero donation and an empty war target send nothing, yet the form still closes. An
// empty message of the day is a valid edit and is sent, which clears the old one. The sizes
// include the six-byte header, so the 44-byte message leaves 38 bytes: 37 characters and a
// terminator.
TEST_F(GuildMenuEnter, SubmitsTheOpenFormAndClosesIt) {
  struct Case {
    GuildMenuMode mode;
    std::string typed;
    std::vector<int> sent;
    std::size_t size;
  };
  const Case cases[] = {
      {GuildMenuMode::Donate, "250", {27}, 14},    {GuildMenuMode::Donate, "", {}, 0},
      {GuildMenuMode::Donate, "0", {}, 0},         {GuildMenuMode::DeclareWar, "Ashen", {37}, 30},
      {GuildMenuMode::DeclareWar, "", {}, 0},      {GuildMenuMode::EditMotd, "Rally at dawn", {52}, 44},
      {GuildMenuMode::EditMotd, "", {52}, 44},
  };
  for (const Case& c : cases) {
    open_form(c.mode, c.typed);
    menu().donate_currency = 2;
    const auto sent = guild_sent(c.sent.size(), [&] { enter(); });
    EXPECT_EQ(sub_types(sent), c.sent) << static_cast<int>(c.mode) << " '" << c.typed << "'";
    EXPECT_EQ(menu().mode, GuildMenuMode::None);
    EXPECT_FALSE(text_input_manager::instance().active);
    // The form and input checks above run for the silent cases too; what follows reads a message
    // and needs one.
    if (c.sent.empty()) continue;
    EXPECT_EQ(sent[0].size(), c.size);
    if (c.mode == GuildMenuMode::Donate) {
      EXPECT_EQ(sent[0][6], 2);
      EXPECT_EQ(u32_at(sent[0], 10), 250u);
    } else {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 6)), c.typed);
    }
  }
  // The last case saved an empty text over "Rally at dawn", so the guild state must be empty as
  // well.
  EXPECT_EQ(std::string(guild_field_text(guild().motd)), "") << "Enter saves like the Save button";
}

TEST_F(GuildMenuEnter, MotdEnterShowsTheTextAtOnceCutTo37) {
  // 37 is also the length limit `open_form` gives the input, so the longest text that can be typed
  // must arrive whole.
  open_form(GuildMenuMode::EditMotd, std::string(37, 'm'));
  enter();
  EXPECT_EQ(std::string(guild_field_text(guild().motd)), std::string(37, 'm'));
}

TEST_F(GuildMenuEnter, AChatLineBeingTypedStaysTheChatBars) {
  open_form(GuildMenuMode::Donate, "");
  game.chat_input.clear();
  // Starting the chat bar's input takes the binding away from the form's text while the mode stays
  // Donate.
  text_input_manager::instance().start_input(10, 500, 80, game.chat_input);
  type("hello");
  const auto sent = guild_sent(0, [&] { enter(); });
  EXPECT_TRUE(sent.empty());
  // An empty donation would send nothing either way, so the form still being open is what proves
  // Enter passed it by.
  EXPECT_EQ(menu().mode, GuildMenuMode::Donate) << "the form waits for its own Enter";
}

TEST_F(GuildMenuEnter, TheChatPageSendsItsLineAsGuildChat) {
  join_guild(2);
  open_guild();
  menu().page = GuildMenuPage::Chat;
  menu().chat_input_active = true;
  // A scrolled-back list lets the test see that sending returns it to 0.
  menu().chat_scroll = 4;
  text_input_manager::instance().start_input(wx(8), wy(468), 120, menu().text);
  type("hi all");
  // The line does not travel as a guild request, so all messages are collected and searched for
  // the text with its "^" prefix.
  const auto sent = sent_by(1, [&] { enter(); });
  bool found = false;
  for (const Bytes& m : sent) {
    const std::string bytes(m.begin(), m.end());
    found = found || bytes.find("^hi all") != std::string::npos;
  }
  EXPECT_TRUE(found) << "the line goes out with the guild channel character";
  EXPECT_FALSE(menu().chat_input_active);
  EXPECT_TRUE(menu().text.empty());
  EXPECT_EQ(menu().chat_scroll, 0);
}

}  // namespace
}  // namespace qm::test
