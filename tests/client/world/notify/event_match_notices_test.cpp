// The player-versus-player event notices: the state each one leaves on the
// game, their banners and their shortest accepted messages.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/world/hud/event_hud_state.h"
#include "tests/client/world/notify/event_notice_fixture.h"

namespace {

using qm::test::MessageBuilder;

constexpr std::uint16_t kTeamVsTeam = 3112;
constexpr std::uint16_t kCaptureTheFlag = 3122;
constexpr std::uint16_t kLastBlood = 3156;
constexpr std::uint16_t kGladiatorScoreboard = 3179;
constexpr std::uint16_t kGladiatorPoints = 3181;
constexpr std::uint16_t kGladiatorArena = 3182;
constexpr std::uint16_t kWarOfFactions = 3194;
constexpr std::uint16_t kRelicRush = 3195;
constexpr std::uint16_t kSurvival = 3200;

// Tests lay out each message by offset, send it through notify and read the result from the game,
// the screen and the banner. Start times are compared with now, the clock that the tests move by
// hand.
class EventMatchNotices : public qm::test::EventNoticeTest {
 protected:
  // The count is at 6, the switch at 7, and rows of 13 bytes start at 10: an 11-byte name and then
  // the kills. Row i gets i + 1 kills, so the second row starts at 23 with its kills, 2, at 34.
  MessageBuilder last_blood(std::uint8_t active, const std::vector<std::string>& names) {
    MessageBuilder m =
        message(kLastBlood).u8(6, static_cast<std::uint8_t>(names.size())).u8(7, active);
    // Fixes the header at 10 bytes, so a message without names still has its full header.
    m.length(10);
    for (std::size_t i = 0; i < names.size(); ++i) {
      m.text(10 + 13 * i, names[i], 11).u16(10 + 13 * i + 11, static_cast<std::uint16_t>(i + 1));
    }
    return m;
  }
  // A complete message of 22 bytes, its last field being the two at 20. Tests overwrite single
  // fields of it; the 30 seconds at 10 are what the countdown checks rely on.
  MessageBuilder survival(std::uint8_t state) {
    return message(kSurvival)
        .u8(6, state)
        .u8(7, 1)
        .u8(8, 1)
        .u16(10, 30)
        .u16(12, 4)
        .u16(14, 9)
        .u16(16, 2)
        .u16(18, 5)
        .u16(20, 3);
  }
};

TEST_F(EventMatchNotices, TeamVsTeamStoresItsSignedScores) {
  // The scores include -32768, the lowest 16-bit value, to show that the sign survives the move
  // into 32-bit fields.
  ASSERT_TRUE(notify(message(kTeamVsTeam)
                         .u8(6, 1)
                         .i16(8, 5)
                         .i16(10, -2)
                         .i16(12, 300)
                         .i16(14, -32768)
                         .i16(16, 50)));
  EXPECT_EQ(game.team_mode, 1);
  EXPECT_EQ(game.team_event, 1);
  EXPECT_EQ(game.team_kills, (std::array<std::int32_t, 4>{5, -2, 300, -32768}));
  EXPECT_EQ(game.team_kill_target, 50);
  // Switching off clears both team_mode and team_event. The message keeps the full 18 bytes, so
  // only its switch differs in meaning.
  ASSERT_TRUE(notify(message(kTeamVsTeam).u8(6, 0).length(18)));
  EXPECT_EQ(game.team_mode, 0);
  EXPECT_EQ(game.team_event, 0);
}

TEST_F(EventMatchNotices, CaptureTheFlagStoresScoresTimerCarriersAndFlags) {
  // The second name fills all 11 bytes of its field, from 31 to 41, directly before the
  // coordinates at 42.
  ASSERT_TRUE(notify(message(kCaptureTheFlag)
                         .u8(6, 1)
                         .i16(8, 3)
                         .i16(10, 4)
                         .u32(14, 600)
                         .u8(18, 1)
                         .u8(19, 0)
                         .text(20, "Carrier", 11)
                         .text(31, "ElevenChars", 11)
                         .i16(42, 100)
                         .i16(44, 101)
                         .i16(46, -1)
                         .i16(48, 7)));
  EXPECT_EQ(game.ctf_active, 1);
  EXPECT_EQ(game.ctf_vuzariv_score, 3);
  EXPECT_EQ(game.ctf_zazuvi_score, 4);
  EXPECT_EQ(game.ctf_seconds, 600);
  EXPECT_EQ(game.ctf_start_ms, static_cast<std::uint64_t>(now));
  EXPECT_EQ(game.ctf_vuzariv_flag_taken, 1);
  EXPECT_EQ(game.ctf_zazuvi_flag_taken, 0);
  EXPECT_EQ(game.ctf_flags[0].carrier_kind, 1);
  // Reading up to a terminator works here because the name has 7 characters in a field of 11.
  EXPECT_EQ(std::string(game.ctf_flags[0].carrier_name), "Carrier");
  // A full field has no terminator; it is kept whole and never read past.
  EXPECT_EQ(std::string(game.ctf_flags[1].carrier_name, sizeof game.ctf_flags[1].carrier_name),
            "ElevenChars");
  // The coordinates come in pairs: 42 and 44 belong to the first flag, 46 and 48 to the second.
  EXPECT_EQ(game.ctf_flags[0].x, 100);
  EXPECT_EQ(game.ctf_flags[0].y, 101);
  EXPECT_EQ(game.ctf_flags[1].x, -1);
  EXPECT_EQ(game.ctf_flags[1].y, 7);
}

TEST_F(EventMatchNotices, LastBloodBannerNeedsAnEarlierMessageAndASwitchOn) {
  // Already on at login: the first message never announces it.
  ASSERT_TRUE(notify(last_blood(1, {"Ann"})));
  EXPECT_EQ(game.last_blood_event, 1);
  // This mark is what lets later messages announce; the first one sets it and still stores its own
  // state.
  EXPECT_EQ(game.last_blood_initialised, 1);
  EXPECT_EQ(banner(), "");
  ASSERT_TRUE(notify(last_blood(1, {"Ann"})));
  EXPECT_EQ(banner(), "") << "still on: nothing new";
  // Switching off is needed before the banner can show, because it follows the change from off to
  // on.
  ASSERT_TRUE(notify(last_blood(0, {})));
  EXPECT_EQ(game.last_blood_event, 0);
  // The table is empty this time, so the banner does not depend on there being any rows.
  ASSERT_TRUE(notify(last_blood(1, {})));
  EXPECT_EQ(banner(), "sprites/royalpass/last_blood.png");
}

TEST_F(EventMatchNotices, LastBloodReplacesTheKillTableWithinItsCapAndTheMessage) {
  // An old row that must be gone afterwards, since each message replaces the table instead of
  // adding to it.
  game.last_blood_scores = {{"Old", 9}};
  std::vector<std::string> names;
  // 25 names are five more than the table keeps.
  for (int i = 0; i < 25; ++i) names.push_back("P" + std::to_string(i));
  ASSERT_TRUE(notify(last_blood(1, names)));
  ASSERT_EQ(game.last_blood_scores.size(), 20u);
  EXPECT_EQ(game.last_blood_scores[0].name, "P0");
  EXPECT_EQ(game.last_blood_scores[0].kills, 1u);
  EXPECT_EQ(game.last_blood_scores[19].name, "P19");
  EXPECT_EQ(game.last_blood_scores[19].kills, 20u);

  // A count of 5 with two entries received gives two rows, not five.
  MessageBuilder cut = last_blood(1, {"A", "B"});
  // Overwrites the count once the rows are in place. The message ends at byte 36, while a third
  // row would need to reach 49.
  cut.u8(6, 5);
  ASSERT_TRUE(notify(cut));
  ASSERT_EQ(game.last_blood_scores.size(), 2u);
  EXPECT_EQ(game.last_blood_scores[1].name, "B");
}

// Entries take 15 bytes from offset 8: an 11-byte name, then kills and deaths of two bytes each.
// Twelve are sent, so the last one kept is index 9, with 9 kills and 109 deaths.
TEST_F(EventMatchNotices, GladiatorScoreboardKeepsAtMostTenEntries) {
  MessageBuilder m = message(kGladiatorScoreboard).u8(6, 12);
  for (int i = 0; i < 12; ++i) {
    m.text(8 + 15 * i, "G" + std::to_string(i), 11)
        .u16(8 + 15 * i + 11, static_cast<std::uint16_t>(i))
        .u16(8 + 15 * i + 13, static_cast<std::uint16_t>(100 + i));
  }
  ASSERT_TRUE(notify(m));
  ASSERT_EQ(game.kill_table.size(), 10u);
  EXPECT_EQ(game.kill_table[9].name, "G9");
  EXPECT_EQ(game.kill_table[9].kills, 9);
  EXPECT_EQ(game.kill_table[9].deaths, 109);
  // A count of 0 is a valid message of 8 bytes that empties the table.
  ASSERT_TRUE(notify(message(kGladiatorScoreboard).u8(6, 0).length(8)));
  EXPECT_TRUE(game.kill_table.empty());
}

TEST_F(EventMatchNotices, GladiatorArenaAnnouncesOnlyItsOpeningAndKeepsItsCountdown) {
  ASSERT_TRUE(notify(message(kGladiatorPoints).i32(6, -12).i32(10, 99)));
  EXPECT_EQ(game.gladiator_points, -12);

  // A closed arena stores its countdown and arrival time but says nothing: no notice on top and no
  // sound.
  ASSERT_TRUE(notify(message(kGladiatorArena).u8(6, 0).i32(10, 3600)));
  EXPECT_EQ(game.gladiator_open_seconds, 3600);
  // The arrival time is kept in 32 bits, so the clock is cut to the same width before comparing.
  EXPECT_EQ(game.gladiator_open_arrival_ms, static_cast<std::uint32_t>(now));
  EXPECT_TRUE(screen->top_notice_text.empty());
  EXPECT_TRUE(sounds().empty());

  // Moves the clock so that the second arrival time cannot be mistaken for the first.
  now += 1000;
  ASSERT_TRUE(notify(message(kGladiatorArena).u8(6, 1).i32(10, 0)));
  EXPECT_EQ(game.gladiator_arena_open, 1);
  EXPECT_EQ(game.gladiator_open_seconds, 0);
  EXPECT_EQ(game.gladiator_open_arrival_ms, static_cast<std::uint32_t>(now));
  EXPECT_EQ(screen->top_notice_text, "The Gladiator Arena has been OPENED!");
  EXPECT_EQ(screen->top_notice_seconds, 10);
  EXPECT_EQ(sounds(), (std::vector<std::pair<int, int>>{{2, 25}}));

  // The sound log and the notice text are both emptied, so anything found below would come from
  // the repeated message.
  clear_logs();
  screen->top_notice_text.clear();
  ASSERT_TRUE(notify(message(kGladiatorArena).u8(6, 1).i32(10, 0)));
  EXPECT_TRUE(screen->top_notice_text.empty()) << "already open";
  EXPECT_TRUE(sounds().empty());
}

TEST_F(EventMatchNotices, WarOfFactionsStoresItsFieldsAndShowsTheBannerOnlyFromItsByte) {
  // The last field ends at byte 24, exactly where the optional banner byte would begin.
  MessageBuilder m = message(kWarOfFactions)
                         .u8(6, 1)
                         .u8(7, 2)
                         .i16(8, 10)
                         .i16(10, 20)
                         .i16(12, 30)
                         .i16(14, 40)
                         .i32(16, -1)
                         .i16(20, 0)
                         .i16(22, 55);
  ASSERT_EQ(m.size(), 24u);
  ASSERT_TRUE(notify(m));
  EXPECT_EQ(game.war_active, 1);
  EXPECT_EQ(game.war_side, 2);
  EXPECT_EQ(game.war_vuzariv_score, 10);
  EXPECT_EQ(game.war_zazuvi_score, 20);
  EXPECT_EQ(game.war_vuzariv_max, 30);
  EXPECT_EQ(game.war_zazuvi_max, 40);
  EXPECT_EQ(game.war_seconds, -1);
  EXPECT_EQ(game.war_flag_x, 0);
  EXPECT_EQ(game.war_flag_y, 55);
  EXPECT_EQ(game.war_start_ms, static_cast<std::uint64_t>(now));
  EXPECT_EQ(banner(), "") << "24 bytes have no banner byte";

  // Adds the banner byte and changes nothing else. The war is already active by now, so the banner
  // follows this byte and not a change of state.
  m.u8(24, 1);
  ASSERT_TRUE(notify(m));
  EXPECT_EQ(banner(), "sprites/royalpass/war_of_factions.png");
}

TEST_F(EventMatchNotices, RelicRushShortFormStoresOnlyItsSwitch) {
  // The long form: the map name fills 18 to 28 and the banner byte at 29 makes it 30 bytes.
  const MessageBuilder full = message(kRelicRush)
                                  .u8(6, 1)
                                  .u8(7, 1)
                                  .u8(8, 60)
                                  .u8(9, 40)
                                  .u8(10, 3)
                                  .u8(11, 2)
                                  .u8(12, 5)
                                  .u8(13, 5)
                                  .i32(14, 120)
                                  .text(18, "relicmap", 11)
                                  .u8(29, 1);
  ASSERT_EQ(full.size(), 30u);
  ASSERT_TRUE(notify(full));
  EXPECT_EQ(game.relic_active, 1);
  EXPECT_EQ(game.relic_detail, 1);
  EXPECT_EQ(game.relic_values, (std::array<std::int32_t, 6>{60, 40, 3, 2, 5, 5}));
  EXPECT_EQ(game.relic_seconds, 120);
  EXPECT_EQ(game.relic_map, "relicmap");
  EXPECT_EQ(game.relic_start_ms, static_cast<std::uint64_t>(now));
  EXPECT_EQ(banner(), "sprites/royalpass/relic_rush.png");

  clear_banner();
  // Lets time pass so that a rewritten start time would show.
  now += 5000;
  MessageBuilder short_form = full;
  // One byte less than the long form. Every other field is still present with its old value, yet
  // only the switch may be taken from it.
  short_form.u8(6, 0).length(29);
  ASSERT_TRUE(notify(short_form));
  EXPECT_EQ(game.relic_active, 0);
  // Byte 7 of the message still holds 1, so this 0 is not read from there.
  EXPECT_EQ(game.relic_detail, 0);
  EXPECT_EQ(game.relic_map, "relicmap");
  // The start time stays that of the long message, 5000 ms ago.
  EXPECT_EQ(game.relic_start_ms, static_cast<std::uint64_t>(now - 5000));
  EXPECT_EQ(banner(), "");
}

TEST_F(EventMatchNotices, SurvivalStoresItsFieldsAndNeverCountsBelowZero) {
  MessageBuilder m = survival(3);
  // 0xFFFF in the potions field is stored as -1, while other values are stored as sent.
  m.u16(20, 0xFFFF);
  ASSERT_TRUE(notify(m));
  EXPECT_EQ(game.survival_state, 3);
  EXPECT_EQ(game.survival_on, 1);
  EXPECT_EQ(game.survival_alive_flag, 1);
  EXPECT_EQ(game.survival_seconds, 30);
  EXPECT_EQ(game.survival_alive, 4);
  EXPECT_EQ(game.survival_total, 9);
  EXPECT_EQ(game.survival_kills, 2);
  EXPECT_EQ(game.survival_place, 5);
  EXPECT_EQ(game.survival_potions, -1);
  EXPECT_EQ(game.survival_start_ms, static_cast<std::uint64_t>(now));

  // 10 of the 30 seconds have passed, which leaves 20.
  now += 10000;
  EXPECT_EQ(game.survival_seconds_left(), 20);
  now += 30000;
  EXPECT_EQ(game.survival_seconds_left(), 0) << "40 s into a 30 s phase";

  // Flags other than 0 are stored as 1; potions other than 0xFFFF as they come.
  MessageBuilder flags = survival(2);
  flags.u8(7, 7).u8(8, 0).u16(20, 3);
  ASSERT_TRUE(notify(flags));
  EXPECT_EQ(game.survival_on, 1);
  EXPECT_EQ(game.survival_alive_flag, 0);
  EXPECT_EQ(game.survival_potions, 3);
  // The message has just arrived with 30 seconds in it, so only state 0 can make the time left 0.
  ASSERT_TRUE(notify(survival(0)));
  EXPECT_EQ(game.survival_seconds_left(), 0) << "off";
}

// Of these cases only the step from state 0 to 1 after an earlier message shows the banner.
// Starting from 0 is not enough, since going straight to 3 shows none.
TEST_F(EventMatchNotices, SurvivalBannerNeedsAnEarlierMessageAndAStartFromOff) {
  struct Case {
    const char* what;
    bool earlier;
    std::uint8_t old_state;
    std::uint8_t state;
    bool banner;
  };
  const std::vector<Case> cases = {
      {"first message of the run", false, 0, 1, false}, {"off to waiting", true, 0, 1, true},
      {"already waiting", true, 1, 1, false},           {"off to fight", true, 0, 3, false},
      {"protection to waiting", true, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.survival_state = c.old_state;
    // A start time other than 0 is the sign that a message came before, so the test sets it
    // directly instead of sending one.
    game.survival_start_ms = c.earlier ? 1 : 0;
    clear_banner();
    ASSERT_TRUE(notify(survival(c.state)));
    EXPECT_EQ(banner(), c.banner ? "sprites/royalpass/survival.png" : "");
  }
}

// Each length-checked notice: one byte short changes nothing, the shortest
// accepted message writes its state.
TEST_F(EventMatchNotices, ShortestMessagesAreTakenAndOneByteLessIsIgnored) {
  // A case pairs the shortest accepted length with a check on a field that its message writes, so
  // the same check must fail one byte short and pass at the full length.
  struct Case {
    const char* what;
    std::size_t min;
    MessageBuilder message;
    std::function<bool(const CGame&)> written;
  };
  // The first leader has a 10-byte name at 9 and a counter at 20. Both are checked below, though
  // the notice is only taken at 1240 bytes.
  MessageBuilder title_leaders = message(3196).i16(6, 1).u8(8, 0).text(9, "Leader", 10).u32(20, 7);
  const std::vector<Case> cases = {
      {"war of factions", 24, message(kWarOfFactions).u8(6, 1),
       [](const CGame& g) { return g.war_active == 1; }},
      {"relic rush", 7, message(kRelicRush).u8(6, 1),
       [](const CGame& g) { return g.relic_active == 1; }},
      {"god's eye", 742, message(3199).u8(6, 1),
       [](const CGame& g) { return g.gods_eye_expiry_ms != 0; }},
      {"survival", 22, message(kSurvival).u8(6, 3),
       [](const CGame& g) { return g.survival_state == 3; }},
      {"title leaders", 1240, title_leaders,
       [](const CGame& g) {
         return g.titles.leaders[0].name == "Leader" && g.titles.leaders[0].counter == 7;
       }},
  };
  // Each case writes fields of its own, still untouched when its short message comes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Works on a copy, because the second half needs the message at its original length again.
    MessageBuilder m = c.message;
    // This cuts or extends as needed: relic rush drops to 6 bytes and loses its switch, while
    // god's eye grows to 741.
    m.length(c.min - 1);
    // A message that is too short still counts as handled; it just leaves no state behind.
    ASSERT_TRUE(notify(m));
    EXPECT_FALSE(c.written(game));
    m = c.message;
    m.length(c.min);
    ASSERT_TRUE(notify(m));
    EXPECT_TRUE(c.written(game));
  }
}

}  // namespace
