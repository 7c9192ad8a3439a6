// The event notices from byte fixtures: the kill feed, bounties, the weekly
// ladder and winners, invasions and the closing scoreboard, with short
// messages dropped whole.
#include "client/world/hud/event_notices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/windows/chat/event_message_log.h"
#include "client/windows/guild/guild_panel_state.h"
#include "client/windows/options/format_thousands.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace en = event_notices;

// Starts a zero-filled message: the id goes into bytes 0 to 3 and the sub-code into bytes 4 and 5,
// both low byte first, so the payload begins at byte 6. Sub-code 3139 is 0x0C43 and becomes 0x43,
// 0x0C. The zero fill matters, because a field a test leaves alone then reads as 0 or as empty
// text.
Bytes notice(std::uint16_t sub_code, std::size_t length) {
  Bytes m(length, 0);
  const std::uint32_t id = 0x0FA314D0;
  // Both this loop and the check below stop at the requested length, so a message too short for
  // its own header can be built without writing past its end.
  for (int i = 0; i < 4 && i < static_cast<int>(length); ++i) m[i] = std::uint8_t(id >> (8 * i));
  if (length >= 6) {
    m[4] = std::uint8_t(sub_code);
    m[5] = std::uint8_t(sub_code >> 8);
  }
  return m;
}

// Copies the characters without a terminator and without a bounds check, so the caller must leave
// room for them. A text shorter than its field ends at the zeros already there; one that fills its
// field runs straight into the next.
void put_text(Bytes& m, std::size_t at, const std::string& text) {
  std::memcpy(m.data() + at, text.data(), text.size());
}

// Writes the value low byte first whatever the host's byte order. Negative values survive the
// widening, since the low bytes are the same: a 32-bit -5 becomes FB FF FF FF. As with put_text,
// the room is not checked.
template <typename T>
void put(Bytes& m, std::size_t at, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i)
    m[at + i] = std::uint8_t(std::uint64_t(value) >> (8 * i));
}

// Stands in for the game around the handlers and records each effect they ask for. Its clock is
// fixed at 50000, which is the time stamp the tests then expect in the state.
class FakeHost : public EventNoticeHost {
 public:
  std::uint64_t now_ms() const override { return now; }
  void post_chat_line(const std::string& text) override { chat.push_back(text); }
  void play_notice_sound() override { ++sounds; }
  void show_invasion_banner() override { ++banners; }
  // An exact match on the whole name, with -1 for an unknown one. The boss title test depends on
  // that -1 to see unknown names left out of the type list.
  int npc_type_named(std::string_view name) const override {
    for (const auto& [type, npc] : npcs) {
      if (npc == name) return type;
    }
    return -1;
  }
  // Handed out by reference, so a handler can overwrite it. The title lives in the host rather
  // than in EventNoticeState, which lets one message's title serve a later message.
  std::string& weekly_title() override { return title; }

  std::uint64_t now = 50000;
  std::vector<std::string> chat;
  int sounds = 0;
  int banners = 0;
  std::vector<std::pair<int, std::string>> npcs;
  std::string title = "Champions";
};

// The cases sit on the edges of the grouping: 999 has no comma and 1000 has the first. 100000
// would show a stray leading comma if one were put before every full group, and the last value is
// the largest 64 bits can hold.
TEST(FormatThousands, GroupsDigitsByThree) {
  const struct {
    std::uint64_t value;
    const char* text;
  } cases[] = {{0, "0"},
               {999, "999"},
               {1000, "1,000"},
               {1234567, "1,234,567"},
               {100000, "100,000"},
               {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (const auto& c : cases) EXPECT_EQ(format_thousands(c.value), c.text) << c.value;
}

TEST(NewsPanel, StartsClosedWithAnEmptyPortrait) {
  const EventNoticeState s;
  EXPECT_EQ(s.news_closed, 1);
  EXPECT_EQ(s.invasion_seconds_left, -1);
  for (std::size_t i = 0; i < kNewsDrawingSize; ++i) {
    // Bytes 28 to 59 form eight groups of four, each starting out as 00 00 FF FF; bytes 30 and 31
    // are the first pair set to 0xFF. The rest of the drawing is zero.
    const bool companion = i >= 28 && i < 60 && (i - 28) % 4 >= 2;
    EXPECT_EQ(s.news_drawing[i], companion ? 0xFF : 0) << i;
  }
}

// Notice 0 falls out when the sixth arrives, so slot i must hold notice i + 1: slot 0 has Killer1,
// item 101, colour 1 and time 1001. Each field carries the index, which would expose fields mixed
// between notices.
TEST(KillNoticeFeed, SixNoticesKeepTheLastFiveOldestFirst) {
  std::vector<ScreenTimedNotice> feed;
  for (int i = 0; i < 6; ++i) {
    Bytes m = notice(3139, 31);
    put_text(m, 6, "Killer" + std::to_string(i));
    put_text(m, 17, "Victim" + std::to_string(i));
    put<std::uint16_t>(m, 28, std::uint16_t(100 + i));
    m[30] = std::uint8_t(i);
    en::TimedNoticeFields f;
    ASSERT_TRUE(en::read_timed_notice(m.data(), m.size(), f));
    en::add_timed_notice(feed, f.first, f.second, f.item_id, f.colour_index, 1000u + i);
  }
  ASSERT_EQ(feed.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    EXPECT_STREQ(feed[i].first, ("Killer" + std::to_string(i + 1)).c_str());
    EXPECT_STREQ(feed[i].second, ("Victim" + std::to_string(i + 1)).c_str());
    EXPECT_EQ(feed[i].item_id, 101 + i);
    EXPECT_EQ(feed[i].colour_index, i + 1);
    EXPECT_EQ(feed[i].time_ms, 1001u + i);
  }
}

TEST(KillNoticeFeed, NamesFillingTheirFieldsAreCutAtElevenAndShortMessagesDropped) {
  Bytes m = notice(3139, 31);
  // The first name owns bytes 6 to 16 and the second bytes 17 to 27. With both full there is no
  // zero between them, so a reader that looked for a terminator would run on into the second name.
  put_text(m, 6, "ABCDEFGHIJK");  // all 11 bytes, no terminator before the next field
  put_text(m, 17, "LMNOPQRSTUV");
  en::TimedNoticeFields f;
  ASSERT_TRUE(en::read_timed_notice(m.data(), m.size(), f));
  EXPECT_EQ(f.first, "ABCDEFGHIJK");
  EXPECT_EQ(f.second, "LMNOPQRSTUV");
  std::vector<ScreenTimedNotice> feed;
  // Storing has its own limit, independent of the reader's: a 20-character name is also cut to 11.
  // The check below reads the stored array as a C string, so it needs a terminator after those 11
  // characters.
  en::add_timed_notice(feed, std::string(20, 'x'), "", 0, 0, 1);
  EXPECT_EQ(std::string(feed[0].first), std::string(11, 'x'));

  EXPECT_FALSE(en::read_timed_notice(m.data(), 30, f)) << "the colour byte at 30 is missing";
  // With no buffer at all, the length has to be refused before a byte is read.
  EXPECT_FALSE(en::read_timed_notice(nullptr, 0, f));
}

// A complete message is 97 bytes: a 29-byte head and the 68-byte drawing. The drawing counts 1 to
// 68, so a copy that starts at the wrong offset or stops early shows up in its first or last byte.
Bytes bounty_placed(const std::string& name, std::uint64_t gold) {
  Bytes m = notice(3202, 97);
  put_text(m, 6, name);
  m[17] = 2;
  m[18] = 4;
  // Eight bytes wide, filling 21 to 28 right up to the drawing at 29.
  put<std::uint64_t>(m, 21, gold);
  for (std::size_t i = 0; i < 68; ++i) m[29 + i] = std::uint8_t(i + 1);
  return m;
}

TEST(BountyNotices, PlacedRaisesThePanelAndWritesTheGoldWithCommas) {
  EventNoticeState s;
  FakeHost host;
  // Leftovers of an earlier invasion and an earlier claim are planted here, because the panel's
  // fields are shared by several kinds of news. A bounty has to clear both, or the panel would mix
  // old and new.
  s.news_is_invasion = 1;
  s.news_hunter = "old";
  const Bytes m = bounty_placed("Rogue", 1234567);
  en::on_bounty_placed(s, host, m.data(), m.size());
  EXPECT_EQ(s.news_name, "Rogue");
  EXPECT_EQ(s.news_side, 2);
  EXPECT_EQ(s.news_look, 4);
  EXPECT_EQ(s.news_gold, 1234567u);
  EXPECT_EQ(s.news_drawing[0], 1);
  EXPECT_EQ(s.news_drawing[67], 68);
  EXPECT_EQ(s.news_closed, 0);
  EXPECT_EQ(s.news_shown_ms, 50000u);
  EXPECT_EQ(s.news_is_invasion, 0);
  EXPECT_TRUE(s.news_hunter.empty());
  EXPECT_EQ(host.sounds, 1);
  ASSERT_EQ(host.chat.size(), 1u);
  EXPECT_EQ(host.chat[0], "A bounty has been placed on the head of Rogue (1,234,567 Gold).");
}

// Every case gets a fresh state but they share one host, so the two checks after the loop cover
// all five messages at once.
TEST(BountyNotices, EmptyNamesAndShortMessagesChangeNothing) {
  FakeHost host;
  const struct {
    const char* name;
    Bytes message;
    bool claimed;
  } cases[] = {
      {"placed, empty name", bounty_placed("", 5), false},
      {"placed, 96 bytes",
       [] {
         Bytes m = bounty_placed("Rogue", 5);
         // Takes away the last byte of the drawing; the name and gold are still complete, so the
         // length alone has to cause the drop.
         m.pop_back();
         return m;
       }(),
       false},
      {"claimed, 107 bytes",
       [] {
         // One byte below the 108 a claim needs, which is a 40-byte head plus the 68-byte drawing.
         // Both names are filled in so that neither empty-name rule can be what rejects it.
         Bytes m = notice(3203, 107);
         put_text(m, 6, "A");
         put_text(m, 17, "B");
         return m;
       }(),
       true},
      {"claimed, empty hunter",
       [] {
         // Full length this time, with the hunter's field left at zero. Both names are required,
         // and the next case leaves out the other one.
         Bytes m = notice(3203, 108);
         put_text(m, 6, "A");
         return m;
       }(),
       true},
      {"claimed, empty name",
       [] {
         Bytes m = notice(3203, 108);
         put_text(m, 17, "B");
         return m;
       }(),
       true},
  };
  for (const auto& c : cases) {
    EventNoticeState s;
    if (c.claimed)
      en::on_bounty_claimed(s, host, c.message.data(), c.message.size());
    else
      en::on_bounty_placed(s, host, c.message.data(), c.message.size());
    EXPECT_TRUE(s.news_name.empty()) << c.name;
    EXPECT_EQ(s.news_closed, 1) << c.name;
  }
  EXPECT_TRUE(host.chat.empty());
  EXPECT_EQ(host.sounds, 0);
}

// The hunter's name at byte 17 pushes the later fields back compared with a placed bounty: the two
// sides are at 28 and 29, the look at 30, the gold at 32 to 39 and the drawing from 40.
TEST(BountyNotices, ClaimedNamesTheHunter) {
  EventNoticeState s;
  FakeHost host;
  Bytes m = notice(3203, 108);
  put_text(m, 6, "Rogue");
  put_text(m, 17, "Hunter");
  m[28] = 1;
  m[29] = 2;
  m[30] = 3;
  put<std::uint64_t>(m, 32, 2500);
  m[40] = 9;
  en::on_bounty_claimed(s, host, m.data(), m.size());
  EXPECT_EQ(s.news_claimed, 1);
  EXPECT_EQ(s.news_hunter, "Hunter");
  EXPECT_EQ(s.news_side, 1);
  EXPECT_EQ(s.news_hunter_side, 2);
  EXPECT_EQ(s.news_look, 3);
  EXPECT_EQ(s.news_drawing[0], 9);
  ASSERT_EQ(host.chat.size(), 1u);
  EXPECT_EQ(host.chat[0], "Hunter hunted down Rogue and claimed the bounty (2,500 Gold).");
}

// Byte 28 decides whether the news is announced. Bytes 29, 30 and 31 supply the experience
// percent, the drop percent and the days of the bonus text; the title starts at 40 and the mark is
// the last byte, 64.
Bytes winners(const std::string& name, const std::string& title, std::uint8_t announce) {
  Bytes m = notice(3205, 65);
  put_text(m, 6, name);
  m[27] = 2;
  m[28] = announce;
  m[29] = 10;
  m[30] = 5;
  m[31] = 7;
  put_text(m, 40, title);
  m[64] = 255;
  return m;
}

// The second message has an empty title, so both the panel and the chat line must fall back on the
// "Lords" stored in the host by the first. A mark of 255 also shows that the byte is kept
// unsigned.
TEST(WeeklyWinners, WithoutATitleTheEarlierTitleStays) {
  EventNoticeState s;
  FakeHost host;
  const Bytes first = winners("Guild One", "Lords", 1);
  en::on_weekly_winners(s, host, first.data(), first.size());
  EXPECT_EQ(host.title, "Lords");
  const Bytes second = winners("Guild Two", "", 1);
  en::on_weekly_winners(s, host, second.data(), second.size());
  EXPECT_EQ(host.title, "Lords");
  EXPECT_EQ(s.news_title, "Lords");
  EXPECT_EQ(s.news_name, "Guild Two");
  EXPECT_EQ(s.news_is_ladder, 1);
  EXPECT_EQ(s.news_mark, 255);
  EXPECT_EQ(s.news_bonus, "+10% EXP, +5% Drop for 7 days");
  ASSERT_EQ(host.chat.size(), 2u);
  EXPECT_EQ(host.chat[1], "Guild Two are the Lords of the week (+10% EXP, +5% Drop for 7 days).");
}

TEST(WeeklyWinners, AnnounceZeroOnlyStoresTheTitleAndShortMessagesNothing) {
  EventNoticeState s;
  FakeHost host;
  // With the announce byte at 0 the title is still stored for later use, while the panel and the
  // chat stay untouched.
  const Bytes quiet = winners("Guild", "Kings", 0);
  en::on_weekly_winners(s, host, quiet.data(), quiet.size());
  EXPECT_EQ(host.title, "Kings");
  EXPECT_TRUE(s.news_name.empty());
  EXPECT_TRUE(host.chat.empty());
  const Bytes full = winners("Guild", "Emperors", 1);
  // The buffer holds all 65 bytes but the handler is told 64. The length passed in must decide,
  // not what happens to lie in memory.
  en::on_weekly_winners(s, host, full.data(), 64);
  EXPECT_EQ(host.title, "Kings") << "a 64-byte message is dropped before its title is read";
  EXPECT_TRUE(s.news_name.empty());
}

TEST(WeeklyLadder, CopiesTheRecordAndClosesEveryText) {
  GuildPanelState guild;
  FakeHost host;
  Bytes m = notice(3204, 427);
  // Leaves no zero anywhere in the payload, so every terminator found afterwards was written by
  // the handler.
  for (std::size_t i = 6; i < m.size(); ++i) m[i] = 'A';
  en::on_weekly_ladder(guild, host, m.data(), m.size());
  EXPECT_EQ(guild.ladder_received, 1);
  EXPECT_EQ(guild.ladder_received_ms, 50000u);
  EXPECT_EQ(guild.ladder[29], 'A');
  EXPECT_EQ(guild.ladder[30], 0);
  EXPECT_EQ(guild.ladder[75], 0);
  // The ladder keeps the message's own offsets: ten rows of 34 bytes start at 76, and each row's
  // text is closed at its byte 20. For row 9 that is 76 + 306 + 20 = 402. Byte 19 still being 'A'
  // shows that the cut comes no earlier than needed.
  for (std::size_t row = 0; row < 10; ++row) {
    EXPECT_EQ(guild.ladder[76 + row * 34 + 20], 0) << row;
    EXPECT_EQ(guild.ladder[76 + row * 34 + 19], 'A') << row;
  }
  EXPECT_EQ(guild.ladder[426], 'A');

  GuildPanelState untouched;
  en::on_weekly_ladder(untouched, host, m.data(), 426);
  EXPECT_EQ(untouched.ladder_received, 0);
  // Checks the record itself as well as the flag, since a short message must not leave a partial
  // copy behind.
  EXPECT_EQ(untouched.ladder[6], 0);
}

// The default length is exactly the full layout: the eight wave groups of six bytes that begin at
// 189 end at 237.
Bytes invasion(std::size_t length = 237) {
  Bytes m = notice(3206, length);
  // Byte 6 marks an invasion as running. A six-byte message has no such byte, hence the check.
  if (length > 6) m[6] = 1;
  return m;
}

// The two steps belong together: on_invasion_state takes a fixed-size copy and no length, so
// invasion_copy must accept the message first. When it refuses, the local buffer is uninitialised
// and must not be passed on.
void apply_invasion(EventNoticeState& s, FakeHost& host, const Bytes& m) {
  std::uint8_t copy[en::kInvasionCopySize];
  if (en::invasion_copy(m.data(), m.size(), copy)) en::on_invasion_state(s, host, copy);
}

TEST(InvasionState, SixBytesAreIgnoredAndSevenStartAnEmptyInvasion) {
  std::uint8_t copy[en::kInvasionCopySize];
  const Bytes six = invasion(6);
  EXPECT_FALSE(en::invasion_copy(six.data(), six.size(), copy));
  EventNoticeState s;
  FakeHost host;
  apply_invasion(s, host, six);
  EXPECT_EQ(s.invasion_active, 0);

  // One payload byte is enough, and every field beyond the end counts as zero. The seconds left
  // therefore become 0 instead of the idle value -1, and with bytes 7 and 8 zero there is neither
  // a sound nor a banner.
  apply_invasion(s, host, invasion(7));
  EXPECT_EQ(s.invasion_active, 1);
  EXPECT_EQ(s.invasion_wave, 0);
  EXPECT_EQ(s.invasion_seconds_left, 0);
  EXPECT_TRUE(s.invasion_map_key.empty());
  EXPECT_TRUE(s.invasion_groups.empty());
  EXPECT_EQ(s.invasion_received_ms, 50000u);
  EXPECT_EQ(host.banners, 0);
  EXPECT_EQ(host.sounds, 0);
}

// Nearly every field gets its own value, so a field read from a neighbour's offset would be
// noticed. Both group counts are set above what the layout holds.
TEST(InvasionState, FieldsGroupsAndTheirCaps) {
  EventNoticeState s;
  FakeHost host;
  Bytes m = invasion();
  m[9] = 2;
  m[10] = 5;
  m[12] = 60;
  m[13] = 40;
  put<std::uint16_t>(m, 14, 321);
  m[20] = 2;
  put<std::int32_t>(m, 22, 90);
  put_text(m, 26, "dunmoor");
  put_text(m, 37, "Dunmoor Keep");
  put_text(m, 116, "Top");
  put<std::uint16_t>(m, 127, 4);
  // Announces nine groups where the layout has room for six. Six groups of eight bytes from 137
  // end at 185, so without a cap the seventh would be read out of the wave total and the fields
  // after it.
  m[135] = 9;
  for (int g = 0; g < 6; ++g) {
    m[137 + g * 8] = std::uint8_t(10 + g);
    m[138 + g * 8] = 1;
    put<std::uint16_t>(m, 137 + g * 8 + 6, std::uint16_t(1000 + g));
  }
  put<std::uint16_t>(m, 185, 500);
  m[187] = 3;
  m[188] = 12;
  for (int g = 0; g < 8; ++g) {
    m[189 + g * 6] = std::uint8_t(20 + g);
    // Chosen above 32767 so that a signed read fails: 60007 taken as a signed 16-bit number would
    // be -5529.
    put<std::uint16_t>(m, 189 + g * 6 + 4, std::uint16_t(60000 + g));
  }
  apply_invasion(s, host, m);
  EXPECT_EQ(s.invasion_wave, 2);
  EXPECT_EQ(s.invasion_wave_count, 5);
  EXPECT_EQ(s.invasion_vuzariv_percent, 60);
  EXPECT_EQ(s.invasion_zazuvi_percent, 40);
  EXPECT_EQ(s.invasion_monsters_left, 321);
  EXPECT_EQ(s.invasion_top_side, 2);
  EXPECT_EQ(s.invasion_seconds_left, 90);
  EXPECT_EQ(s.invasion_map_key, "dunmoor");
  EXPECT_EQ(s.invasion_map_name, "Dunmoor Keep");
  EXPECT_EQ(s.invasion_top_player, "Top");
  EXPECT_EQ(s.invasion_rank, 4);
  EXPECT_EQ(s.invasion_wave_total, 500);
  EXPECT_EQ(s.invasion_boss_face, 3);
  ASSERT_EQ(s.invasion_groups.size(), 6u) << "9 groups announced, 6 kept";
  EXPECT_EQ(s.invasion_groups[5].kind, 15);
  EXPECT_EQ(s.invasion_groups[5].values[2], 1005);
  ASSERT_EQ(s.invasion_wave_groups.size(), 8u) << "12 wave groups announced, 8 kept";
  EXPECT_EQ(s.invasion_wave_groups[7].kind, 27);
  EXPECT_EQ(s.invasion_wave_groups[7].values[1], 60007) << "u16 values widened, not sign-extended";

  // Clearing this one byte ends the invasion even though the rest of the message is still filled
  // in. The groups must be emptied and the seconds return to -1.
  m[6] = 0;
  apply_invasion(s, host, m);
  EXPECT_EQ(s.invasion_active, 0);
  EXPECT_EQ(s.invasion_seconds_left, -1);
  EXPECT_TRUE(s.invasion_groups.empty());
}

// The prefix must match exactly. With "Boss;" it stays in the title and becomes part of the first
// name, so "Boss; Hellclaw" finds no type and 51 alone remains. An unknown name such as "Nobody"
// is kept in the title but adds no type.
TEST(InvasionState, NewsTitleDropsTheBossPrefixAndLooksUpEachName) {
  const struct {
    const char* line;
    const char* title;
    std::vector<std::int16_t> types;
  } cases[] = {
      {"Boss: Hellclaw, Tigerworm", "Hellclaw, Tigerworm", {50, 51}},
      {"Boss; Hellclaw, Tigerworm", "Boss; Hellclaw, Tigerworm", {51}},
      {"Boss: Nobody, Hellclaw", "Nobody, Hellclaw", {50}},
      {"Boss: ", "", {}},
  };
  for (const auto& c : cases) {
    EventNoticeState s;
    FakeHost host;
    host.npcs = {{50, "Hellclaw"}, {51, "Tigerworm"}};
    Bytes m = invasion();
    // Byte 7 asks for the news panel and its sound; the boss line goes in at byte 68.
    m[7] = 1;
    put_text(m, 26, "keyonly");
    put_text(m, 68, c.line);
    apply_invasion(s, host, m);
    EXPECT_EQ(s.news_title, c.title) << c.line;
    EXPECT_EQ(s.news_boss_types, c.types) << c.line;
    EXPECT_EQ(s.news_name, "keyonly") << "no display name: the key stands in";
    EXPECT_EQ(s.news_is_invasion, 1);
    EXPECT_EQ(s.news_closed, 0);
    EXPECT_EQ(host.sounds, 1);
  }
}

// An invasion counts as new when none was active before the message. The first message therefore
// hides the scoreboard, and the second finds the invasion running and leaves it alone. The banner
// depends on byte 8, not on whether the invasion is new.
TEST(InvasionState, OnlyANewInvasionHidesTheScoreboardAndTheBannerFollowsItsByte) {
  EventNoticeState s;
  FakeHost host;
  s.scoreboard_shown = 1;
  Bytes m = invasion();
  m[8] = 1;
  apply_invasion(s, host, m);
  EXPECT_EQ(s.scoreboard_shown, 0);
  EXPECT_EQ(host.banners, 1);
  s.scoreboard_shown = 1;
  m[8] = 0;
  apply_invasion(s, host, m);
  EXPECT_EQ(s.scoreboard_shown, 1) << "an update of a running invasion keeps it";
  EXPECT_EQ(host.banners, 1);
}

// The announced count and the rows really present are separate arguments, so a message can promise
// more than it carries. The head is 56 bytes and each row 20.
Bytes scoreboard(std::uint8_t rows, std::size_t room) {
  Bytes m = notice(3207, 56 + 20 * room);
  m[6] = 1;
  m[7] = rows;
  m[8] = 70;
  m[9] = 30;
  put<std::uint16_t>(m, 10, 40000);
  put_text(m, 14, "Dunmoor");
  put_text(m, 45, "Slayer");
  for (std::size_t r = 0; r < room; ++r) {
    put_text(m, 56 + 20 * r, "P" + std::to_string(r));
    m[56 + 20 * r + 11] = 1;
    // Damage is signed and kills are unsigned: -5 must stay negative, and 65535 must not turn into
    // -1.
    put<std::int32_t>(m, 56 + 20 * r + 12, -5);
    put<std::uint16_t>(m, 56 + 20 * r + 16, 65535);
    put<std::uint16_t>(m, 56 + 20 * r + 18, std::uint16_t(r));
  }
  return m;
}

// All fifteen rows are present, 56 + 300 = 356 bytes, so the cut to ten comes from the limit and
// not from missing data. The first ten are kept, and the last of them is P9.
TEST(EventScoreboard, FifteenRowsStoreTenAndEndTheInvasion) {
  EventNoticeState s;
  FakeHost host;
  s.invasion_active = 1;
  s.invasion_groups.resize(2);
  const Bytes m = scoreboard(15, 15);
  en::on_event_scoreboard(s, host, m.data(), m.size());
  ASSERT_EQ(s.scoreboard_rows.size(), 10u);
  EXPECT_EQ(s.scoreboard_rows[9].name, "P9");
  EXPECT_EQ(s.scoreboard_rows[9].damage, -5);
  EXPECT_EQ(s.scoreboard_rows[9].kills, 65535);
  EXPECT_EQ(s.scoreboard_rows[9].contribution, 9);
  EXPECT_EQ(s.scoreboard_repelled, 1);
  EXPECT_EQ(s.scoreboard_contribution, 40000);
  EXPECT_EQ(s.scoreboard_place, "Dunmoor");
  EXPECT_EQ(s.scoreboard_boss_slayer, "Slayer");
  EXPECT_EQ(s.scoreboard_shown, 1);
  EXPECT_EQ(s.scoreboard_shown_ms, 50000u);
  EXPECT_EQ(s.invasion_active, 0);
  EXPECT_TRUE(s.invasion_groups.empty());
}

// A message needs 56 + 20 * rows bytes for the count it announces, so one row takes 76 and 75 is
// refused. Room for nine rows falls short even of the ten that would be kept.
TEST(EventScoreboard, MessagesWithoutRoomForTheirRowsAreDropped) {
  const struct {
    const char* name;
    std::uint8_t rows;
    std::size_t length;
  } cases[] = {{"head cut", 0, 55},
               {"three rows, room for two", 3, 56 + 40},
               {"fifteen rows, room for nine", 15, 56 + 180},
               {"one row, one byte short", 1, 75}};
  for (const auto& c : cases) {
    EventNoticeState s;
    FakeHost host;
    s.invasion_active = 1;
    Bytes m = scoreboard(c.rows, 15);
    m.resize(c.length);
    en::on_event_scoreboard(s, host, m.data(), m.size());
    EXPECT_EQ(s.scoreboard_shown, 0) << c.name;
    EXPECT_TRUE(s.scoreboard_rows.empty()) << c.name;
    // A dropped scoreboard must not end the invasion, since ending it is a side effect of
    // accepting the message.
    EXPECT_EQ(s.invasion_active, 1) << c.name;
  }
}

// The dispatcher's side: prompt flags, the Oathmere answer and the screen's
// handlers.
class NotifyRouting : public ::testing::Test {
 protected:
  // The log is one shared instance, so it is emptied before and after each test; otherwise a line
  // from another test could satisfy the search below.
  NotifyRouting() { EventMessageLog::instance().clear(); }
  ~NotifyRouting() override { EventMessageLog::instance().clear(); }
  bool dispatch(const Bytes& m) { return game.notify_dispatch(0x0FA314D0, m.data(), m.size()); }
  // Declared before the game, so it is constructed first and destroyed last. Swapping the two
  // would let the game outlive it.
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(NotifyRouting, PromptNoticesSetTheirFlags) {
  EXPECT_TRUE(dispatch(notice(3113, 6)));
  EXPECT_TRUE(dispatch(notice(3157, 6)));
  EXPECT_TRUE(dispatch(notice(3180, 6)));
  EXPECT_EQ(game.revive_prompt, 1);
  EXPECT_EQ(game.arena_respawn_prompt, 1);
  EXPECT_EQ(game.arena_continue_prompt, 1);

  // The result says that the message was taken, not that it had an effect: this one returns true
  // and still leaves the menu closed.
  EXPECT_TRUE(dispatch(notice(3158, 6)));
  EXPECT_EQ(game.oathmere_menu_open, 0) << "no class byte: ignored";
  Bytes open = notice(3158, 7);
  open[6] = 2;
  EXPECT_TRUE(dispatch(open));
  EXPECT_EQ(game.oathmere_menu_open, 1);
  EXPECT_EQ(game.oathmere_class, 2);
}

TEST_F(NotifyRouting, OathmereAnswerClosesTheMenuOnSuccessAndPostsItsText) {
  game.oathmere_menu_open = 1;
  // Byte 6 at 0 means refused. The text starts at byte 8 and its 12 characters end with the
  // message, so its length has to come from the message and not from a terminator.
  Bytes refused = notice(3159, 8 + 12);
  put_text(refused, 8, "Not allowed.");
  EXPECT_TRUE(dispatch(refused));
  EXPECT_EQ(game.oathmere_menu_open, 1);
  bool posted = false;
  for (const auto& line : EventMessageLog::instance().second())
    posted |= line.text == "Not allowed.";
  EXPECT_TRUE(posted);

  // Success is byte 6 and the branch is byte 7; an answer that ends there, without text, is
  // complete.
  Bytes granted = notice(3159, 8);
  granted[6] = 1;
  granted[7] = 5;
  EXPECT_TRUE(dispatch(granted));
  EXPECT_EQ(game.oathmere_menu_open, 0);
  EXPECT_EQ(game.oathmere_branch, 5);

  game.oathmere_menu_open = 1;
  Bytes cut = notice(3159, 7);
  cut[6] = 1;
  EXPECT_TRUE(dispatch(cut));
  EXPECT_EQ(game.oathmere_menu_open, 1) << "too short to say which branch: ignored";
}

TEST_F(NotifyRouting, ScreenNoticesReachTheScreenHandlers) {
  Screen_OnGame screen(&game);
  // The handlers take their time from the game's clock, so the notice must be stamped 777.
  game.now_ms = 777;
  Bytes kill = notice(3139, 31);
  put_text(kill, 6, "A");
  put_text(kill, 17, "B");
  game.notify_event_screen(screen, 3139, kill.data(), kill.size());
  ASSERT_EQ(screen.timed_notices.size(), 1u);
  EXPECT_EQ(screen.timed_notices[0].time_ms, 777u);
  // The count staying at 1 shows that the length is passed through to the reader, which refuses 30
  // bytes.
  game.notify_event_screen(screen, 3139, kill.data(), 30);
  EXPECT_EQ(screen.timed_notices.size(), 1u);

  // Cut off soon after the key at 26; the missing remainder reads as zero, so the invasion still
  // starts.
  Bytes inv = invasion(40);
  put_text(inv, 26, "dunmoor");
  game.notify_event_screen(screen, 3206, inv.data(), inv.size());
  EXPECT_EQ(screen.event_notices.invasion_active, 1);
  // The cast reaches the base class's own field, which is separate from the one in event_notices.
  // Both must change together, or the guide map and the event boards would disagree.
  EXPECT_EQ(static_cast<GuideScreenState&>(screen).invasion_active, 1)
      << "the guide map sees the invasion too";
  EXPECT_EQ(static_cast<GuideScreenState&>(screen).invasion_map_key, "dunmoor");

  // Ending the invasion through a scoreboard has to clear the guide map's field as well.
  const Bytes board = scoreboard(1, 1);
  game.notify_event_screen(screen, 3207, board.data(), board.size());
  EXPECT_EQ(screen.event_notices.scoreboard_shown, 1);
  EXPECT_EQ(static_cast<GuideScreenState&>(screen).invasion_active, 0);

  Bytes ladder = notice(3204, 427);
  game.notify_event_screen(screen, 3204, ladder.data(), ladder.size());
  EXPECT_EQ(screen.guild_panel.ladder_received, 1);
}

TEST_F(NotifyRouting, ScreenNoticesWithoutTheGameScreenAreDropped) {
  Bytes kill = notice(3139, 31);
  EXPECT_TRUE(dispatch(kill)) << "taken, though no screen is up to keep it";
}

}  // namespace
