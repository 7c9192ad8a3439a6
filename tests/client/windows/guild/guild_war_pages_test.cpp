// The guild window's WAR, LADDER and chat pages in the running game: the
// score bar, who may declare or cancel a war, the ladder record drawn with
// its countdowns, place colours and own-guild row, and the guild chat ring
// with rank names, scrolling and the Send button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/guild/guild_palette.h"
#include "client/windows/guild/guild_war_pages.h"
#include "tests/client/windows/guild/guild_menu_fixture.h"
#include "tests/support/message_builder.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;

// The page tests fill the guild state, draw a frame and compare the recorded texts, shapes and
// sent requests. show() joins a guild, opens the window and picks the page; war(), ladder() and
// say() then change the state that the next frame() reads. Points and rates travel in tenths, and
// the ladder's countdowns depend on the fixture's `now_ms` and the reception time that ladder()
// stores. The formatting helpers are checked on their own first.
TEST(GuildWarFormats, TenthsDurationsAndPlaces) {
  // A whole number drops its decimal. -5 is the delicate case: its integer part is 0, which has no
  // sign, so the minus must be kept separately.
  const struct { std::int32_t tenths; const char* text; } kTenths[] = {
      {125, "12.5"}, {120, "12"}, {30, "3"}, {1, "0.1"}, {-15, "-1.5"}, {-5, "-0.5"}, {0, "0"}, {-20, "-2"}};
  for (const auto& c : kTenths) EXPECT_EQ(format_tenths(c.tenths), c.text) << c.tenths;
  // 90061 is 86400 + 3600 + 60 + 1. The odd second is dropped, and the day part appears only from
  // one full day on, so 86399 still starts with hours.
  EXPECT_EQ(format_duration(90061), "1d 1h 1m");
  EXPECT_EQ(format_duration(59), "0h 0m");
  EXPECT_EQ(format_duration(86399), "23h 59m");
  // 11 to 13 take "th" in spite of their last digit, also after a hundred (111 to 113), while 121
  // goes back to "st".
  const struct { std::uint32_t place; const char* suffix; } kPlaces[] = {
      {1, "st"}, {2, "nd"}, {3, "rd"}, {4, "th"}, {11, "th"}, {12, "th"}, {13, "th"},
      {21, "st"}, {22, "nd"}, {111, "th"}, {112, "th"}, {113, "th"}, {121, "st"}};
  for (const auto& c : kPlaces) EXPECT_STREQ(ordinal_suffix(c.place), c.suffix) << c.place;
}

class GuildWarPages : public GuildMenuFixture {
 protected:
  GuildWarPages() { qm::shared::set_time_ms_source([this] { return now_ms; }); }
  // The time source captures `this`, so it is cleared here; a later clock read would otherwise go
  // through a destroyed fixture.
  ~GuildWarPages() override { qm::shared::set_time_ms_source({}); }

  // Ranks used by the tests: 0 is the leader, 1 may declare a war, 2 is a Veteran and 3 a Member.
  void show(GuildMenuPage page, int rank) {
    join_guild(rank);
    open_guild();
    menu().page = page;
    frame();
  }
  void war(std::int16_t own, std::int16_t enemy) {
    guild().war_active = 1;
    set_guild_text(guild().war_own_guild, "Ironhold");
    set_guild_text(guild().war_enemy_guild, "Ashen");
    guild().war_own_kills = own;
    guild().war_enemy_kills = enemy;
  }
  // A ladder as the notification leaves it in the guild state.
  void ladder(const MessageBuilder& message) {
    const Bytes bytes = message.bytes();
    // Cleared first so that a shorter message leaves no tail of the previous ladder; the copy
    // below is limited to the array's size.
    guild().ladder.fill(0);
    std::copy_n(bytes.begin(), std::min(bytes.size(), guild().ladder.size()), guild().ladder.begin());
    guild().ladder_received = 1;
    guild().ladder_received_ms = static_cast<std::uint32_t>(now_ms);
  }
  static MessageBuilder ladder_message(int entries) {
    MessageBuilder m(0x0FA314D0, 3204);
    // The header holds the seconds to the end at 6, the crown's seconds left at 34, the row count
    // at 40, the own place at 41 and the own points at 42. The win, loss and kill rates follow at
    // 46, 48 and 50.
    m.i32(6, 90061).i32(34, 3600).u8(40, static_cast<std::uint8_t>(entries)).u8(41, 2).i32(42, 125);
    m.i16(46, 40).i16(48, 5).i16(50, 2);
    // Rows are 34 bytes each from offset 76, so ten of them end at 416, inside the 427-byte
    // message. The count byte keeps the full `entries`, so 12 announces more rows than the message
    // holds.
    for (int k = 0; k < std::min(entries, 10); ++k) {
      const std::size_t at = 76 + static_cast<std::size_t>(k) * 34;
      // The second row is the own guild in capitals, while war() and the fixture may spell it
      // otherwise.
      m.text(at, k == 1 ? "IRONHOLD" : "Guild" + std::to_string(k), 21).u8(at + 21, 1).u16(at + 22, 3).u16(at + 24, 1);
      m.u32(at + 26, 40).i32(at + 30, 300 - 10 * k);
    }
    return m.length(427);
  }
  const RecordedText* text_starting(const std::string& prefix) const {
    for (const RecordedText& t : texts.draws) {
      if (t.text.rfind(prefix, 0) == 0) return &t;
    }
    return nullptr;
  }

  std::int64_t now_ms = 1'000'000;
};

TEST_F(GuildWarPages, WithoutAWarOnlyTheLeadershipMayDeclareOne) {
  show(GuildMenuPage::War, 3);
  EXPECT_TRUE(drawn("No active guild war."));
  EXPECT_FALSE(drawn("DECLARE WAR"));
  // The same point is tapped again below with a higher rank and works, so it is the rank that
  // stops this one.
  EXPECT_TRUE(guild_sent(0, [&] { tap_window(180, 139); }).empty());
  EXPECT_EQ(menu().mode, GuildMenuMode::None) << "a Member's click changes nothing";

  menu().page = GuildMenuPage::War;
  game.guild_rank = 1;
  frame();
  EXPECT_TRUE(drawn("DECLARE WAR"));
  const auto asked = guild_sent(1, [&] { tap_window(180, 139); });
  EXPECT_EQ(menu().mode, GuildMenuMode::DeclareWar);
  EXPECT_EQ(sub_types(asked), std::vector<int>{35}) << "the declare form asks for the guild list";
}

TEST_F(GuildWarPages, TheScoreBarSplitsByKillsAndHalvesANilScore) {
  // The bar is 300 wide and the blue part is 300 * own / (own + enemy): 3 to 1 gives 225. At 0 to
  // 0 there is nothing to divide by, so it takes half, 150. With 0 to 5 the blue shape is still
  // drawn, with width 0.
  const struct { std::int16_t own, enemy; int blue; } kCases[] = {{0, 0, 150}, {3, 1, 225}, {0, 5, 0}, {7, 0, 300}};
  show(GuildMenuPage::War, 2);
  for (const auto& c : kCases) {
    war(c.own, c.enemy);
    frame();
    const auto blue = shapes_of(rgba(0xFFFFB478));
    ASSERT_EQ(blue.size(), 1u) << c.own << "-" << c.enemy;
    EXPECT_EQ(blue[0].width, c.blue) << c.own << "-" << c.enemy;
    EXPECT_EQ(blue[0].x, wx(30));
    EXPECT_TRUE(drawn(std::to_string(c.own) + "  -  " + std::to_string(c.enemy)));
  }
  EXPECT_TRUE(drawn("Ironhold VS Ashen"));
  EXPECT_TRUE(drawn("Ladder: win +3 - loss +1 - +0.1 per kill")) << "defaults without a ladder";
  EXPECT_FALSE(drawn("CANCEL WAR")) << "a Veteran cannot cancel";
  // A ladder without rows still brings its rates: 40, 5 and 2 tenths replace the defaults.
  ladder(ladder_message(0));
  frame();
  EXPECT_TRUE(drawn("Ladder: win +4 - loss +0.5 - +0.2 per kill"));
}

TEST_F(GuildWarPages, TheLeaderCancelsAWar) {
  show(GuildMenuPage::War, 0);
  war(2, 2);
  frame();
  EXPECT_TRUE(drawn("CANCEL WAR"));
  EXPECT_EQ(sub_types(guild_sent(1, [&] { tap_window(180, 243); })), std::vector<int>{76});
  EXPECT_TRUE(guild_sent(0, [&] { tap_window(100, 243); }).empty()) << "left of the button";
}

TEST_F(GuildWarPages, TheLadderShowsTenRowsItsCountdownsAndTheOwnGuild) {
  show(GuildMenuPage::Ladder, 3);
  EXPECT_TRUE(drawn("Loading..."));
  ladder(ladder_message(12));
  // 90061 seconds less these 61 leave 90000, which is 1d 1h 0m; without the subtraction the text
  // would end in 1m.
  now_ms += 61'000;
  frame();
  EXPECT_TRUE(drawn("Ends in 1d 1h 0m")) << "counted down from the reception";
  EXPECT_TRUE(drawn("No Warlord Guild yet.")) << "the default title without a crown guild";
  for (int k = 0; k < 10; ++k) EXPECT_TRUE(drawn(std::to_string(k + 1))) << k;
  EXPECT_FALSE(drawn("11")) << "at most ten rows";
  EXPECT_TRUE(drawn("30")) << "points in tenths";
  EXPECT_TRUE(drawn("Win +4 - Loss +0.5 - Each kill +0.2"));
  EXPECT_TRUE(drawn("2nd - 12.5 pts"));
  const auto own_rows = shapes_of(guild_palette::kListRowHovered);
  ASSERT_EQ(own_rows.size(), 1u) << "the own guild's row, whatever its letter case";
  // Rows are 18 pixels apart from y 178, and the own guild is the second one.
  EXPECT_EQ(own_rows[0].y, wy(178 + 18));
  const RecordedText* first = texts.last("1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->colour.r, guild_palette::kTitle.r) << "first place in gold";
  EXPECT_EQ(first->colour.b, guild_palette::kTitle.b);

  MessageBuilder crowned = ladder_message(0);
  // The crown guild's name is at 10, its bonus percentages at 32 and 33, and its title at 52,
  // which replaces the default title.
  crowned.text(10, "Ashen", 21).u8(31, 2).u8(32, 10).u8(33, 5).text(52, "Lords", 24);
  // This stores a new reception time, so the crown's 3600 seconds show in full as 1h 0m although
  // the clock was moved earlier.
  ladder(crowned);
  frame();
  EXPECT_TRUE(drawn("Lords: "));
  EXPECT_TRUE(drawn("+10% EXP, +5% Drop - 1h 0m left"));
  EXPECT_TRUE(drawn("No guild wars counted this week yet."));
  EXPECT_TRUE(drawn("Top guild at the close: Lords for 7 days."));
}

class GuildChatPage : public GuildWarPages {
 protected:
  // Kind 13 shows as " (Veteran)". The rank is drawn as a text of its own, apart from the rest of
  // the line, which is why the tests look for the part from the colon on.
  void say(int count, std::uint8_t rank = 13) {
    for (int i = 0; i < count; ++i) guild().add_chat_line("Bea: line " + std::to_string(i), rank);
  }
};

TEST_F(GuildChatPage, TheNewestLinesShowAtTheBottomWithTheSendersRank) {
  show(GuildMenuPage::Chat, 2);
  say(3);
  guild().add_chat_line("Odd: no rank", 15);
  frame();
  const int rows = guild_chat_rows(DialogBox_GuildMenu::kHeight);
  EXPECT_EQ(rows, 26);
  const RecordedText* newest = texts.last("Odd: no rank");
  ASSERT_NE(newest, nullptr) << "kind 15 is drawn whole";
  // Four lines do not fill 26 rows, yet the newest sits in the last one, at 92 + 14 * 25 = 442, so
  // the list fills from the bottom.
  EXPECT_EQ(newest->y, wy(92 + 14 * (rows - 1)));
  const RecordedText* ranked = texts.last(" (Veteran)");
  ASSERT_NE(ranked, nullptr);
  EXPECT_TRUE(drawn(": line 2"));
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(menu().text)) << "the page starts typing at once";
}

TEST_F(GuildChatPage, SeventyLinesKeepTheLastSixtyFourToScrollThrough) {
  show(GuildMenuPage::Chat, 2);
  say(70);
  menu().chat_scroll = 1000;
  frame();
  EXPECT_EQ(menu().chat_scroll, 64 - 26);
  EXPECT_TRUE(drawn(": line 6")) << "the oldest kept line at the top";
  EXPECT_FALSE(drawn(": line 5"));
  menu().chat_scroll = -3;
  frame();
  EXPECT_EQ(menu().chat_scroll, 0);
  EXPECT_TRUE(drawn(": line 69"));
}

TEST_F(GuildChatPage, SendSubmitsTheTypedLineAsGuildChat) {
  show(GuildMenuPage::Chat, 2);
  frame();
  type("to arms");
  const auto sent = sent_by(1, [&] { tap_window(360 - 50 + 10, 493 - 28 + 10); });
  bool found = false;
  // The whole message is searched, so the check does not depend on where the text starts; the "^"
  // in front is added on sending, not typed.
  for (const Bytes& m : sent) found = found || std::string(m.begin(), m.end()).find("^to arms") != std::string::npos;
  EXPECT_TRUE(found);
  EXPECT_FALSE(menu().chat_input_active);
  EXPECT_TRUE(menu().text.empty());
  // An empty line sends nothing but still restarts the input.
  EXPECT_TRUE(sent_by(0, [&] { tap_window(360 - 50 + 10, 493 - 28 + 10); }).empty());
  frame();
  EXPECT_TRUE(menu().chat_input_active);
}

}  // namespace
}  // namespace qm::test
