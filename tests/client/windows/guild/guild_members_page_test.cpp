// The guild window's MEMBERS page in the running game: rows per page and the
// wheel, the online switch and its saved setting, rank, role and status texts
// and colours, who may kick whom, the kick aimed at the member's name through
// new lists, the selected member's details, row clicks and the member menu,
// and member counts the list cannot hold.
#include <gtest/gtest.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "client/render/rgba_word.h"
#include "client/windows/guild/guild_members_page.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::RgbaColor;
using qm::shared::render::rgba;

constexpr int kMembersTabX = 8 + 68 + 34;
constexpr int kTabY = 70;
// From here on the values are offsets inside the window, repeated from the page's layout; wx and
// wy turn them into screen positions. Rows are 18 high and their text stands 2 below the top of
// the row.
constexpr int kRowsTop = 125;
constexpr int kRowHeight = 18;
constexpr int kNameX = 12;
constexpr int kRankX = 130;
constexpr int kStatusX = 250;
constexpr std::int64_t kNow = 1'700'000'000;  // 2023-11-14 22:13:20 UTC

// The words hold alpha, blue, green and red from the highest byte down, so 0xFF4AA6D4 is the
// colour #d4a64a.
constexpr RgbaColor kGold = rgba(0xFF4AA6D4);
constexpr RgbaColor kGrey = rgba(0xFFBAB2AC);
constexpr RgbaColor kGreen = rgba(0xFF58D53A);
constexpr RgbaColor kLight = rgba(0xFFE2DEDC);
constexpr RgbaColor kBlue = rgba(0xFFFFB478);
constexpr RgbaColor kRoleGold = rgba(0xFF37A8C8);
constexpr RgbaColor kKillRed = rgba(0xFF5050DC);
constexpr RgbaColor kSelectedRow = rgba(0xE6234623);

// Members get into the list in two ways: add_member fills it directly for tests of drawing and
// rights, while deliver_members sends a reply through the game's own handler for tests of what a
// new list does to the selection. After either, a frame must be drawn before names(), cell() and
// drawn_in() can see the change, since they read the texts recorded by the last draw.
class GuildMembersPage : public GuildMenuFixture {
 protected:
  GuildMembersPage() {
    // The page asks this clock for the current time and for the fields of a date. Both are fixed
    // here, with gmtime_r in place of local time, so ages and dates come out the same on every
    // machine and day.
    set_members_page_clock({[] { return kNow; },
                            [](std::time_t seconds) {
                              std::tm fields{};
                              gmtime_r(&seconds, &fields);
                              return fields;
                            }});
  }
  // The clock is not part of the fixture and would outlast it, so the fixed functions are taken
  // out again.
  ~GuildMembersPage() override { set_members_page_clock({}); }

  // In the guild at `rank`, the window open and the MEMBERS tab tapped.
  void show_members(int rank) {
    join_guild(rank);
    open_guild();
    tap_window(kMembersTabX, kTabY);
    frame();
  }
  int row_y(int j) const { return kRowsTop + kRowHeight * j; }
  // Taps the middle of an 18-pixel row. The default column is the name, where a tap may open the
  // member menu; pass a status column offset to select only.
  void tap_row(int j, int dx = 40) { tap_window(dx, row_y(j) + 9); }

  // One frame with the wheel turned by `delta` over the list.
  void wheel_frame(int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(wx(100), wy(200));
    input()->feed_wheel(delta);
    texts.clear();
    dialogs().draw_all();
    input()->reset_wheel();
  }

  // The names column of the list, top row first (the details below share
  // the column but not the rows' lines).
  std::vector<std::string> names() {
    std::vector<std::string> out;
    for (const RecordedText& t : texts.texts()) {
      // The distance from the first row's text; only whole multiples of 18 are rows. The "Joined"
      // line shares the column at y 493 - 66 = 427, which gives 300, and 300 % 18 is 12, so it is
      // left out.
      const int line = t.y - wy(kRowsTop + 2);
      if (t.x == wx(kNameX) && line >= 0 && line % kRowHeight == 0) out.push_back(t.text);
    }
    return out;
  }
  // The text drawn in column dx of row j, if any.
  std::optional<RecordedText> cell(int j, int dx) {
    for (const RecordedText& t : texts.texts()) {
      if (t.x == wx(dx) && t.y == wy(row_y(j) + 2)) return t;
    }
    return std::nullopt;
  }
  bool drawn_in(const std::string& text, RgbaColor colour) const {
    // When the same text was drawn more than once, the last one decides.
    const RecordedText* t = texts.last(text);
    return t != nullptr && same(t->colour, colour);
  }
  // The texts drawn last frame that begin with `prefix`.
  std::vector<std::string> drawn_starting(const std::string& prefix) {
    std::vector<std::string> out;
    for (const RecordedText& t : texts.texts()) {
      // Searching backwards from position 0 can only match at the start, so this tests the prefix
      // without looking through the rest of the text.
      if (t.text.rfind(prefix, 0) == 0) out.push_back(t.text);
    }
    return out;
  }
  void tap_kick() { tap_window(360 - 118 + 55, 493 - 30 + 11); }

  // A members reply as the server sends it.
  void deliver_members(const std::vector<std::pair<std::string, int>>& members) {
    MessageBuilder m(0x1C000004, 24);
    m.u8(6, static_cast<std::uint8_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::size_t at = 10 + i * 52;
      m.text(at, members[i].first, 11).u8(at + 11, static_cast<std::uint8_t>(members[i].second)).u8(at + 14, 1);
    }
    m.length(10 + members.size() * 52);
    game.on_guild_message(m.data(), m.size());
  }

};

TEST_F(GuildMembersPage, EighteenRowsShowAndTheWheelScrollsWithinTheList) {
  show_members(3);
  for (int i = 0; i < 30; ++i) add_member("m" + std::to_string(i), 3);
  frame();
  ASSERT_EQ(names().size(), 18u) << "(493 - 161) / 18 rows";
  EXPECT_EQ(names().front(), "m0");
  EXPECT_EQ(names().back(), "m17");

  wheel_frame(-1);
  EXPECT_EQ(menu().members_scroll, 1);
  EXPECT_EQ(names().front(), "m1");
  // A turn of 3 still moves one row. The 20 frames would lead from 1 to 21, but the list ends at
  // 12.
  for (int i = 0; i < 20; ++i) wheel_frame(-3);
  EXPECT_EQ(menu().members_scroll, 12) << "one row per frame, up to 30 - 18";
  EXPECT_EQ(names().back(), "m29");
  wheel_frame(2);
  EXPECT_EQ(menu().members_scroll, 11);

  // A shorter list pulls the position back at the next draw.
  guild().members_listed = 10;
  frame();
  EXPECT_EQ(menu().members_scroll, 0);
  EXPECT_EQ(names().size(), 10u);
}

TEST_F(GuildMembersPage, TheOnlineSwitchFiltersResetsTheScrollAndSavesAtOnce) {
  show_members(3);
  // The even numbers from 0 to 24 are online, which makes 13 of 25.
  for (int i = 0; i < 25; ++i) add_member("m" + std::to_string(i), 3, i % 2 == 0);
  // The list is scrolled first, so that the return to 0 after the switch can be seen.
  wheel_frame(-1);
  ASSERT_EQ(menu().members_scroll, 1);
  EXPECT_TRUE(drawn_in("Online (13)", kGrey));
  EXPECT_TRUE(drawn_in("All", kGold));

  tap_window(360 - 128 + 10, 97);
  EXPECT_TRUE(menu().members_online_only);
  EXPECT_EQ(menu().members_scroll, 0);
  // Read while the window is still open: the choice is saved by the tap and does not wait for
  // closing.
  EXPECT_TRUE(home.saved()["interface"]["guildMembersOnlineOnly"].get<bool>());
  frame();
  EXPECT_TRUE(drawn_in("Online (13)", kGold));
  EXPECT_TRUE(drawn_in("All", kGrey));
  EXPECT_EQ(names().size(), 13u);
  // m1 is offline, so m2 moves up into the second row.
  EXPECT_EQ(names()[1], "m2");

  // Reopening takes the saved choice.
  dialogs().disable_dialog(DialogBox_GuildMenu::kId);
  // Clearing the flag in memory leaves the saved setting as the only place from which opening can
  // bring it back.
  menu().members_online_only = false;
  open_guild();
  EXPECT_TRUE(menu().members_online_only);
  tap_window(kMembersTabX, kTabY);

  tap_window(360 - 38 + 16, 97);
  EXPECT_FALSE(menu().members_online_only);
  EXPECT_FALSE(home.saved()["interface"]["guildMembersOnlineOnly"].get<bool>());
  frame();
  // All 25 are listed again, and 18 of them fit on the page.
  EXPECT_EQ(names().size(), 18u);
}

TEST_F(GuildMembersPage, WithNobodyOnlineTheFilteredListIsEmpty) {
  show_members(0);
  add_member("Away", 3, false);
  // Turns the online filter on; the only member is offline, so no row is left to draw.
  tap_window(360 - 128 + 10, 97);
  frame();
  EXPECT_TRUE(drawn_in("Online (0)", kGold));
  EXPECT_TRUE(names().empty());
  EXPECT_FALSE(menu().click_in_host()) << "a tap where no row is drawn is not the page's";
}

TEST_F(GuildMembersPage, RankTextsAndColoursWithRoles) {
  show_members(3);
  struct Case {
    int rank;
    bool raid;
    bool hunt;
    const char* text;
    RgbaColor colour;
  };
  // The role comes before the rank, which is shortened to fit, except for "Leader". With both
  // roles the raid one is shown. A rank outside 0 to 3 gives "---" even when roles are set, as in
  // the case with rank 9.
  const Case cases[] = {
      {0, false, false, "Leader", kGold},        {1, false, false, "Captain", kBlue},
      {2, false, false, "Veteran", kGreen},      {3, false, false, "Member", kGrey},
      {4, false, false, "---", kLight},          {9, true, true, "---", kLight},
      {0, true, false, "Raidmaster Leader", kRoleGold}, {1, false, true, "Huntmaster Capt", kRoleGold},
      {2, true, true, "Raidmaster Vet", kRoleGold},     {3, false, true, "Huntmaster Mem", kRoleGold},
  };
  for (const Case& c : cases) {
    // The name is built from the count before the member is added, so names differ and case j
    // stands in row j. All ten fit on one page without scrolling.
    GuildMember& m = add_member("r" + std::to_string(guild().members_listed), c.rank);
    m.raid_master = c.raid ? 1 : 0;
    m.hunt_master = c.hunt ? 1 : 0;
  }
  frame();
  for (int j = 0; j < static_cast<int>(std::size(cases)); ++j) {
    const Case& c = cases[j];
    const auto rank = cell(j, kRankX);
    ASSERT_TRUE(rank.has_value()) << "row " << j;
    EXPECT_EQ(rank->text, c.text) << "row " << j;
    EXPECT_TRUE(same(rank->colour, c.colour)) << c.text << " row " << j;
    EXPECT_TRUE(same(cell(j, kNameX)->colour, rgba(0xFFCCB844))) << "names in #44b8cc";
  }
}

TEST_F(GuildMembersPage, TheLeadershipSeesMapsOthersOnlyTheStatus) {
  struct Case {
    int own;
    bool online;
    const char* map;
    const char* title;
    const char* text;
    RgbaColor colour;
  };
  // Ranks 0 to 2 get the map column. An empty map of an online member falls back to "ONLINE" in
  // the light colour, and an offline member is "offline" even if a map is still stored. Rank 3
  // reads the status alone, with green for online.
  const Case cases[] = {
      {0, true, "Vuzariv", "Map", "Vuzariv", kLight}, {2, true, "", "Map", "ONLINE", kLight},
      {1, false, "Vuzariv", "Map", "offline", kGrey}, {3, true, "Vuzariv", "Status", "ONLINE", kGreen},
      {3, false, "", "Status", "offline", kGrey},
  };
  for (const Case& c : cases) {
    show_members(c.own);
    guild().members_listed = 0;
    // The map is set through the returned reference, after the member is in the list and before
    // the frame that draws it.
    set_guild_text(add_member("Scout", 3, c.online).map, c.map);
    frame();
    EXPECT_TRUE(drawn_in(c.title, kGold)) << c.own;
    const auto status = cell(0, kStatusX);
    ASSERT_TRUE(status.has_value()) << c.own;
    EXPECT_EQ(status->text, c.text) << c.own << " " << c.map;
    EXPECT_TRUE(same(status->colour, c.colour)) << c.own << " " << c.text;
  }
}

TEST_F(GuildMembersPage, OnlyTheLeaderAndCaptainsKickAndOnlyBelowThemselves) {
  struct Case {
    int own;
    int member;
    bool self;
    bool button;  // the dimmed box or the live button
    bool live;
  };
  // A kick needs own rank 0 or 1, a member with a higher rank number, and somebody other than
  // oneself. Ranks 2 and 3 see no button at all, while the first two see a dimmed one where the
  // kick is not allowed: a Captain on a Captain compares 1 with 1 and fails.
  const Case cases[] = {
      {0, 0, false, true, false}, {0, 1, false, true, true},  {0, 2, false, true, true},
      {0, 3, false, true, true},  {1, 0, false, true, false}, {1, 1, false, true, false},
      {1, 2, false, true, true},  {1, 3, false, true, true},  {2, 3, false, false, false},
      {3, 3, false, false, false}, {0, 2, true, true, false}, {1, 3, true, true, false},
  };
  for (const Case& c : cases) {
    show_members(c.own);
    guild().members_listed = 0;
    add_member("Other", 3);
    // Index 1 is the one selected below; "Hero" is the player's own name.
    add_member(c.self ? "Hero" : "Target", c.member);
    menu().select_member(1);
    frame();
    const std::string label = std::to_string(c.own) + " on " + std::to_string(c.member) + (c.self ? " self" : "");
    EXPECT_EQ(menu().kick_rect.visible, c.live) << label;
    // The spelling tells the two apart: the live button draws its label in upper case, the dimmed
    // box draws it as written.
    EXPECT_EQ(drawn("Kick Player"), c.button && !c.live) << label << ": the dimmed box";
    EXPECT_EQ(drawn("KICK PLAYER"), c.live) << label << ": the live button";
    // The spot is tapped in every case, so a missing or dimmed button is also shown to send
    // nothing. A live one sends the kick, 13, and then asks for the list with 23.
    const auto sent = guild_sent(c.live ? 2 : 0, [&] { tap_kick(); });
    EXPECT_EQ(sub_types(sent), c.live ? (std::vector<int>{13, 23}) : std::vector<int>{}) << label;
    // The next round must not start with a form or menu left open by this tap.
    menu().mode = GuildMenuMode::None;
  }
}

TEST_F(GuildMembersPage, WithoutASelectionTheKickIsDimmed) {
  show_members(0);
  add_member("Target", 3);
  // A member who could be kicked is listed, so the missing selection alone dims the button.
  frame();
  EXPECT_FALSE(menu().kick_rect.visible);
  EXPECT_TRUE(drawn_in("Kick Player", rgba(0xFF548096)));
  EXPECT_TRUE(drawn_starting("Donated").empty()) << "no details without a selection";
}

TEST_F(GuildMembersPage, TheKickNamesTheSelectedMemberAfterANewListMovedIt) {
  show_members(0);
  deliver_members({{"Alpha", 3}, {"Target", 2}, {"Gamma", 3}});
  frame();
  // The status column selects without opening the member menu, which would otherwise take the next
  // tap.
  tap_row(1, kStatusX + 20);
  ASSERT_EQ(menu().selected_member, 1);
  // Target moves from index 1 to 0 and Alpha takes its place; a kick by the old index would remove
  // Alpha.
  deliver_members({{"Target", 2}, {"Alpha", 3}});
  frame();
  EXPECT_EQ(menu().selected_member, 0) << "the selection follows the name";
  const auto sent = guild_sent(2, [&] { tap_kick(); });
  ASSERT_EQ(sub_types(sent), (std::vector<int>{13, 23}));
  ASSERT_EQ(sent[0].size(), 18u);
  // Compared byte by byte up to the end, because a C string would stop at the first zero and not
  // show what fills the rest of the name.
  const Bytes name(sent[0].begin() + 6, sent[0].end());
  EXPECT_EQ(name, (Bytes{'T', 'a', 'r', 'g', 'e', 't', 0, 0, 0, 0, 0, 0})) << "11 name bytes at 6, byte 17 zero";
  EXPECT_EQ(sent[1].size(), 6u);
}

TEST_F(GuildMembersPage, AListPromotingTheMemberBeforeTheTapStopsACaptainsKick) {
  show_members(1);
  deliver_members({{"Target", 3}});
  frame();
  tap_row(0, kStatusX + 20);
  frame();
  ASSERT_TRUE(menu().kick_rect.visible);
  // The new list arrives between the last draw and the tap.
  deliver_members({{"Target", 1}});
  const auto sent = guild_sent(0, [&] { tap(wx(360 - 118 + 55), wy(493 - 30 + 11)); });
  EXPECT_TRUE(sub_types(sent).empty());
}

TEST_F(GuildMembersPage, AMemberGoneFromTheNewListIsNoLongerSelected) {
  show_members(0);
  deliver_members({{"Alpha", 3}, {"Target", 2}});
  frame();
  tap_row(1, kStatusX + 20);
  // Index 1 no longer exists in this list, so the selection must become -1 and not pass to whoever
  // is left.
  deliver_members({{"Alpha", 3}});
  frame();
  EXPECT_EQ(menu().selected_member, -1);
  EXPECT_FALSE(menu().kick_rect.visible);
  // The highlight of the row goes together with the selection.
  EXPECT_TRUE(shapes_of(kSelectedRow).empty());
  EXPECT_TRUE(drawn_starting("Donated").empty()) << "no details";
}

TEST_F(GuildMembersPage, DetailsOfTheSelectedMember) {
  show_members(0);
  struct Case {
    bool online;
    std::int32_t joined_at;
    std::int64_t left_ago;  // 0: no last-seen time
    const char* joined;     // null: no line
    const char* last_seen;
  };
  // The largest full unit is shown, rounded down: 3599 seconds are 59 minutes and 3600 are 1h,
  // 86399 are 23 hours and 86400 are 1d. A join time of 0 gives no line, while 1 is already a real
  // date in 1970.
  const Case cases[] = {
      {false, static_cast<std::int32_t>(kNow), 3599, "Joined: 2023-11-14", "Last seen: 59m ago"},
      {false, 1, 3600, "Joined: 1970-01-01", "Last seen: 1h ago"},
      {false, 0, 86399, nullptr, "Last seen: 23h ago"},
      {false, 0, 86400, nullptr, "Last seen: 1d ago"},
      {false, 0, 59, nullptr, "Last seen: 0m ago"},
      {false, 0, -500, nullptr, "Last seen: 0m ago"},  // the clocks disagree
      {true, 0, 3600, nullptr, nullptr},                // online: never "last seen"
  };
  for (const Case& c : cases) {
    guild().members_listed = 0;
    GuildMember& m = add_member("Target", 2, c.online);
    m.joined_at = c.joined_at;
    // A left_ago of 0 stores 0, which means that no time is known. The -500 case puts the last
    // visit 500 seconds ahead of the clock, and the age is held at 0.
    m.last_seen_at = c.left_ago != 0 ? static_cast<std::int32_t>(kNow - c.left_ago) : 0;
    m.donated = 1500;
    // The field is unsigned, so 65533 is stored; the page has to read it as a signed 16-bit value
    // to show -3 and choose the red colour.
    m.war_kills = static_cast<std::uint16_t>(-3);
    menu().select_member(0);
    frame();
    const std::string label = std::to_string(c.left_ago);
    // Turns the expected text into the whole list of matching lines: null demands that there is
    // none, and a text demands exactly one.
    const auto only = [](const char* text) {
      return text != nullptr ? std::vector<std::string>{text} : std::vector<std::string>{};
    };
    EXPECT_EQ(drawn_starting("Joined"), only(c.joined)) << label;
    EXPECT_EQ(drawn_starting("Last seen"), only(c.last_seen)) << label;
    if (c.joined != nullptr) {
      EXPECT_EQ(texts.last(c.joined)->x, wx(12));
      EXPECT_EQ(texts.last(c.joined)->y, wy(493 - 66));
    }
    if (c.last_seen != nullptr) {
      EXPECT_EQ(texts.last(c.last_seen)->x, wx(150));
    }
    EXPECT_TRUE(drawn_in("Donated: 1500", kGold)) << label;
    EXPECT_TRUE(drawn_in("War Kills: -3", kKillRed)) << label;
  }
}

TEST_F(GuildMembersPage, ATapOnARowSelectsAndOpensTheMemberMenuWhereItMay) {
  struct Case {
    int own;
    int member;
    int dx;
    bool opens;
    bool manage;
  };
  // The column decides between summon and management, and the menu opens only if it would offer
  // more than "Cancel". In the cases that do not open, the manage value is not checked.
  const Case cases[] = {
      {0, 2, 40, true, false},    // the name column: summon
      {0, 2, 150, true, true},    // the rank column: management
      {0, 2, 260, false, false},  // the map column only selects
      {1, 1, 150, false, true},   // a Captain on a Captain: only "Cancel"
      {1, 3, 150, true, true},
      {2, 3, 40, false, false},   // a Veteran only selects
      {3, 3, 150, false, false},
  };
  for (const Case& c : cases) {
    show_members(c.own);
    guild().members_listed = 0;
    add_member("Alpha", 3);
    add_member("Target", c.member);
    frame();
    // Cleared before the tap, so that a true left by the round before cannot pass for the result
    // of this one.
    menu().menu_manage = false;
    tap_row(1, c.dx);
    const std::string label = std::to_string(c.own) + " on " + std::to_string(c.member) + " at " + std::to_string(c.dx);
    // The row is selected in every case, even where the player's rank allows no action on the
    // member.
    EXPECT_EQ(menu().selected_member, 1) << label;
    EXPECT_EQ(menu().mode == GuildMenuMode::MemberMenu, c.opens) << label;
    if (c.opens) {
      EXPECT_EQ(menu().menu_manage, c.manage) << label;
      // The menu hangs at the tapped point itself: for row 1 that is 125 + 18 + 9 = 152 from the
      // top of the window.
      EXPECT_EQ(menu().menu_offset_x, c.dx) << label;
      EXPECT_EQ(menu().menu_offset_y, row_y(1) + 9) << label;
    }
    // The menu is closed before the next frame, so the highlight is checked on the page alone.
    menu().mode = GuildMenuMode::None;
    frame();
    const auto selected = shapes_of(kSelectedRow);
    // Exactly one row is marked, 344 wide: the 360 of the window less 8 on either side.
    ASSERT_EQ(selected.size(), 1u) << label;
    EXPECT_EQ(selected[0].x, wx(8));
    EXPECT_EQ(selected[0].y, wy(row_y(1)));
    EXPECT_EQ(selected[0].width, 344);
    EXPECT_EQ(selected[0].height, 18);
  }
}

TEST_F(GuildMembersPage, TheOpenedMenuListsTheMembersEntries) {
  show_members(0);
  add_member("Target", 3);
  frame();
  tap_row(0, 150);
  ASSERT_EQ(menu().mode, GuildMenuMode::MemberMenu);
  frame();
  EXPECT_TRUE(drawn("Make Leader"));
  // No Captain is in the list, so the word can only come from the menu's rank entry for a Member.
  EXPECT_TRUE(drawn("Captain"));
}

TEST_F(GuildMembersPage, CountsTheListCannotHoldDrawAndTapNothingOutOfBounds) {
  home.capture_log();
  show_members(0);
  // Fills all 128 places; the counts set below lie about this, above and below the range. The
  // first 100 are online, so the online figure shows how many places were really read.
  for (int i = 0; i < 128; ++i) add_member("m" + std::to_string(i), 3, i < 100);
  struct Case {
    std::int32_t listed;
    std::size_t rows;
    const char* online;
  };
  // 129 is the first count too large. INT32_MIN is included because it has no positive
  // counterpart, so code that flips the sign would go wrong on it.
  const Case cases[] = {{500, 18, "Online (100)"}, {129, 18, "Online (100)"}, {-5, 0, "Online (0)"},
                        {INT32_MIN, 0, "Online (0)"}};
  for (const Case& c : cases) {
    guild().members_listed = c.listed;
    // One row per frame: 128 - 18 = 110 frames reach the end, and the last ten push against it.
    for (int i = 0; i < 120; ++i) wheel_frame(-1);
    EXPECT_EQ(names().size(), c.rows) << c.listed;
    EXPECT_TRUE(drawn(c.online)) << c.listed;
    EXPECT_EQ(menu().members_scroll, c.rows == 0 ? 0 : 128 - 18) << c.listed;
    frame();
    // At scroll 110 the bottom row 17 is member 127, the last place of the array. For an empty
    // list the place of row 0 is tapped, where nothing is drawn.
    tap_row(c.rows == 0 ? 0 : 17);
    // The -1 also shows that the 127 chosen in the earlier rounds is dropped once the list counts
    // as empty.
    EXPECT_EQ(menu().selected_member, c.rows == 0 ? -1 : 127) << c.listed;
    menu().mode = GuildMenuMode::None;
  }
  const std::string log = home.log_text();
  EXPECT_NE(log.find("[GuildMembers] cuenta de miembros fuera de rango: 500; se muestran 128"), std::string::npos)
      << log;
  EXPECT_NE(log.find("fuera de rango: -5; se muestran 0"), std::string::npos);
  // Looks for a second entry after the first one. The count of 500 was drawn in more than 120
  // frames, so a message per frame would be found here.
  EXPECT_EQ(log.find("fuera de rango: 500", log.find("fuera de rango: 500") + 1), std::string::npos)
      << "logged once while the count stays";
}

}  // namespace
}  // namespace qm::test
