// The Players tab's actions as a game master makes them: the action
// message's bytes, the result's event line and colour, what each result asks
// the server again, and the shield popup's place, click and message.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/gm/notices/notice_text.h"
#include "client/windows/items/item.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"

namespace qm::test {
namespace {

using tester_menu::rect;

// Sub-numbers used below with these ids: 24 sends an action and 25 is its result, 20 asks for the
// player list and 22 for a player's details.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// Message 25, the result of an action. The name has 11 bytes from 14 and the failure text 117 from
// 25, so the whole is 142 bytes.
struct ActionResult {
  std::uint8_t status = 0;
  std::uint8_t action = 0;
  std::int32_t value = 0;
  std::string name = "Cora";
  std::string failure;

  MessageBuilder build() const {
    MessageBuilder m(kReplyId, 25);
    // 0xBEEF fills the gap at 8, so a value read from there instead of from 10 would come out
    // wrong.
    m.u8(6, status).u8(7, action).u16(8, 0xBEEF).i32(10, value);
    m.text(14, name, 11).text(25, failure, 117);
    m.length(142);
    return m;
  }
};

class TesterPlayerActionsTest : public TesterMenuFixture {
 protected:
  // Inside the window, right of the player list.
  static constexpr rect kGrid{kContentX + 170, kContentY + 46, 400, 300};

  // Goes through the game's dispatcher and expects it to claim the message, which holds for short
  // replies too.
  void reply(const MessageBuilder& m) {
    EXPECT_TRUE(game.notify_dispatch(kReplyId, m.data(), m.size()));
  }

  static std::vector<Bytes> requests(const std::vector<Bytes>& sent, std::uint16_t sub) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == sub) out.push_back(m);
    }
    return out;
  }
  // Reads up to the first zero byte, so the field must be terminated; the tests for cut texts
  // check that byte separately.
  static std::string text_at(const Bytes& b, std::size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at));
  }
  // The range is half open: to is not tested.
  static bool all_zero(const Bytes& b, std::size_t from, std::size_t to) {
    return std::all_of(b.begin() + static_cast<std::ptrdiff_t>(from),
                       b.begin() + static_cast<std::ptrdiff_t>(to),
                       [](std::uint8_t c) { return c == 0; });
  }

  std::vector<Bytes> action_sent(std::uint8_t action, std::int32_t value, const std::string& t1,
                                 const std::string& t2, const std::string& t3) {
    return requests(sent_by(1, [&] { tester().send_player_action(action, value, t1, t2, t3); }),
                    24);
  }

  // A warehouse or inventory item for the popup.
  void hold_item(int grid, int index, std::int16_t id, std::uint8_t flags = 0) {
    // Grid 1 is the warehouse; any other value means the inventory.
    auto& players = tester().players;
    auto& items = grid == 1 ? players.warehouse_items : players.inventory_items;
    auto& bytes = grid == 1 ? players.warehouse_flags : players.inventory_flags;
    // Fills up to the index with plain items, adding to both lists together so that an item and
    // its flags share one index. The lists never shrink, so a later call with a smaller index just
    // overwrites that entry.
    while (static_cast<int>(items.size()) <= index) {
      auto item = std::make_unique<CItem>();
      item->id = 1;
      items.push_back(std::move(item));
      bytes.push_back(0);
    }
    items[static_cast<std::size_t>(index)]->id = id;
    bytes[static_cast<std::size_t>(index)] = flags;
    // Setting the target is what opens the popup; no click on a cell is needed.
    players.shield_target.grid = grid;
    players.shield_target.index = index;
  }

  // A frame with the popup drawn over whatever the window drew; returns the
  // popup's rectangle, its first region.
  rect popup_frame(const rect& grid, int x = 0, int y = 0) {
    frame(x, y);
    // The window's own regions come first, so the popup's outer region is the first one added
    // after this count. If none was added the popup was not drawn, and callers see an empty
    // rectangle of width 0.
    const std::size_t before = tester().hit_regions.size();
    tester().draw_shield_popup(grid);
    if (tester().hit_regions.size() <= before) return {};
    return tester().hit_regions[before].area;
  }
  void click_popup(const rect& grid, int x, int y) {
    // Draws again with the pointer at the click's position, so that press and release meet the
    // popup's current regions.
    popup_frame(grid, x, y);
    hand(x, y, true);
    hand(x, y, false);
  }
};

struct RequestCase {
  std::uint8_t action;
  std::int32_t value;
  const char* text1;
  const char* text2;
  const char* text3;
};

TEST_F(TesterPlayerActionsTest, ActionMessageCarriesTargetActionValueAndTexts) {
  tester().players.selected_player = "Cora";
  // The texts matter for some actions only: 9 and 11 carry a second and third text, 10 the account
  // name in the first. The negative value shows that the field is signed.
  const RequestCase cases[] = {
      {1, -250, "", "", ""},
      {4, 1000000, "", "", ""},
      {7, 0, "", "", ""},
      {9, 259200, "", "Cheating", "Used a speed tool in the arena."},
      {10, 0, "coraacct", "", ""},
      {11, 600, "", "Spam", "Flooding the trade channel."},
      {13, 1074069814, "", "", ""},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.action));
    const auto sent = action_sent(c.action, c.value, c.text1, c.text2, c.text3);
    ASSERT_EQ(sent.size(), 1u);
    const Bytes& m = sent[0];
    ASSERT_EQ(m.size(), 314u);
    EXPECT_EQ(text_at(m, 6), "Cora");
    // The name field runs from 6 to 16 and everything after "Cora" must be zero. The action
    // follows at 17, the value at 18, then texts of 21, 24 and 244 bytes from 22, 43 and 67, and
    // three zero bytes from 311 to the end at 314.
    EXPECT_TRUE(all_zero(m, 6 + 4, 17));
    EXPECT_EQ(m[17], c.action);
    EXPECT_EQ(i32_at(m, 18), c.value);
    EXPECT_EQ(text_at(m, 22), c.text1);
    EXPECT_EQ(text_at(m, 43), c.text2);
    EXPECT_EQ(text_at(m, 67), c.text3);
    EXPECT_TRUE(all_zero(m, 311, 314));
  }
}

TEST_F(TesterPlayerActionsTest, LongTextsAndNameAreCutToTheirFields) {
  tester().players.selected_player = "Abcdefghijkl";
  // Every text is longer than its field. Each is cut one byte short of the field's size, 20, 23
  // and 243 letters, so that a terminating zero remains.
  const auto sent =
      action_sent(9, 0, std::string(30, 'a'), std::string(30, 'b'), std::string(300, 'c'));
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 314u);
  EXPECT_EQ(text_at(m, 6), "Abcdefghij");
  EXPECT_EQ(m[16], 0);
  EXPECT_EQ(text_at(m, 22), std::string(20, 'a'));
  EXPECT_EQ(m[42], 0);
  EXPECT_EQ(text_at(m, 43), std::string(23, 'b'));
  EXPECT_EQ(m[66], 0);
  EXPECT_EQ(text_at(m, 67), std::string(243, 'c'));
  // Starts at 310, the last byte of the third text, to cover its terminator as well as the tail.
  EXPECT_TRUE(all_zero(m, 310, 314));
}

TEST_F(TesterPlayerActionsTest, ActionGoesOutEvenWithoutASelection) {
  const auto sent = action_sent(8, 0, "", "", "");
  ASSERT_EQ(sent.size(), 1u);
  // The name field goes out empty; the action itself is not held back.
  EXPECT_TRUE(all_zero(sent[0], 6, 17));
  EXPECT_EQ(sent[0][17], 8);
}

// What one result must cause: its event line and colour, whether the player list is asked again,
// and how many detail requests follow.
struct ResultCase {
  std::uint8_t action;
  std::int32_t value;
  std::string line;  // empty: no line
  int colour;
  bool asks_list;
  int detail_requests;
};

TEST_F(TesterPlayerActionsTest, EachResultShowsItsLineAndAsksWhatChanged) {
  tester().players.selected_player = "Cora";
  // Action 6 reads its value by sign: -12 becomes "PK 12" and 1500 "Rep 1,500". Kicks, bans and
  // unbans refresh the list alone, mutes the list and the details, and shield changes ask for
  // details twice, once per grid. The unknown action 99 shows no line but still refreshes the
  // details.
  const ResultCase cases[] = {
      {1, 500, "Cora: EK 500", 1, false, 1},
      {2, -1200, "Cora: Majestic -1,200", 1, false, 1},
      {3, 70, "Cora: Contribution 70", 1, false, 1},
      {4, 1000000, "Cora: Gold 1,000,000", 1, false, 1},
      {5, 3, "Cora: OC 3", 1, false, 1},
      {6, -12, "Cora: PK 12", 1, false, 1},
      {6, 1500, "Cora: Rep 1,500", 1, false, 1},
      {7, 4, "Cora: talents reset (+4 levels)", 1, false, 1},
      {8, 0, "Cora: kicked", 16, true, 0},
      {9, 259200, "Cora: banned " + gm_notices::format_duration_words(259200), 40, true, 0},
      {9, 0, "Cora: banned " + gm_notices::format_duration_words(0), 40, true, 0},
      {10, 0, "Cora: unbanned", 1, true, 0},
      {11, 600, "Cora: muted " + gm_notices::format_duration_words(600), 16, true, 1},
      {12, 0, "Cora: unmuted", 1, true, 1},
      {13, 1074069814, "Cora: the item is shielded", 5, false, 2},
      {14, 1074069814, "Cora: shield removed", 1, false, 2},
      {99, 0, "", 0, false, 1},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.line.empty() ? std::to_string(c.action) : c.line);
    EventMessageLog::instance().clear();
    ActionResult r;
    r.action = c.action;
    r.value = c.value;
    // The expected number of messages is the sum of both kinds: a mute sends one list and one
    // detail request, so two.
    const auto sent = sent_by((c.asks_list ? 1 : 0) + c.detail_requests, [&] { reply(r.build()); });
    const auto lines = event_lines();
    if (c.line.empty()) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].text, c.line);
      EXPECT_EQ(lines[0].colour, c.colour);
    }
    EXPECT_EQ(requests(sent, 20).size(), c.asks_list ? 1u : 0u);
    EXPECT_EQ(static_cast<int>(requests(sent, 22).size()), c.detail_requests);
  }
  // Three days, in words.
  EXPECT_NE(gm_notices::format_duration_words(259200).find('3'), std::string::npos);
}

// With a selection this same action also asks for details. Without one there is no player to ask
// about, so the list request goes out alone.
TEST_F(TesterPlayerActionsTest, NothingButTheListIsAskedWithoutASelection) {
  ActionResult r;
  r.action = 11;
  r.value = 60;
  const auto sent = sent_by(1, [&] { reply(r.build()); });
  EXPECT_EQ(requests(sent, 20).size(), 1u);
  EXPECT_TRUE(requests(sent, 22).empty());
}

TEST_F(TesterPlayerActionsTest, RefusalsShowALineAndChangeNothing) {
  struct Case {
    std::uint8_t status;
    std::string failure;
    std::string line;
  };
  // Status 1 replaces the server's text with a fixed line. Any other failure shows the server's
  // text after the name, or a general line when that text is empty.
  const Case cases[] = {
      {1, "ignored", "Only a GM can use the Players tab."},
      {2, "", "Cora: it didn't work."},
      {7, "", "Cora: it didn't work."},
      {2, "No such player", "Cora: No such player"},
  };
  tester().players.selected_player = "Cora";
  tester().players.shield_target.grid = 1;
  tester().players.shield_target.index = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EventMessageLog::instance().clear();
    ActionResult r;
    r.status = c.status;
    // A successful 13 would close the popup and send two detail requests, so an open popup and no
    // requests show that the refusal stopped both.
    r.action = 13;
    r.failure = c.failure;
    const auto sent = sent_by(0, [&] { reply(r.build()); });
    EXPECT_TRUE(requests(sent, 20).empty());
    EXPECT_TRUE(requests(sent, 22).empty());
    const auto lines = event_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, c.line);
    EXPECT_EQ(lines[0].colour, 40);
    EXPECT_TRUE(tester().players.shield_target.open());
  }
}

TEST_F(TesterPlayerActionsTest, ShieldResultClosesThePopupAndAsksBothGridsOfTheCurrentSelection) {
  // The selection has moved to Bram since the action on Cora was sent. The requests must name the
  // player now shown, not the one in the result.
  tester().players.selected_player = "Bram";
  tester().players.shield_target.grid = 0;
  tester().players.shield_target.index = 7;
  ActionResult r;
  r.action = 13;
  r.name = "Cora";
  const auto details = requests(sent_by(2, [&] { reply(r.build()); }), 22);
  EXPECT_FALSE(tester().players.shield_target.open());
  ASSERT_EQ(details.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(text_at(details[k], 6), "Bram");
    // Byte 17 holds the grid, so the inventory (0) is asked first and the warehouse (1) second.
    EXPECT_EQ(details[k][17], k);
    EXPECT_EQ(u16_at(details[k], 18), 0);
  }
}

TEST_F(TesterPlayerActionsTest, ShortResultIsLoggedWithoutItsNameAndChangesNothing) {
  LogCapture log;
  tester().players.selected_player = "Cora";
  tester().players.shield_target.grid = 0;
  tester().players.shield_target.index = 1;
  ActionResult r;
  r.action = 13;
  r.name = "secretacct";
  MessageBuilder m = r.build();
  // One byte short of the full 142. The name is still intact inside the message, which makes its
  // absence from the log a real check.
  m.length(141);
  EventMessageLog::instance().clear();
  const auto sent = sent_by(0, [&] { reply(m); });
  EXPECT_TRUE(requests(sent, 22).empty());
  EXPECT_TRUE(event_lines().empty());
  EXPECT_TRUE(tester().players.shield_target.open());
  EXPECT_EQ(log.count("too short"), 1u);
  EXPECT_EQ(log.count("secretacct"), 0u);
}

TEST_F(TesterPlayerActionsTest, ShortRepliesAreLoggedByNumberAndLengthOnly) {
  LogCapture log;
  struct Case {
    std::uint16_t sub;
    std::size_t length;
  };
  // The expected log line holds the sub-number and length, so it can match just once per case. In
  // the 13-byte case the name, which starts at 6, is itself cut.
  for (const Case c : {Case{21, 13}, Case{23, 69}, Case{25, 141}, Case{38, 389}}) {
    SCOPED_TRACE(c.sub);
    MessageBuilder m(kReplyId, c.sub);
    m.text(6, "secretacct", 11).length(c.length);
    reply(m);
    EXPECT_EQ(log.count("[gm] reply " + std::to_string(c.sub) + " too short: " +
                        std::to_string(c.length) + " bytes"),
              1u);
  }
  EXPECT_EQ(log.count("secretacct"), 0u);
  EXPECT_TRUE(event_lines().empty());
}

TEST_F(TesterPlayerActionsTest, AccountNamesInResultsAreNeverLogged) {
  LogCapture log;
  tester().players.selected_player = "coraacct";
  // Both ways a name could reach the log: the name field of a success, and a failure text that
  // repeats it. The success asks for the list again and the failure for nothing, hence the
  // expected counts of 1 and 0.
  for (std::uint8_t status : {0, 2}) {
    ActionResult r;
    r.status = status;
    r.action = 10;
    r.name = "coraacct";
    r.failure = status == 2 ? "coraacct is not banned" : "";
    sent_by(status == 0 ? 1 : 0, [&] { reply(r.build()); });
  }
  EXPECT_EQ(log.count("coraacct"), 0u);
}

TEST_F(TesterPlayerActionsTest, WrapsTextByWidthAtSpaces) {
  // The recording renderer measures 6 pixels a byte.
  struct Case {
    std::string text;
    int width;
    std::vector<std::string> lines;
  };
  // "aa bb" is five bytes, 30 pixels, so it just fits a width of 30 and breaks at 29. A word wider
  // than the limit gets a line of its own and is not split. Empty text gives no lines at all.
  const Case cases[] = {
      {"", 100, {}},
      {"one", 100, {"one"}},
      {"aa bb cc", 30, {"aa bb", "cc"}},
      {"aa bb cc", 29, {"aa", "bb", "cc"}},
      {"aa bb cc", 48, {"aa bb cc"}},
      {"tiny enormousword x", 30, {"tiny", "enormousword", "x"}},
      {"enormousword", 10, {"enormousword"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " @" + std::to_string(c.width));
    EXPECT_EQ(tester().wrap_text_by_width(c.text, c.width), c.lines);
  }
}

TEST_F(TesterPlayerActionsTest, PopupSitsBesideItsCellWithinTheGrid) {
  // 400 wide: ten columns of 37.
  const rect g = kGrid;
  struct Case {
    int index;
    int scroll;
    int x;
    int y;
  };
  // The popup starts 40 pixels right of its cell's left edge and level with its top, then is held
  // inside the grid. Item 9 would start at 9 * 37 + 40 = 373 but stops at 400 - 190 = 210. Item 12
  // scrolled by 100 would be at 37 - 100 = -63 and stays at the top. Item 60 would be at 222 and
  // stops at 300 - 104 = 196.
  const Case cases[] = {
      {0, 0, g.x + 40, g.y},
      {3, 0, g.x + 3 * 37 + 40, g.y},
      {9, 0, g.x + g.w - 190, g.y},
      {12, 0, g.x + 2 * 37 + 40, g.y + 37},
      {12, 100, g.x + 2 * 37 + 40, g.y},
      {50, 0, g.x + 40, g.y + 5 * 37},
      {60, 0, g.x + 40, g.y + g.h - 104},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " scrolled " + std::to_string(c.scroll));
    hold_item(0, c.index, 310);
    tester().players.grid_scroll = c.scroll;
    const rect popup = popup_frame(g);
    EXPECT_EQ(popup.x, c.x);
    EXPECT_EQ(popup.y, c.y);
    EXPECT_EQ(popup.w, 190);
    EXPECT_EQ(popup.h, 104);
  }
  // A grid too narrow for one column still has one.
  hold_item(1, 2, 310);
  tester().players.grid_scroll = 0;
  const rect popup = popup_frame({g.x, g.y, 40, g.h});
  // With one column, item 2 is on the third row. The right edge wins over the left: the popup is
  // wider than the grid, so it starts 150 pixels left of it.
  EXPECT_EQ(popup.x, g.x + 40 - 190);
  EXPECT_EQ(popup.y, g.y + 2 * 37);
}

TEST_F(TesterPlayerActionsTest, OnANarrowGridThePopupCountsTheColumnsTheGridDraws) {
  // 190 wide: the grid draws five cells a row, so item 4 ends the first row
  // and item 5 starts the second; the popup is as wide as the grid.
  const rect g{kGrid.x, kGrid.y, 190, kGrid.h};
  // 190 / 37 gives five whole columns. As the popup fills the grid's width its x is the same for
  // every item, so only y can show a wrong column count: with four columns item 4 would fall to
  // the second row.
  EXPECT_EQ(tester_menu::grid_columns(g.w), 5);
  struct Case {
    int index;
    int x;
    int y;
  };
  for (const Case c : {Case{4, g.x, g.y}, Case{5, g.x, g.y + 37}, Case{9, g.x, g.y + 37}}) {
    SCOPED_TRACE(c.index);
    hold_item(0, c.index, 310);
    tester().players.grid_scroll = 0;
    const rect popup = popup_frame(g);
    EXPECT_EQ(popup.x, std::min(g.x + (c.index % 5) * 37 + 40, g.x + g.w - 190));
    EXPECT_EQ(popup.x, c.x);
    EXPECT_EQ(popup.y, c.y);
  }
}

TEST_F(TesterPlayerActionsTest, PopupShowsTheShieldStateAndExplains) {
  const rect g = kGrid;
  hold_item(1, 5, 310);
  text.draws.clear();
  popup_frame(g);
  // Looks at the recorder when called, so the same helper serves both draws; the recorder is
  // cleared before each.
  auto shown = [&](const std::string& wanted) {
    return std::any_of(text.draws.begin(), text.draws.end(),
                       [&](const RecordedText& d) { return d.text == wanted; });
  };
  EXPECT_TRUE(shown("SHIELD ITEM"));
  EXPECT_TRUE(shown("x"));
  EXPECT_FALSE(shown("This item is shielded."));

  // The same item again, now with flag value 2, which turns the popup from offering a shield to
  // offering its removal.
  hold_item(1, 5, 310, 2);
  text.draws.clear();
  popup_frame(g);
  EXPECT_TRUE(shown("REMOVE SHIELD"));
  EXPECT_TRUE(shown("This item is shielded."));
}

TEST_F(TesterPlayerActionsTest, PopupButtonSendsTheItemReference) {
  const rect g = kGrid;
  tester().players.selected_player = "Cora";
  struct Case {
    std::uint8_t flags;
    std::uint8_t action;
  };
  for (const Case c : {Case{0, 13}, Case{2, 14}}) {
    SCOPED_TRACE(static_cast<int>(c.action));
    hold_item(1, 5, 310, c.flags);
    const rect popup = popup_frame(g);
    // The button's middle, 95 right of and 87 below the popup's corner.
    const int bx = popup.x + 8 + 87;
    const int by = popup.y + 77 + 10;
    const auto sent = requests(sent_by(1, [&] { click_popup(g, bx, by); }), 24);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][17], c.action);
    // The value packs the item reference: 1 * 2^30 + 5 * 65536 + 310, which are the grid, index
    // and id given to hold_item. It is the same for both actions; only the action byte differs.
    EXPECT_EQ(i32_at(sent[0], 18), 1074069814);
    EXPECT_EQ(text_at(sent[0], 6), "Cora");
  }
}

TEST_F(TesterPlayerActionsTest, ClickInsideThePopupReachesNothingBelow) {
  const rect g = kGrid;
  hold_item(0, 0, 310);
  const rect popup = popup_frame(g);
  bool grid_clicked = false;
  const int px = popup.x + 100;
  const int py = popup.y + 50;
  const auto sent = sent_by(0, [&] {
    frame(px, py);
    // This region covers the whole grid and is added before the popup's, so it lies underneath.
    // The click must stop at the popup even where the popup has no button.
    tester().add_hit(g, [&] { grid_clicked = true; });
    tester().draw_shield_popup(g);
    hand(px, py, true);
    hand(px, py, false);
  });
  EXPECT_FALSE(grid_clicked);
  EXPECT_TRUE(requests(sent, 24).empty());
  // The target is unchanged: a click inside the popup does not close it either.
  EXPECT_EQ(tester().players.shield_target.grid, 0);
  EXPECT_EQ(tester().players.shield_target.index, 0);
}

TEST_F(TesterPlayerActionsTest, CloseButtonClosesThePopup) {
  const rect g = kGrid;
  hold_item(0, 0, 310);
  const rect popup = popup_frame(g);
  // Near the top right corner, 13 pixels in from the right edge of the 190-pixel popup.
  click_popup(g, popup.x + 177, popup.y + 15);
  EXPECT_FALSE(tester().players.shield_target.open());
  // Drawing again after the close adds no region, so the popup is really gone and not just marked
  // closed.
  EXPECT_EQ(popup_frame(g).w, 0);
}

TEST_F(TesterPlayerActionsTest, PopupForAMissingItemDrawsNothing) {
  const rect g = kGrid;
  // Three items exist, so index 9 is past the end of the inventory. The warehouse list was never
  // filled, so there even index 0 has no item.
  hold_item(0, 2, 310);
  tester().players.shield_target.index = 9;
  EXPECT_EQ(popup_frame(g).w, 0);
  tester().players.shield_target.grid = 1;
  tester().players.shield_target.index = 0;
  EXPECT_EQ(popup_frame(g).w, 0);
}

}  // namespace
}  // namespace qm::test
