// The Players tab's list column as a game master uses it: the list request
// and its refresh, the server's reply read as far as it goes, filters and
// search, the rows' tags, and the selection that asks for a player's details.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "client/gm/tester_menu/tester_kit.h"
#include "tests/client/gm/tester_menu/tester_menu_fixture.h"
#include "tests/support/message_builder.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_backend.h"

namespace qm::test {
namespace {

// Drives the Players tab through drawn frames, taps and hand-built replies 21, and checks the
// requests sent, the list held and the rows drawn. A test opens the tab, which sends the first
// list request, then applies a reply and looks at the next frame. Requests are told apart by their
// number, 20 for the list and 22 for one player's details. The rows' positions are worked out from
// the content's corner and a row height of 27, so a change of layout has to be followed in the
// fixture's constants. Time is the fixture's own clock, `now`, which the tests move by hand.
constexpr std::uint32_t kRequestId = 0x1E000001;
constexpr std::uint32_t kReplyId = 0x1E000002;

// One player as the reply carries it. The constructor takes the fields in order of use with
// defaults behind, so a test can write just a name and an account; position and guild are set
// afterwards.
struct Entry {
  Entry(std::string n, std::string a, std::uint8_t f = 0, std::int32_t m = 0, std::int32_t b = 0,
        std::uint8_t s = 0, std::int16_t l = 1, std::string key = "aresden")
      : name(std::move(n)), account(std::move(a)), flags(f), mute(m), ban(b), side(s), level(l),
        map(std::move(key)) {}
  std::string name;
  std::string account;
  std::uint8_t flags = 0;
  std::int32_t mute = 0;
  std::int32_t ban = 0;
  std::uint8_t side = 0;
  std::int16_t level = 1;
  std::string map;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::string guild;
};

// Reply 21 with the entries at their offsets; `count` when the header says
// something else than the entries written.
MessageBuilder list_reply(const std::vector<Entry>& entries, bool banned = false, int count = -1,
                          std::uint8_t denied = 0) {
  MessageBuilder m(kReplyId, 21);
  // Byte 6 says the request was denied, and byte 7 which list this is: 1 for the banned accounts,
  // 0 for the players online.
  m.u8(6, denied).u8(7, banned ? 1 : 0);
  // A negative `count` writes the true number of entries.
  m.u16(8, static_cast<std::uint16_t>(count >= 0 ? count : static_cast<int>(entries.size())));
  m.u32(10, 0xDEADBEEF);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    // The header is 14 bytes and an entry 84, so entry 2 starts at 182.
    const std::size_t at = 14 + 84 * k;
    const Entry& e = entries[k];
    // Name and map have eleven bytes each. A name of eleven letters fills its field and leaves no
    // zero at the end.
    m.text(at, e.name, 11).u8(at + 11, e.side).i16(at + 12, e.level).text(at + 14, e.map, 11);
    m.u8(at + 25, e.flags).i16(at + 26, e.x).i16(at + 28, e.y).text(at + 30, e.guild, 21);
    m.u8(at + 51, 0x77).i32(at + 52, e.mute).i32(at + 56, e.ban).text(at + 60, e.account, 21);
    m.u8(at + 81, 0x55);
  }
  // The last byte written in an entry is its byte 81, so the length is set to make the last entry
  // whole at 84 bytes.
  m.length(14 + 84 * entries.size());
  return m;
}

// Turns list positions into taps and recorded drawings back into row titles, so the tests can
// speak of rows and filters. The recording renderer lives as long as each test, because shapes()
// casts to it without a check.
class TesterPlayersTabTest : public TesterMenuFixture {
 protected:
  static constexpr int X = kContentX;
  static constexpr int Y = kContentY;
  static constexpr int kListY = Y + 41;
  // The content is 446 - 74 high.
  static constexpr int kListH = 372 - 41;

  void reply(const MessageBuilder& m) { tester().apply_player_list(m.data(), m.size()); }

  // The size is checked before the id and the number are read, since the two take six bytes.
  static std::vector<Bytes> list_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 20) out.push_back(m);
    }
    return out;
  }
  // The same for request 22, which picking a player sends once for each grid.
  static std::vector<Bytes> detail_requests(const std::vector<Bytes>& sent) {
    std::vector<Bytes> out;
    for (const Bytes& m : sent) {
      if (m.size() >= 6 && u32_at(m, 0) == kRequestId && u16_at(m, 4) == 22) out.push_back(m);
    }
    return out;
  }

  // The regions exist only after a frame, so one is drawn before the tab's region is looked up by
  // its place in the list.
  void select_players_tab() {
    frame();
    const auto tab = tester().hit_regions[1 + 4].area;
    tap(tab.x + tab.w / 2, tab.y + tab.h / 2);
  }
  // The tab chosen and its first request read.
  void open_tab() {
    const auto sent = list_requests(sent_by(1, [&] { select_players_tab(); }));
    ASSERT_EQ(sent.size(), 1u);
  }

  // Adds up the widths of the filters to the left with their gaps of 3 pixels, then goes to the
  // middle of the wanted one. The widths come from the menu itself, so the taps follow its text
  // measuring.
  int chip_x(int index) {
    static const char* const labels[] = {"Online", "Muted", "Banned"};
    int cx = X;
    for (int i = 0; i < index; ++i) cx += tester().chip_width(labels[i]) + 3;
    return cx + tester().chip_width(labels[index]) / 2;
  }
  void tap_filter(int index) { tap(chip_x(index), Y + 21 + 7); }
  // Rows are 27 high, and 13 lands in the middle. The scroll offset is not considered, so row 0 is
  // the one at the top of an unscrolled list.
  void tap_row(int row) { tap(X + 60, kListY + 27 * row + 13); }

  // The row titles drawn in the last frame, top to bottom.
  std::vector<std::string> row_titles() {
    text.clear();
    frame();
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      // Titles are known by their x, their size and a y inside the list. The range starts one row
      // early, because a row partly scrolled out has its title above the edge. The line for an
      // empty list begins at X + 6 and is not taken for a title.
      if (t.x == X + 4 && t.size == 9 && t.y >= kListY - 27 && t.y < kListY + kListH) {
        out.push_back(t.text);
      }
    }
    return out;
  }

  using Shape = RecordingRenderer::ShapeCall;
  std::vector<Shape>& shapes() {
    return static_cast<RecordingRenderer*>(qm::shared::render::get_renderer())->shapes;
  }
  // Looks for a filled box with exactly this place, size and packed colour among the shapes
  // recorded since the last clearing.
  bool filled(int x, int y, int w, int h, std::uint32_t colour) {
    for (const Shape& s : shapes()) {
      if (s.kind == Shape::kFill && s.x == x && s.y == y && s.width == w && s.height == h &&
          tester_menu::pack(s.color) == colour) {
        return true;
      }
    }
    return false;
  }
  // The shapes of one frame with the pointer at (x, y).
  void shapes_frame(int x = 0, int y = 0) {
    // Shapes gather from frame to frame, so they are dropped first, or a highlight from an earlier
    // frame would still be found.
    shapes().clear();
    frame(x, y);
  }

  tester_menu::players_tab_state& state() { return tester().players; }

  RecordingRendererScope renderer_scope{std::make_shared<CallRecord>()};
};

TEST(PlayersTabRules, ShortDurationsReadAsMinutesHoursDaysOrPermanent) {
  struct Case {
    std::int32_t seconds;
    const char* shown;
  };
  // Up to an hour the time is in minutes rounded up, so 61 seconds read as 2. Up to a day it is in
  // hours with one decimal, 5400 / 3600 = 1.5, and beyond that in days. Both limits belong to the
  // smaller unit: 3600 is 60 min and 86400 is 24.0 h. Negative values mean permanent.
  for (const Case& c : {Case{0, "0 min"}, Case{1, "1 min"}, Case{60, "1 min"}, Case{61, "2 min"},
                        Case{3600, "60 min"}, Case{3601, "1.0 h"}, Case{5400, "1.5 h"},
                        Case{86400, "24.0 h"}, Case{86401, "1.0 d"}, Case{259200, "3.0 d"},
                        Case{-1, "perm."}, Case{-86400, "perm."},
                        Case{2147483647, "24855.1 d"}}) {
    EXPECT_EQ(tester_menu::format_duration_short(c.seconds), c.shown) << c.seconds;
  }
}

TEST_F(TesterPlayersTabTest, TheTabAsksForTheListWhenChosenAndWhenTheWindowOpensOnIt) {
  const auto sent = list_requests(sent_by(1, [&] { select_players_tab(); }));
  ASSERT_EQ(sent.size(), 1u);
  // The request has ten bytes: id and number, then a byte for the list wanted, 0 here, and three
  // zero bytes.
  EXPECT_EQ(sent[0].size(), 10u);
  EXPECT_EQ(sent[0][6], 0);
  EXPECT_EQ(sent[0][7] | sent[0][8] | sent[0][9], 0);
  EXPECT_EQ(state().last_list_request_ms, now);

  // One second is too short for the regular refresh, so the second request can only come from
  // opening the window on this tab.
  now += 1000;
  const auto again = list_requests(sent_by(1, [&] {
    tester().close();
    dialogs().enable_dialog(dialog_id::kTesterMenu, 0, 0, 0, nullptr);
    frame();
  }));
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(state().last_list_request_ms, now);
}

TEST_F(TesterPlayersTabTest, TheListIsAskedForAgainOnlyAfterFiveSecondsOnTheClock) {
  open_tab();
  now += 6000;
  EXPECT_EQ(list_requests(sent_by(1, [&] { frame(); })).size(), 1u);
  EXPECT_EQ(state().last_list_request_ms, now);
  // Exactly 5000 milliseconds are not enough; the one added below makes the difference.
  now += 5000;
  EXPECT_EQ(list_requests(sent_by(0, [&] { frame(); })).size(), 0u);
  now += 1;
  EXPECT_EQ(list_requests(sent_by(1, [&] { frame(); })).size(), 1u);

  // The difference is taken on 32 bits without sign: a stored time ahead of
  // a clock that wrapped is long past.
  state().last_list_request_ms = 0xFFFFF000;
  EXPECT_EQ(list_requests(sent_by(1, [&] { frame(); })).size(), 1u);
  // The stored time is one full turn of the clock too high, but its low 32 bits are those of now -
  // 5000. Exactly 5000 have passed, so nothing is sent.
  state().last_list_request_ms = now - 5000 + (std::int64_t{1} << 32);
  EXPECT_EQ(list_requests(sent_by(0, [&] { frame(); })).size(), 0u);
}

TEST_F(TesterPlayersTabTest, AReplyIsReadAsFarAsItsWholeEntriesGoAndSortedByName) {
  open_tab();
  // Each field gets a value of its own, with a negative x among them, so a field read at the wrong
  // offset or without its sign shows.
  Entry bob{"bob", "acc_bob", tester_menu::kPlayerGameMaster, 0, 0, 2, 77, "middleland"};
  bob.x = -5;
  bob.y = 300;
  bob.guild = "Wolves";
  // All eleven bytes taken when no zero ends the name.
  Entry alice{"Alice67890X", "acc_alice"};
  alice.side = 1;
  Entry carl{"Carl", "acc_carl"};
  // Sent as bob, Alice, Carl. Sorting by bytes would put the small "bob" last; without case it
  // belongs between the other two.
  reply(list_reply({bob, alice, carl}, false, 3));
  // A reference, so the checks below see the list as each later reply leaves it.
  const auto& list = state().player_list;
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].name, "Alice67890X");
  EXPECT_EQ(list[1].name, "bob");
  EXPECT_EQ(list[2].name, "Carl");
  EXPECT_EQ(list[1].account, "acc_bob");
  EXPECT_EQ(list[1].side, 2);
  EXPECT_EQ(list[1].level, 77);
  EXPECT_EQ(list[1].map_key, "middleland");
  EXPECT_EQ(list[1].x, -5);
  EXPECT_EQ(list[1].y, 300);
  EXPECT_EQ(list[1].guild, "Wolves");
  EXPECT_EQ(list[1].flags, tester_menu::kPlayerGameMaster);
  // Every entry is stamped with the time its reply came.
  EXPECT_EQ(list[1].received_ms, now);

  // Three announced, two present, and a part of a third.
  MessageBuilder cut = list_reply({bob, carl, alice}, false, 3);
  // The header, two whole entries and 40 of the 84 bytes of the third: only the two are taken.
  cut.length(14 + 84 * 2 + 40);
  reply(cut);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"BOB", "CARL"}));

  // More entries than announced: only the announced ones.
  reply(list_reply({bob, carl, alice}, false, 1));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "bob");

  // Shorter than the header: nothing changes.
  const Bytes whole = list_reply({carl}).bytes();
  // The header takes 14 bytes. With 13 the reply is left aside and the list from before stays.
  tester().apply_player_list(whole.data(), 13);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].name, "bob");
}

TEST_F(TesterPlayersTabTest, SwitchingToBannedDropsTheListAndIgnoresALateOnlineReply) {
  open_tab();
  reply(list_reply({{"Joanna", "jo"}, {"Mark", "mk"}}));
  tap_row(0);
  EXPECT_EQ(state().selected_player, "Joanna");

  // Online and Muted share the list.
  EXPECT_TRUE(list_requests(sent_by(0, [&] { tap_filter(1); })).empty());
  EXPECT_EQ(state().player_list.size(), 2u);
  EXPECT_EQ(state().selected_player, "Joanna");

  const auto sent = list_requests(sent_by(1, [&] { tap_filter(2); }));
  ASSERT_EQ(sent.size(), 1u);
  // Byte 6 is now 1 and asks for the banned accounts.
  EXPECT_EQ(sent[0][6], 1);
  EXPECT_EQ(state().player_filter, tester_menu::kFilterBanned);
  EXPECT_TRUE(state().player_list.empty());
  EXPECT_TRUE(state().selected_player.empty());

  // This reply is for the online list and arrives after the change. Its byte 7 does not fit the
  // filter, so its players must not turn up among the banned.
  reply(list_reply({{"Joanna", "jo"}}));
  EXPECT_TRUE(state().player_list.empty());
  text.clear();
  frame();
  EXPECT_NE(text.last("Nobody here."), nullptr);

  // A banned account can come without a character name; the -1 is a ban without end.
  Entry banned{"", "cheater", tester_menu::kPlayerBanned, 0, -1};
  reply(list_reply({banned}, true));
  ASSERT_EQ(state().player_list.size(), 1u);
  // A nameless account shows its account, and its line says so.
  text.clear();
  frame();
  EXPECT_NE(text.last("CHEATER"), nullptr);
  EXPECT_NE(text.last("Account cheater"), nullptr);
  EXPECT_NE(text.last("ban perm."), nullptr);

  // Back to Online: the banned list goes and the online one is asked for.
  EXPECT_EQ(list_requests(sent_by(1, [&] { tap_filter(0); })).size(), 1u);
  EXPECT_TRUE(state().player_list.empty());
  // The same rule the other way round: a banned list that comes late is not shown as online.
  reply(list_reply({banned}, true));
  EXPECT_TRUE(state().player_list.empty());
}

TEST_F(TesterPlayersTabTest, TheSearchFindsNamesAndAccountsWithoutCase) {
  open_tab();
  // "ann" is in the name Joanna and in the account XANNY, so Bram is found through his account.
  // "Dana" is close but does not contain it.
  reply(list_reply({{"Joanna", "jo1"}, {"Bram", "XANNY"}, {"Carl", "carl"}, {"Dana", "dd"}}));
  state().player_search = "ann";
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"BRAM", "JOANNA"}));
  state().player_search = "ANN";
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"BRAM", "JOANNA"}));
  state().player_search = "zzz";
  EXPECT_TRUE(row_titles().empty());
  EXPECT_NE(text.last("Nobody here."), nullptr);
  state().player_search.clear();
  EXPECT_EQ(row_titles().size(), 4u);
}

// The rows kept between frames follow every change that can alter them: a
// reply of the same length (which may reuse the list's storage), the search,
// the filter.
TEST_F(TesterPlayersTabTest, TheShownRowsFollowEachReplySearchAndFilter) {
  open_tab();
  reply(list_reply({{"Joanna", "a"}, {"Mark", "b"}}));
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"JOANNA", "MARK"}));
  // Asked twice without a change, so the second frame must give the same rows from what was kept.
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"JOANNA", "MARK"}));

  // Again two entries, so a check on the length of the list alone would keep showing the old rows.
  reply(list_reply({{"Olaf", "c"}, {"Rhea", "d", tester_menu::kPlayerMuted, 60}}));
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"OLAF", "RHEA"}));
  // Only "Olaf" has an o, in name or account. The next reply brings two names with one, and both
  // must appear with the search unchanged.
  state().player_search = "o";
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"OLAF"}));
  reply(list_reply({{"Bo", "e"}, {"Kora", "f", tester_menu::kPlayerMuted, 60}}));
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"BO", "KORA"}));
  tap_filter(1);
  // Search and filter work together: "BO" matches the search but is not muted.
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"KORA"}));
  state().player_search.clear();
  reply(list_reply({{"Ida", "g", tester_menu::kPlayerMuted, 60}, {"Ulla", "h"}}));
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"IDA"}));
  // Going back to Online brings the unmuted row back from the list already held, without another
  // reply.
  tap_filter(0);
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"IDA", "ULLA"}));
}

TEST_F(TesterPlayersTabTest, MutedShowsOnlyTheMutedOrSaysNobodyIsHere) {
  open_tab();
  reply(list_reply({{"Joanna", "a"}, {"Mark", "b"}}));
  EXPECT_EQ(row_titles().size(), 2u);
  // Nobody in this reply carries the muted flag, so the filter leaves no rows.
  tap_filter(1);
  EXPECT_TRUE(row_titles().empty());
  const auto* nobody = text.last("Nobody here.");
  ASSERT_NE(nobody, nullptr);
  EXPECT_EQ(nobody->x, X + 6);
  EXPECT_EQ(nobody->y, kListY + 6);
  EXPECT_EQ(nobody->size, 9);

  reply(list_reply({{"Joanna", "a"}, {"Mark", "b", tester_menu::kPlayerMuted, 120}}));
  EXPECT_EQ(row_titles(), (std::vector<std::string>{"MARK"}));
  // row_titles cleared the texts, so this speaks of the last frame only. The 120 seconds read as 2
  // min in the tag.
  EXPECT_EQ(text.last("Nobody here."), nullptr);
  EXPECT_NE(text.last("mute 2 min"), nullptr);
}

TEST_F(TesterPlayersTabTest, ADeniedReplyWritesTheLineAndKeepsTheList) {
  open_tab();
  reply(list_reply({{"Joanna", "a"}}));
  // The denied reply carries a valid entry on purpose: "Mark" must not get into the list.
  reply(list_reply({{"Mark", "b"}}, false, -1, 1));
  ASSERT_EQ(state().player_list.size(), 1u);
  EXPECT_EQ(state().player_list[0].name, "Joanna");
  bool found = false;
  for (const auto& line : event_lines()) {
    if (line.text == "Only a GM can use the Players tab.") {
      found = true;
      EXPECT_EQ(line.colour, 40);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(TesterPlayersTabTest, RowsShowSideColourLevelMapAndTagsWithTheBanOverTheMute) {
  open_tab();
  // Muted for 3601 seconds and banned for 259200, which read as 1.0 h and 3.0 d. The level of 55
  // marks this player's second line for the search below.
  Entry both{"Vex", "vexacc", tester_menu::kPlayerMuted | tester_menu::kPlayerBanned, 3601,
             259200, 1, 55, "nowhere99"};
  Entry gm{"Zed", "zedacc", tester_menu::kPlayerGameMaster, 0, 0, 2};
  // Side 7 is neither of the two sides the other entries have, and its title gets a third colour.
  Entry plain{"Yun", "yunacc", 0, 0, 0, 7};
  // The list sorts them as Vex, Yun, Zed, so the row with both tags is the first.
  reply(list_reply({both, gm, plain}));
  text.clear();
  frame();

  const auto* vex = text.last("VEX");
  ASSERT_NE(vex, nullptr);
  EXPECT_EQ(vex->y, kListY + 2);
  EXPECT_EQ(vex->font, -3);
  EXPECT_EQ(vex->colour.r, 230);
  EXPECT_EQ(vex->colour.g, 96);
  const auto* zed = text.last("ZED");
  ASSERT_NE(zed, nullptr);
  EXPECT_EQ(zed->colour.b, 255);
  EXPECT_EQ(zed->colour.g, 178);
  const auto* yun = text.last("YUN");
  ASSERT_NE(yun, nullptr);
  EXPECT_EQ(yun->colour.r, 200);

  // An unknown map reads as its key; the line is cut to the row.
  bool level_line = false;
  // Found by how it starts, as the end may have been cut off to fit the 147 pixels the row leaves
  // for it.
  for (const auto& t : text.texts()) {
    if (t.text.rfind("Lv 55", 0) == 0) {
      level_line = true;
      EXPECT_EQ(t.x, X + 4);
      EXPECT_EQ(t.y, kListY + 14);
      EXPECT_EQ(t.w, 155 - 8);
      EXPECT_LE(static_cast<int>(t.text.size()) * text.truetype_char_width, 155 - 8);
    }
  }
  EXPECT_TRUE(level_line);

  // Both tags end at the same place, the ban drawn after and so over the mute.
  std::size_t mute_at = 0;
  std::size_t ban_at = 0;
  const auto drawn = text.texts();
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i].text == "mute 1.0 h") mute_at = i + 1;
    if (drawn[i].text == "ban 3.0 d") ban_at = i + 1;
  }
  ASSERT_GT(mute_at, 0u);
  ASSERT_GT(ban_at, mute_at);
  const auto& mute = drawn[mute_at - 1];
  const auto& ban = drawn[ban_at - 1];
  EXPECT_EQ(mute.y, ban.y);
  EXPECT_EQ(mute.x + mute.w, ban.x + ban.w);
  // Both tags are set against the same right edge, and each starts its own text width to the left
  // of it.
  const int row_right = X + 155 - 12;
  EXPECT_EQ(mute.x, row_right - tester().text_width("mute 1.0 h", 8, 0));
  EXPECT_EQ(ban.x, row_right - tester().text_width("ban 3.0 d", 8, 0));

  const auto* gm_tag = text.last("GM");
  ASSERT_NE(gm_tag, nullptr);
  EXPECT_EQ(gm_tag->x, X + 155 - 30);
  EXPECT_EQ(gm_tag->colour.r, 241);
}

TEST_F(TesterPlayersTabTest, ARowNamesItsMapByTheServersNameElseByItsKey) {
  open_tab();
  // Only one of the two maps gets a name from the server; the other has to appear under its key.
  game.map_name_overrides["huntzone1"] = "North Cliffs";
  reply(list_reply({Entry{"Ann", "a1", 0, 0, 0, 1, 12, "zazuvi"},
                    Entry{"Ben", "b1", 0, 0, 0, 1, 13, "huntzone1"}}));
  text.clear();
  frame();
  std::vector<std::string> lines;
  for (const auto& t : text.texts()) {
    // Both levels, 12 and 13, start with a 1, so this picks the second line of both rows in the
    // order drawn.
    if (t.text.rfind("Lv 1", 0) == 0) lines.push_back(t.text);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"Lv 12 \xC2\xB7 zazuvi", "Lv 13 \xC2\xB7 North Cliffs"}));
}

TEST_F(TesterPlayersTabTest, ChoosingARowAsksForBothGridsOnceAndBannedAccountsAskNothing) {
  open_tab();
  reply(list_reply({{"Joanna", "jo"}, {"Longername12", "mk"}}));
  // Left over from an earlier player. Picking another one has to clear the details, the target and
  // the armed key, or they would be applied to the wrong player.
  state().details.received = true;
  state().shield_target = {0, 3};
  tester().armed_key = "something";

  auto sent = detail_requests(sent_by(2, [&] { tap_row(0); }));
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(state().selected_player, "Joanna");
  EXPECT_FALSE(state().details.received);
  EXPECT_FALSE(state().shield_target.open());
  EXPECT_TRUE(tester().armed_key.empty());
  // Two requests go out, for grid 0 and then grid 1, both from index 0.
  for (int kind = 0; kind < 2; ++kind) {
    const Bytes& m = sent[static_cast<std::size_t>(kind)];
    ASSERT_EQ(m.size(), 22u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 6)), "Joanna");
    EXPECT_EQ(m[17], kind);
    EXPECT_EQ(u16_at(m, 18), 0);
  }
  ASSERT_NE(tester().find_selected_entry(), nullptr);
  EXPECT_EQ(tester().find_selected_entry()->account, "jo");

  // The same row again changes nothing.
  state().details.received = true;
  // Picking the same row sends nothing and leaves the details as received.
  EXPECT_TRUE(detail_requests(sent_by(0, [&] { tap_row(0); })).empty());
  EXPECT_TRUE(state().details.received);

  // A name longer than the list's eleven bytes goes out as its first ten.
  sent = detail_requests(sent_by(2, [&] { tap_row(1); }));
  ASSERT_EQ(sent.size(), 2u);
  // The list's field already cut the twelve letters to eleven, "Longername1". The request has room
  // for ten and a closing zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sent[0].data() + 6)), "Longername");

  sent_by(1, [&] { tap_filter(2); });
  // The row is picked by its account here. An account is no player to ask details for, so no
  // request 22 goes out.
  reply(list_reply({{"", "cheater", tester_menu::kPlayerBanned, 0, 600}}, true));
  EXPECT_TRUE(detail_requests(sent_by(0, [&] { tap_row(0); })).empty());
  EXPECT_EQ(state().selected_player, "cheater");
  ASSERT_NE(tester().find_selected_entry(), nullptr);
  EXPECT_EQ(tester().find_selected_entry()->account, "cheater");
}

TEST_F(TesterPlayersTabTest, TheSelectedEntryIsFoundByExactKeyInListOrder) {
  struct Case {
    int filter;
    const char* selected;
    int found;  // index in the sorted list, -1 for none
  };
  open_tab();
  // Among the online only the name counts, with its exact case. Among the banned the account is a
  // key as well, so "acc2" finds Bea. An empty selection finds nobody.
  for (const Case& c : {Case{0, "Ann", 0}, Case{0, "ann", -1}, Case{0, "acc2", -1},
                        Case{2, "acc2", 1}, Case{2, "Bea", 1}, Case{0, "", -1},
                        Case{2, "Ann", 0}}) {
    // The filter comes before the reply, because a reply for the other list is ignored.
    state().player_filter = c.filter;
    reply(list_reply({{"Ann", "acc1"}, {"Bea", "acc2"}}, c.filter == 2));
    state().selected_player = c.selected;
    const auto* e = tester().find_selected_entry();
    if (c.found < 0) {
      EXPECT_EQ(e, nullptr) << c.selected;
    } else {
      // Compares addresses: the result points into the list itself, so it holds only as long as
      // the list is not replaced.
      EXPECT_EQ(e, &state().player_list[static_cast<std::size_t>(c.found)]) << c.selected;
    }
  }
  state().player_list.clear();
  state().selected_player = "Ann";
  EXPECT_EQ(tester().find_selected_entry(), nullptr);
}

TEST_F(TesterPlayersTabTest, OnlyTheRowsInViewAreDrawnAndTakeClicks) {
  open_tab();
  std::vector<Entry> many;
  for (int i = 0; i < 60; ++i) {
    char name[8];
    // Two digits each, so the order by name is also the order by number.
    std::snprintf(name, sizeof(name), "p%02d", i);
    many.push_back({name, std::string("acc") + name});
  }
  reply(list_reply(many));

  auto titles = row_titles();
  // 331 pixels of 27-pixel rows: twelve whole and a part of the thirteenth.
  ASSERT_EQ(titles.size(), 13u);
  EXPECT_EQ(titles.front(), "P00");
  EXPECT_EQ(titles.back(), "P12");

  // Twenty rows and 10 pixels: P20 still shows 17, eleven whole rows take 297, and P32 shows in
  // the last 17 of the 331.
  state().player_list_scroll = 27 * 20 + 10;
  titles = row_titles();
  ASSERT_EQ(titles.size(), 13u);
  EXPECT_EQ(titles.front(), "P20");
  EXPECT_EQ(titles.back(), "P32");

  // The partly hidden top row takes clicks only where it shows.
  int rows = 0;
  for (const auto& hit : tester().hit_regions) {
    // Rows are picked out of all regions by their left edge and width. Those cut at the top and
    // bottom must end at the edge of the list, or they would take clicks meant for what lies
    // beyond.
    if (hit.area.x == X && hit.area.w == 155) {
      ++rows;
      EXPECT_GE(hit.area.y, kListY);
      EXPECT_LE(hit.area.y + hit.area.h, kListY + kListH);
    }
  }
  EXPECT_EQ(rows, 13);
  // Five pixels down is still within the 17 that P20 shows, so the tap picks it and asks for both
  // grids.
  sent_by(2, [&] { tap(X + 60, kListY + 5); });
  EXPECT_EQ(state().selected_player, "p20");

  // The wheel stops at the last row.
  state().player_list_scroll = 100000;
  titles = row_titles();
  // An offset too large is pulled back while drawing, to 60 * 27 - 331 = 1289, where the last row
  // ends at the bottom.
  EXPECT_EQ(state().player_list_scroll, 27 * 60 - kListH);
  EXPECT_EQ(titles.back(), "P59");
}

TEST_F(TesterPlayersTabTest, ThePickedRowIsLitByKeyAndTheSelectionOutlivesTheRow) {
  using tester_menu::rgba;
  open_tab();
  reply(list_reply({{"Ann", "a1"}, {"Bea", "b1"}, {"Cid", "c1"}}));
  // The pointer is at (0, 0), outside the list, so neither kind of highlight may appear.
  shapes_frame();
  EXPECT_TRUE(filled(X, kListY, 160, kListH, rgba(0, 0, 0, 60)));
  for (int row = 0; row < 3; ++row) {
    // The dividing line is the last of a row's 27 pixel lines.
    EXPECT_TRUE(filled(X, kListY + 27 * row + 26, 155, 1, rgba(255, 255, 255, 8))) << row;
    EXPECT_FALSE(filled(X, kListY + 27 * row, 155, 27, rgba(86, 176, 230, 56))) << row;
  }

  sent_by(2, [&] { tap_row(1); });
  // The pointer over the picked row lights it as picked, over another as hovered.
  shapes_frame(X + 60, kListY + 27 * 2 + 13);
  EXPECT_TRUE(filled(X, kListY + 27, 155, 27, rgba(86, 176, 230, 56)));
  EXPECT_TRUE(filled(X, kListY + 54, 155, 27, rgba(255, 255, 255, 13)));
  EXPECT_FALSE(filled(X, kListY, 155, 27, rgba(255, 255, 255, 13)));
  shapes_frame(X + 60, kListY + 27 + 13);
  // A picked row under the pointer keeps its own colour and does not get the hover colour as well.
  EXPECT_FALSE(filled(X, kListY + 27, 155, 27, rgba(255, 255, 255, 13)));

  // A refresh without her keeps the selection but lights nothing.
  reply(list_reply({{"Ann", "a1"}, {"Cid", "c1"}}));
  EXPECT_EQ(state().selected_player, "Bea");
  EXPECT_EQ(tester().find_selected_entry(), nullptr);
  // The others have moved up, so Cid is now in the row Bea had. A highlight kept by row number
  // would light Cid.
  shapes_frame();
  for (int row = 0; row < 2; ++row) {
    EXPECT_FALSE(filled(X, kListY + 27 * row, 155, 27, rgba(86, 176, 230, 56))) << row;
  }
  reply(list_reply({{"Bea", "b1"}, {"Cid", "c1"}}));
  shapes_frame();
  // Bea comes back in the first row and is lit there, without being picked again.
  EXPECT_TRUE(filled(X, kListY, 155, 27, rgba(86, 176, 230, 56)));
}

TEST_F(TesterPlayersTabTest, AccountNamesNeverReachTheLog) {
  LogCapture log;
  open_tab();
  // Five entries are announced and two are there, which makes the menu write about the cut list
  // while it has account names at hand.
  reply(list_reply({{"Joanna", "secretacct1"}, {"Mark", "secretacct2"}}, false, 5));
  tap_row(0);
  // The search text is the start of the accounts, so it must not get into the log either.
  state().player_search = "secret";
  frame();
  sent_by(1, [&] { tap_filter(2); });
  reply(list_reply({{"", "secretacct3", tester_menu::kPlayerBanned, 0, -1}}, true, 9));
  // Here the selection is the account itself, the case where a line about the picked player would
  // give it away.
  tap_row(0);
  frame();
  // All three accounts share this beginning, so one count covers them and the search.
  EXPECT_EQ(log.count("secretacct"), 0u);
  // The cut reply was noticed without its names.
  EXPECT_GE(log.count("player list"), 1u);
}

}  // namespace
}  // namespace qm::test
