// The wanted list in the running game screen: answers fed through the
// game's notify dispatch, the player's taps and typing, the list requests
// read back at the scripted server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/windows/bounties/dialog_box_bounties.h"
#include "client/windows/bounties/dialog_box_wanted_list.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_list_texts.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/chat/text_input_manager.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

using qm::test::Bytes;
using qm::test::MessageBuilder;
using qm::test::u16_at;

constexpr std::uint16_t kWantedAnswer = 3116;
// Entries follow the count byte at 6 without gaps, so entry i starts at 7 + 94 * i: the second one
// at byte 101.
constexpr std::size_t kEntryAt = 7;
constexpr std::size_t kEntrySize = 94;

// The tests fill this by position, so the field order matters: {"Low", 1, 30, 500, 4, 0} is town
// 1, level 30, 500 gold, wanted level 4, progress 0.
struct Outlaw {
  std::string name;
  std::uint8_t town = 1;
  std::uint16_t level = 10;
  std::uint32_t gold = 0;
  std::uint8_t wanted = 0;
  std::uint8_t progress = 0;
};

// A negative count writes the real number of outlaws; any other value goes into the count byte as
// given, whether or not it agrees with the entries that follow.
MessageBuilder answer(const std::vector<Outlaw>& outlaws, int count = -1) {
  MessageBuilder m(qm::test::kNotifyId, kWantedAnswer);
  m.u8(6, static_cast<std::uint8_t>(count < 0 ? outlaws.size() : static_cast<std::size_t>(count)));
  for (std::size_t i = 0; i < outlaws.size(); ++i) {
    const std::size_t at = kEntryAt + kEntrySize * i;
    const Outlaw& o = outlaws[i];
    m.text(at, o.name, 11).u16(at + 11, o.level).u8(at + 13, o.town).u8(at + 17, o.wanted).u8(at + 19, o.progress);
    // The write to the entry's last byte, at + 93, makes the message cover the full 94 bytes even
    // though the fields before it end earlier.
    m.u32(at + 21, o.gold).u8(at + 93, 0);
  }
  // With no entry to stretch it, the message is set to end right after the count byte.
  if (outlaws.empty()) m.length(7);
  return m;
}

std::vector<Outlaw> named(const std::vector<std::string>& names) {
  std::vector<Outlaw> out;
  for (const std::string& n : names) out.push_back({n});
  return out;
}

class WantedListWindow : public qm::test::NpcWindowFixture {
 protected:
  // The scale sits in the shared configuration and outlives the test, so the old value is kept for
  // the destructor. The fixed tap offsets below are meant for 100 percent.
  WantedListWindow() {
    saved_scale_pct_ = ConfigManager::get().display.f5ScalePct;
    ConfigManager::get().display.f5ScalePct = 100;
  }
  // A test may end while a text field still has the cursor. Input is ended here, before the base
  // class destructor runs.
  ~WantedListWindow() override {
    text_input_manager::end_input();
    ConfigManager::get().display.f5ScalePct = saved_scale_pct_;
  }
  int saved_scale_pct_ = 0;

  DialogBox_WantedList& wanted() { return window<DialogBox_WantedList>(DialogBox_WantedList::kId); }
  // The frame belongs to opening: the first list request goes out during this call, which the
  // timing test at the end relies on.
  void open() {
    dialogs().enable_dialog(DialogBox_WantedList::kId, 0, 0, 0, nullptr);
    frame();
  }
  // The mouse rests in the last pixel of an 800 x 600 screen, away from the places the taps aim
  // at.
  void frame() { hover(799, 599); }
  void receive(const MessageBuilder& m) { receive(m.data(), m.size()); }
  void receive(const std::uint8_t* bytes, std::size_t size) {
    ASSERT_TRUE(game.notify_dispatch(qm::test::kNotifyId, bytes, size));
  }
  void tap_at(int dx, int dy) { tap(wanted().x + dx, wanted().y + dy); }
  void tap_search() { tap_at(60, 50); }
  void tap_tab(int i) { tap_at(195 + 79 * i + 30, 50); }
  void tap_sort() { tap_at(460, 50); }
  // Places run left to right in rows of three. Place 4 is column 1, row 1, so the tap lands at 26
  // + 160 + 70 = 256 and 84 + 172 + 80 = 336.
  void tap_poster(int j) { tap_at(26 + (j % 3) * 160 + 70, 84 + (j / 3) * 172 + 80); }
  // The row of page buttons is centred on 260, so its start depends on how many pages there are.
  // With two pages, button 2 is tapped at 260 - 28 + 28 + 10 = 270. `n` counts from 1, while the
  // window's `page` counts from 0.
  void tap_page(int pages, int n) { tap_at(260 - pages * 14 + (n - 1) * 28 + 10, 435); }
  // Runs the window's own filter and sort and turns the resulting indices into names. Just the
  // first n places of `order` are filled in; the result spans all pages, not the posters of the
  // current one.
  std::vector<std::string> visible() {
    std::array<int, kWantedEntries> order{};
    const int n = filter_and_sort_wanted(wanted(), order);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.emplace_back(entry_name(wanted().entries[static_cast<std::size_t>(order[i])]));
    return out;
  }
  std::size_t list_requests(const std::function<void()>& act) {
    return commands(sent_by(0, act), DialogBox_WantedList::kListCommand).size();
  }
};

TEST_F(WantedListWindow, AnAnswerFillsAtMostThirtyTwoAndCountZeroEmpties) {
  open();
  std::vector<Outlaw> many;
  // Forty is more than the window holds, and both the count byte and the entries say forty, so the
  // limit of 32 has to come from the receiving side.
  for (int i = 0; i < 40; ++i) many.push_back({"Out" + std::to_string(i)});
  receive(answer(many));
  EXPECT_EQ(wanted().entry_count, 32);
  EXPECT_EQ(visible().size(), 32u);

  receive(answer({}, 0));
  EXPECT_EQ(wanted().entry_count, 0);
  EXPECT_TRUE(visible().empty());
  // The old records stay in place behind a count of 0, so anything that reads `entries` must stop
  // at `entry_count`.
  EXPECT_EQ(entry_name(wanted().entries[0]), "Out0") << "an empty answer leaves the records alone";
  // The recorded draws are dropped first, so the text found below must come from the frame after
  // the empty answer.
  texts.draws.clear();
  frame();
  EXPECT_NE(texts.last(wanted_texts::kNoOutlaws), nullptr);
}

TEST_F(WantedListWindow, AShortAnswerKeepsOnlyTheWholeEntriesAndSaysSo) {
  qm::test::LogCapture log;
  open();
  const MessageBuilder m = answer(named({"Ann", "Bob", "Cid"}));
  // Three entries need 7 + 3 * 94 = 289 bytes and 249 are handed over. Two entries end at byte
  // 195; the third lacks its last 40 bytes and is left out whole.
  receive(m.data(), m.size() - 40);
  EXPECT_EQ(visible(), (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(log.count(wanted_texts::kShortAnswer), 1u);
  // Six bytes end just before the count at byte 6. The window then shows nothing rather than the
  // two outlaws it had.
  receive(m.data(), 6);
  EXPECT_EQ(wanted().entry_count, 0);
}

TEST_F(WantedListWindow, ATenCharacterNameStaysWholeAndTheEleventhByteIsAlwaysTheEnd) {
  open();
  MessageBuilder m = answer(named({"Abcdefghij", "x"}));
  // A server that fills the whole field.
  m.text(kEntryAt + kEntrySize, "Klmnopqrstu", 11);
  receive(m);
  EXPECT_EQ(entry_name(wanted().entries[0]), "Abcdefghij");
  EXPECT_EQ(entry_name(wanted().entries[1]), "Klmnopqrst");
  EXPECT_EQ(wanted().entries[1].name[10], '\0');
}

TEST_F(WantedListWindow, TypedSearchMatchesAnyCaseAndCombinesWithTheTownTab) {
  open();
  // No outlaw has any gold here, so sorting by reward leaves them all equal and the expected lists
  // are simply in arrival order.
  std::vector<Outlaw> outlaws = {{"Barbar", 1}, {"ARwen", 2}, {"Zed", 1}, {"Carl", 2}};
  receive(answer(outlaws));
  tap_search();
  ASSERT_TRUE(is_wanted_search_active(wanted()));
  // The filter must work before Enter is pressed; Enter then ends the typing and leaves the text
  // in `search_text`.
  type("ar");
  EXPECT_EQ(visible(), (std::vector<std::string>{"Barbar", "ARwen", "Carl"})) << "the live text filters";
  enter();
  EXPECT_FALSE(is_wanted_search_active(wanted()));
  EXPECT_EQ(wanted().search_text, "ar");
  tap_tab(2);
  EXPECT_EQ(visible(), (std::vector<std::string>{"ARwen", "Carl"}));
  tap_tab(1);
  EXPECT_EQ(visible(), (std::vector<std::string>{"Barbar"}));

  // Search, tab and sort outlive closing; the entries do not.
  dialogs().disable_dialog(DialogBox_WantedList::kId);
  open();
  EXPECT_EQ(wanted().entry_count, 0);
  EXPECT_EQ(wanted().search_text, "ar");
  EXPECT_EQ(wanted().town_tab, 1);
}

TEST_F(WantedListWindow, SortsDescendingAndEqualKeysKeepArrivalOrder) {
  open();
  // "First" and "Second" agree in gold, level, wanted level and progress, so their order shows in
  // each mode whether equal keys keep their places.
  receive(answer({{"Low", 1, 30, 500, 4, 0},
                  {"First", 1, 50, 900, 3, 99},
                  {"Second", 2, 50, 900, 3, 99},
                  {"Top", 2, 10, 100, 5, 0}}));
  ASSERT_EQ(wanted().sort_mode, 0);
  EXPECT_EQ(visible(), (std::vector<std::string>{"First", "Second", "Low", "Top"})) << "reward";
  tap_sort();
  EXPECT_EQ(visible(), (std::vector<std::string>{"First", "Second", "Low", "Top"})) << "level";
  tap_sort();
  // The wanted level decides before the progress does: 5 at 0, then 4 at 0, then the two at 3 with
  // 99.
  EXPECT_EQ(visible(), (std::vector<std::string>{"Top", "Low", "First", "Second"}))
      << "wanted: level 3 at 99 % stays below level 4 at 0 %";
  // The third tap wraps the mode from 2 back to 0.
  tap_sort();
  EXPECT_EQ(wanted().sort_mode, 0);
}

TEST_F(WantedListWindow, SevenOutlawsMakeTwoPagesAndANarrowerSearchClampsThePage) {
  open();
  // Six posters fit on a page, so "Bb7" stands alone on the second. It is also the one name that
  // "aa" does not match.
  receive(answer(named({"Aa1", "Aa2", "Aa3", "Aa4", "Aa5", "Aa6", "Bb7"})));
  frame();
  EXPECT_EQ(wanted_page_count(static_cast<int>(visible().size())), 2);
  tap_page(2, 2);
  EXPECT_EQ(wanted().page, 1);
  tap_poster(0);
  EXPECT_EQ(wanted().selected_name, "Bb7") << "the one poster of page 2";
  tap_at(400, 386);  // back
  EXPECT_TRUE(wanted().selected_name.empty());

  wanted().search_text = "aa";
  // The page is brought back into range while a frame is processed; changing the search text by
  // itself does not move it.
  frame();
  EXPECT_EQ(wanted().page, 0) << "six results fit on one page";

  wanted().search_text.clear();
  tap_page(2, 2);
  ASSERT_EQ(wanted().page, 1);
  receive(answer(named({"Aa1", "Aa2", "Aa3"})));
  frame();
  EXPECT_EQ(wanted().page, 0) << "a refresh with fewer outlaws";
  EXPECT_EQ(wanted_page_count(6), 1);
  // An empty list still counts as one page, which keeps page 0 valid.
  EXPECT_EQ(wanted_page_count(0), 1);
}

TEST(WantedPosterTilt, HoveredPostersStandStraightAndTheOthersTiltWithinTwoAndAHalfDegrees) {
  const char* names[] = {"", "a", "Barbar", "ARwen", "Abcdefghij"};
  bool some_tilted = false;
  for (const char* name : names) {
    for (int j = 0; j < 6; ++j) {
      const float tilt = wanted_poster_tilt(name, j);
      EXPECT_GE(tilt, -2.5f) << name << " " << j;
      EXPECT_LE(tilt, 2.5f) << name << " " << j;
      some_tilted = some_tilted || tilt != 0.0f;
      // A poster at (100, 100) of 146 x 160 with the mouse at (150, 150), well inside. In the next
      // check the mouse is at 100 + 146 = 246, the first column that no longer belongs to the
      // poster.
      EXPECT_EQ(poster_tilt_under_mouse(tilt, 100, 100, 146, 160, 150, 150), 0.0f);
      EXPECT_EQ(poster_tilt_under_mouse(tilt, 100, 100, 146, 160, 246, 150), tilt) << "right edge is outside";
    }
  }
  // A tilt of 0 would pass all the range checks above, so at least one poster has to lean.
  EXPECT_TRUE(some_tilted);
  // 6 * 37 = 222 leaves 5 when divided by 7, and (5 - 3) / 3 * 2.5 is about 1.67 degrees.
  // Remainders 0 and 6 give the limits of -2.5 and 2.5.
  EXPECT_FLOAT_EQ(wanted_poster_tilt("Barbar", 0), (static_cast<float>((6 * 37) % 7) - 3.0f) / 3.0f * 2.5f);
}

TEST_F(WantedListWindow, AnOutlawWhoLeavesAtTheNextRefreshDropsTheDetailView) {
  open();
  receive(answer(named({"Runner", "Stayer"})));
  tap_poster(0);
  ASSERT_EQ(wanted().selected_name, "Runner");
  // A frame without a new answer must keep the selection, so the loss of it further down is due to
  // the refresh.
  frame();
  EXPECT_EQ(wanted().selected_name, "Runner");
  receive(answer(named({"Stayer"})));
  frame();
  EXPECT_TRUE(wanted().selected_name.empty());
}

TEST_F(WantedListWindow, TopWantedLevelShowsMaxAndProgressAboveAHundredFillsTheBar) {
  WantedEntry e = empty_wanted_entry();
  // The text shows the progress as received, while the bar stops at its width: 150 reads "150%"
  // but fills 231, not 346.5. From level 5 on the text is "MAX", yet the bar still follows the
  // progress, 40 percent of 231 being 92.4.
  const struct {
    std::uint8_t level;
    std::uint8_t progress;
    const char* text;
    float fill;
  } cases[] = {{5, 40, "MAX", 92.4f}, {9, 0, "MAX", 0.0f}, {4, 37, "37%", 85.47f},
               {1, 150, "150%", 231.0f}, {0, 255, "255%", 231.0f}, {2, 100, "100%", 231.0f}};
  for (const auto& c : cases) {
    e.wanted_level = c.level;
    e.progress = c.progress;
    EXPECT_EQ(wanted_progress_text(e), c.text) << int(c.level) << " " << int(c.progress);
    EXPECT_NEAR(wanted_progress_fill(e, 231.0f), c.fill, 0.01f) << int(c.progress);
  }
  EXPECT_STREQ(wanted_town_name(1), "Vuzariv");
  EXPECT_STREQ(wanted_town_name(7), "Traveler");
  EXPECT_STREQ(wanted_class_name(2), "Archer");
  EXPECT_STREQ(wanted_class_name(3), "Unknown");
}

TEST_F(WantedListWindow, AsksOnOpeningAndEverySecondWhileOpen) {
  const std::vector<Bytes> sent = commands(sent_by(1, [&] { open(); }), DialogBox_WantedList::kListCommand);
  // Fatal on purpose: the lines below index the first request.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 27u);
  EXPECT_EQ(u16_at(sent[0], 6), 120);
  EXPECT_EQ(u16_at(sent[0], 8), 130);
  EXPECT_EQ(sent[0][10], 0);
  // The second counts from the request made while opening. At 999 nothing is due, at 1000 one
  // request goes out, and another frame at the same time sends none because the wait has begun
  // anew.
  now += 999;
  EXPECT_EQ(list_requests([&] { frame(); }), 0u);
  now += 1;
  EXPECT_EQ(list_requests([&] { frame(); }), 1u);
  EXPECT_EQ(list_requests([&] { frame(); }), 0u);
  // A full second passes again, so a request would be due if the window were still open.
  now += 1000;
  dialogs().disable_dialog(DialogBox_WantedList::kId);
  EXPECT_EQ(list_requests([&] { frame(); }), 0u) << "closed windows ask nothing";
}

TEST_F(WantedListWindow, AddBountyClosesTheListAndOpensTheBoard) {
  open();
  receive(answer(named({"Target"})));
  tap_poster(0);
  ASSERT_EQ(wanted().selected_name, "Target");
  tap_at(300, 386);
  EXPECT_FALSE(window_open(DialogBox_WantedList::kId));
  ASSERT_TRUE(window_open(DialogBox_Bounties::kId));
  auto& board = window<DialogBox_Bounties>(DialogBox_Bounties::kId);
  EXPECT_EQ(board.target_name, "Target");
  EXPECT_EQ(board.tab, DialogBox_Bounties::kPlaceTab);
  // The binding is to the board's own string, so what the player types next goes straight into the
  // amount.
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(board.amount_text)) << "the cursor waits in the amount";
}

TEST_F(WantedListWindow, AClickOutsideThePanelReturnsToTheListAndInsideIsConsumed) {
  open();
  receive(answer(named({"Target"})));
  tap_poster(0);
  tap_at(200, 200);  // on the panel, no button
  EXPECT_EQ(wanted().selected_name, "Target");
  // This point is still on the window but beside the detail panel, so the click ends the detail
  // view and leaves the window open.
  tap_at(20, 420);  // board, outside the panel
  EXPECT_TRUE(wanted().selected_name.empty());
  EXPECT_TRUE(window_open(DialogBox_WantedList::kId));
}

}  // namespace
