// Session and server notices: plain lines, the server's free texts (top
// notices, player counts with the ping, chat copies, dropped kill lines),
// the play mode, the forced logout, the level report and the own notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/notify/world_notice_state.h"
#include "client/windows/items/travel_manager.h"
#include "tests/client/world/notify/world_notice_fixture.h"
#include "tests/support/chat_lines.h"

namespace {

using qm::test::MessageBuilder;
using Strings = std::vector<std::string>;

// Adds a sender for the server's free texts and a reader for the chat to the shared notice
// fixture. Tests send a message through session() and compare the posted lines, so those that send
// several clear the logs in between.
class SessionNoticeTest : public qm::test::WorldNoticeTest {
 protected:
  void server_text(const std::string& text) {
    // The width counts one byte more than the text, which leaves room for the terminating zero.
    session(message(2886).text(6, text, text.size() + 1));
  }
  std::vector<std::string> chat_lines() const {
    std::vector<std::string> out;
    const auto& lines = qm::test::chat_lines();
    // Walks the chat backwards so that the result is in the order the texts were sent.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) out.push_back(it->text);
    return out;
  }
};

TEST_F(SessionNoticeTest, PlainNoticesPostTheirLines) {
  struct Case {
    std::uint16_t sub_code;
    std::int16_t value;
    const char* line;
  };
  // For 2983 the value picks the wording: 59 names 2 minutes, while 19 and -40 both give the line
  // without a number. The rows with 0 use fixed lines.
  const Case cases[] = {
      {3054, 0, "You draw a blank. Please try again next time.."},
      {3025, 0, "You can not recall in this map."},
      {2909, 0, "You can't place flags here!"},
      {2880, 0, "Time has run out, you are forced to recall"},
      {2872, 0, "Travelers cannot level up to 20. Become a citizen."},
      {2857, 1234, "Total players connected: 1234."},
      {2983, 59,
       "You have 2 minutes to get forced recall. Recall is not available in the opposite town."},
      {2983, 19, "You'll be forced to recall soon."},
      {2983, -40, "You'll be forced to recall soon."},
  };
  for (const Case& c : cases) {
    clear_logs();
    session(message(c.sub_code).i16(6, c.value));
    EXPECT_EQ(lines(), Strings{c.line}) << c.sub_code << " " << c.value;
  }
}

// State 1 goes back to 0 on either message, while state 2 must survive both, so a notice arriving
// at that point does not undo the travel.
TEST_F(SessionNoticeTest, RecallRefusalAndServerTextsResetOnlyAWaitingTravel) {
  TravelManager& travel = TravelManager::instance();
  for (std::uint16_t sub_code : {std::uint16_t{3025}, std::uint16_t{2886}}) {
    travel.state = 1;
    session(message(sub_code).text(6, "hello", 6));
    EXPECT_EQ(travel.state, 0) << sub_code;
    travel.state = 2;
    session(message(sub_code).text(6, "hello", 6));
    EXPECT_EQ(travel.state, 2) << sub_code;
  }
}

TEST_F(SessionNoticeTest, ForcedLogoutStartsAFiveSecondCountUnlessOneRuns) {
  // Three starting points: -1 begins a count of 5, a count of 3 is left running, and 11 is brought
  // down to 5. A repeated notice therefore never lengthens the wait in these cases.
  screen->logout_countdown = -1;
  session(message(2933));
  EXPECT_EQ(game.forced_logout, 1);
  EXPECT_EQ(screen->logout_countdown, 5);
  EXPECT_EQ(lines(),
            Strings{"You are forced to logout from outside. You cannot cancel this logout count."});

  screen->logout_countdown = 3;
  // A recognisable tick time: if the notice restarted the running second, 777 would be
  // overwritten.
  screen->logout_tick_ms = 777;
  session(message(2933));
  EXPECT_EQ(screen->logout_countdown, 3);
  EXPECT_EQ(screen->logout_tick_ms, 777u);

  screen->logout_countdown = 11;
  session(message(2933));
  EXPECT_EQ(screen->logout_countdown, 5);
}

TEST_F(SessionNoticeTest, ServerTextMarkedThreeBecomesAnEightSecondTopNoticeOnly) {
  // The mark takes the byte where a text normally begins, so the notice's own text starts one byte
  // later, at 7.
  session(message(2886).u8(6, 3).text(7, "Server restarts soon", 21));
  EXPECT_EQ(top_notice(), "Server restarts soon");
  EXPECT_EQ(top_notice_seconds(), 8);
  EXPECT_TRUE(lines().empty());
}

TEST_F(SessionNoticeTest, PlayerCountsAreStoredAndPostedWithThePing) {
  game.m_ping_ms = 40;
  server_text("Players Online: 250");
  EXPECT_EQ(world_notice_state().online_player_count, 250);
  EXPECT_EQ(lines(), Strings{"Players Online: 250 | Ping: 40ms"});

  clear_logs();
  game.m_ping_ms = -1;
  // The count is the number right after the label, even with a name in front: 17 is stored, not
  // the 2 further on. The unknown ping of -1 is shown as 0ms.
  server_text("Ares: Total Players: 17 across 2 maps");
  EXPECT_EQ(world_notice_state().online_player_count, 17);
  EXPECT_EQ(lines(), Strings{"Ares: Total Players: 17 across 2 maps | Ping: 0ms"});
}

// Storing and posting are separate: -5 and the text without a count leave 99 alone, yet both lines
// are posted. A label followed by a word reads as 0, which is not negative and so replaces the 99.
TEST_F(SessionNoticeTest, ANegativeOrMissingCountKeepsTheStoredOne) {
  world_notice_state().online_player_count = 99;
  server_text("Players Online: -5");
  server_text("Ares: the world is calm");
  EXPECT_EQ(world_notice_state().online_player_count, 99);
  EXPECT_EQ(lines().size(), 2u);
  server_text("Players Online: none");  // reads as 0
  EXPECT_EQ(world_notice_state().online_player_count, 0);
}

TEST_F(SessionNoticeTest, KillLinesAreDroppedAndEverythingElsePosted) {
  struct Case {
    const char* text;
    bool dropped;
  };
  // A dropped line needs a killer, one " killed " and a victim of a single word at the end. The
  // killer may have several words, but a bracketed tag or a colon in front keeps the line, so
  // event reports and speech are not lost.
  const Case cases[] = {
      {"Alice killed Bob", true},
      {"Alice the Brave killed Bob", true},
      {"Alice killed Bob today", false},
      {"[Arena] Alice killed Bob", false},
      {"Guard: Alice killed Bob", false},
      {"Alice killed ", false},
      {" killed Bob", false},
      {"Alice killed Bob killed Carl", false},
      {"Alice killed", false},
      {"Alice slew Bob", false},
  };
  for (const Case& c : cases) {
    // Checks the rule by itself first, then through a whole message, so a failure tells whether
    // the rule or its use went wrong.
    EXPECT_EQ(is_kill_line(c.text), c.dropped) << c.text;
    clear_logs();
    server_text(c.text);
    EXPECT_EQ(lines(), c.dropped ? Strings{} : Strings{c.text}) << c.text;
  }
}

// Seven texts are sent and both lists end with six, but not the same six: the quiet day is missing
// from the chat, the kill line from the event list. The copy to the chat therefore must not depend
// on the line being posted.
TEST_F(SessionNoticeTest, EventTextsAreAlsoCopiedToTheChat) {
  server_text("Bounty: 500 gold on Bob");
  server_text("Guild Ladder updated");
  server_text("Invasion at the gates");
  server_text("Achievement unlocked");
  server_text("Someone raised the bounty on your head!");
  server_text("A quiet day");
  server_text("Bounty hunter Alice killed Bob");
  EXPECT_EQ(chat_lines(),
            (Strings{"Bounty: 500 gold on Bob", "Guild Ladder updated", "Invasion at the gates",
                     "Achievement unlocked", "Someone raised the bounty on your head!",
                     "Bounty hunter Alice killed Bob"}));
  // The kill line reaches the chat but not the event list.
  EXPECT_EQ(lines().size(), 6u);
}

TEST_F(SessionNoticeTest, LeadingNumberReadsAsFarAsDigitsGo) {
  struct Case {
    const char* text;
    std::int64_t value;
  };
  // Blanks and one sign may come before the digits, and reading ends at the first other character,
  // so "3x4" gives 3. Text without digits gives 0, and a number too large stops at 2147483647
  // instead of wrapping.
  const Case cases[] = {
      {"250", 250}, {" 12 players", 12},           {"-7", -7}, {"+8", 8}, {"abc", 0}, {"", 0},
      {"3x4", 3},   {"99999999999999", 2147483647}};
  for (const Case& c : cases) EXPECT_EQ(leading_number(c.text), c.value) << c.text;
}

TEST_F(SessionNoticeTest, PlayModeSetsTheTownFlagsByTheKeysStart) {
  struct Case {
    const char* key;
    std::uint8_t vuzariv, citizen, hunter;
  };
  // A longer key such as "zazuvi_hall" counts as the town it starts with. A key that matches no
  // town, the empty one included, gives 1, 0, 1. The player is not reset between rows, so a flag
  // left unwritten would show the previous row's value.
  const Case cases[] = {
      {"vuzariv", 1, 1, 0},   {"vururevid", 1, 1, 1},
      {"zazuvi", 0, 1, 0},    {"zazuvi_hall", 0, 1, 0},
      {"zarurodur", 0, 1, 1}, {"middleland", 1, 0, 1},
      {"", 1, 0, 1},
  };
  for (const Case& c : cases) {
    clear_logs();
    session(message(2985).text(6, c.key, 11));
    EXPECT_EQ(game.location_key, c.key);
    EXPECT_EQ(player().is_vuzariv, c.vuzariv) << c.key;
    EXPECT_EQ(player().is_citizen, c.citizen) << c.key;
    EXPECT_EQ(player().is_hunter, c.hunter) << c.key;
    EXPECT_EQ(lines(), Strings{"Play mode has been changed."});
  }
}

TEST_F(SessionNoticeTest, PlayModeKeyIsCutAtElevenBytesAndNeedsAPlayer) {
  // Fourteen characters are sent and eleven kept: "zazuvi" and the first five digits.
  session(message(2985).text(6, "zazuvi12345678", 14));
  EXPECT_EQ(game.location_key, "zazuvi12345");
  CPlayer* record = game.player;
  // Without a player the notice must change nothing, neither the key nor the lines. The record is
  // put back before the checks so that the fixture has its player again.
  game.player = nullptr;
  clear_logs();
  session(message(2985).text(6, "vuzariv", 11));
  game.player = record;
  EXPECT_EQ(game.location_key, "zazuvi12345");
  EXPECT_TRUE(lines().empty());
}

TEST_F(SessionNoticeTest, LevelReportStoresLevelAndStatsAndClearsPendingChanges) {
  player().pending_stat_changes = {1, 2, 3, 4, 5, 6};
  MessageBuilder m = message(2995).i32(6, 140);
  // Six values of 4 bytes from offset 10 take up 10 to 33, which puts the closing byte at 34.
  for (int i = 0; i < 6; ++i) m.i32(10 + 4 * i, 100 + i);
  session(m.u8(34, 9));
  EXPECT_EQ(player().level, 140);
  EXPECT_EQ(player().base_stats, (std::array<std::int32_t, 6>{100, 101, 102, 103, 104, 105}));
  EXPECT_EQ(player().pending_stat_changes, (std::array<std::int16_t, 6>{}));
  EXPECT_EQ(world_notice_state().level_report_byte, 9);
}

TEST_F(SessionNoticeTest, OwnNoticeIsALineWithoutAMapAndAFloatingTextWithOne) {
  game.map_data.reset();
  session(message(2883).text(6, "You feel stronger", 18));
  EXPECT_EQ(lines(), Strings{"You feel stronger"});

  clear_logs();
  game.map_data = std::make_unique<CMapData>(&game);
  game.map_data->set_pivot(0, 0);
  player().object_id = 42;
  // The notice's text belongs to an object, so the player's id is placed on a map cell as well as
  // in the record; the loop below then looks for texts owned by 42.
  game.map_data->cell_at(10, 10)->object_id = 42;
  session(message(2883).text(6, "Above you", 10));
  EXPECT_TRUE(lines().empty());
  std::vector<std::string> texts;
  for (int slot = 1; slot < kFloatingTextSlots; ++slot) {
    const FloatingText* t = screen->floating_texts().get_slot(slot);
    if (t != nullptr && t->owner == 42) texts.push_back(t->text);
  }
  EXPECT_EQ(texts, Strings{"Above you"});
}

TEST_F(SessionNoticeTest, ShortMessagesReadZeros) {
  session(message(2857));
  EXPECT_EQ(lines(), Strings{"Total players connected: 0."});

  player().base_stats = {9, 9, 9, 9, 9, 9};
  // The message ends at byte 10, so the six stats read as 0 and replace the nines; a short report
  // does not keep the old values.
  session(message(2995).i32(6, 140));  // ends after the level
  EXPECT_EQ(player().level, 140);
  EXPECT_EQ(player().base_stats, (std::array<std::int32_t, 6>{}));

  // Cut anywhere, down to nothing at all, no notice reads past the end.
  for (std::uint16_t sub_code :
       {2857, 2983, 2886, 2985, 2995, 2883, 2933, 3054, 2881, 2893, 3143, 3144, 3145, 3160, 3161}) {
    const MessageBuilder full = message(sub_code).length(40);
    for (std::size_t length : {std::size_t{0}, std::size_t{5}, std::size_t{7}, std::size_t{11}}) {
      // Copied into a buffer of exactly this length, so a read past the end leaves the allocation
      // instead of finding the rest of the 40 bytes. The handler is called directly because a
      // message of 0 or 5 bytes does not hold a whole sub code.
      const std::vector<std::uint8_t> bytes(full.bytes().begin(), full.bytes().begin() + length);
      notify_session_notices(game, sub_code, NotifyReader(bytes.data(), bytes.size()));
    }
  }
}

TEST_F(SessionNoticeTest, ServerTextWithoutTerminatorStopsAtTheMessageEnd) {
  // The eleven characters fill the width of 11, so the message ends without a zero byte.
  MessageBuilder m = message(2886).text(6, "No end here", 11);
  session(m);
  EXPECT_EQ(lines(), Strings{"No end here"});
}

// Goes through the game's dispatcher instead of the fixture's session(), with one sub code from
// each family. A true result means the message found a handler, and the lines show which one took
// it.
TEST_F(SessionNoticeTest, TheDispatcherHandsBothFamiliesTheirSubCodes) {
  const MessageBuilder text = message(2886).text(6, "Welcome", 8);
  EXPECT_TRUE(game.notify_dispatch(qm::test::kWorldNotifyId, text.data(), text.size()));
  EXPECT_EQ(lines(), Strings{"Welcome"});
  const MessageBuilder rest = message(3043).u16(6, 4);
  EXPECT_TRUE(game.notify_dispatch(qm::test::kWorldNotifyId, rest.data(), rest.size()));
  EXPECT_EQ(lines(), (Strings{"Welcome", "Rest Monster :4"}));
  // The class menu stays with the dispatcher's own handler.
  const MessageBuilder menu = message(3158).u8(6, 2);
  EXPECT_TRUE(game.notify_dispatch(qm::test::kWorldNotifyId, menu.data(), menu.size()));
  EXPECT_EQ(game.oathmere_menu_open, 1);
  EXPECT_EQ(game.oathmere_class, 2);
}

}  // namespace
