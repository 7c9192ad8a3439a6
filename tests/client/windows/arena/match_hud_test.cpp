// The match HUD's banners and scoreboard without a GPU: what the banner asks
// of the renderer over its intro, the queue banner's lines and its cancel
// box through the game's overlay click, and what the scoreboard shows for a
// room and its fight effects.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/windows/arena/arena_command.h"
#include "client/windows/arena/arena_fx_state.h"
#include "client/windows/arena/arena_records.h"
#include "client/windows/arena/arena_state.h"
#include "client/windows/arena/banner_title_strip.h"
#include "client/windows/arena/fighter_scoreboard.h"
#include "client/windows/arena/match_banner.h"
#include "client/windows/arena/queue_banner.h"
#include "tests/client/windows/npc/npc_window_fixture.h"

namespace {

using qm::test::Bytes;
using qm::test::u32_at;

class MatchHud : public qm::test::NpcWindowFixture {
 protected:
  // The tests write to the global arena state, so the records are reset on both sides of each test
  // and no queue or room carries over.
  MatchHud() { reset_arena_records(); }
  ~MatchHud() override { reset_arena_records(); }

  // Each recorded call's name holds the path of the image it drew, which is what images_of
  // searches for.
  std::vector<std::string> images() { return recorded().calls().names_starting("renderer.draw_image"); }
  int images_of(const char* path) {
    int n = 0;
    for (const std::string& name : images()) n += name.find(path) != std::string::npos ? 1 : 0;
    return n;
  }
  void banner(float t, float alpha = 1.0f, int kind = kBannerRound, int number = 3) {
    // Calls and texts are cleared first, so the counts belong to this one banner. The table loops
    // would otherwise add up the frames of earlier rows.
    recorded().calls().clear();
    texts.clear();
    draw_match_banner(game, kind, t, alpha, number, 1.0f, "ROUND 1", "Get ready", "STARTS IN", 800.0f);
  }
  bool drew_text(const std::string& text) { return texts.last(text) != nullptr; }
  // A frame of the hand at (x, y), then the overlay's click step.
  bool overlay_at(int x, int y, bool press) {
    input()->begin_frame();
    input()->feed_mouse_position(x, y);
    if (press) input()->feed_mouse_down(0);
    const bool taken = game.handle_arena_overlay_click();
    // The release goes into a frame of its own after the result is taken. The next call with press
    // set is then a new press and not a button still held.
    input()->begin_frame();
    input()->feed_mouse_up(0);
    return taken;
  }
};

TEST_F(MatchHud, TheBannerGrowsItsWingsLinesAndArrowOverTheIntro) {
  // The wings come as a pair, so their count goes from 0 straight to 2. The rows at 55 and 65 ms
  // lie on either side of the length at which the bottom line appears, and 228 and 229 do the same
  // for the arrow.
  const struct {
    float t;
    int wings, top_line, bottom_line, arrow;
  } cases[] = {
      {0, 0, 0, 0, 0},     // no wing width yet
      {55, 2, 1, 0, 0},    // L about 58: the top line only
      {65, 2, 1, 1, 0},    // L about 71: past 64, the bottom line too
      {228, 2, 1, 1, 0},   // the arrow waits for 228 ms
      {229, 2, 1, 1, 1},
      {2000, 2, 1, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    banner(c.t);
    EXPECT_EQ(images_of(kBannerGlowPath), 1);
    EXPECT_EQ(images_of(kBannerGradPath), c.wings);
    // A line may take more than one image, so only its presence is compared; glow, wings and arrow
    // are counted exactly.
    EXPECT_EQ(images_of(kBannerLineTopPath) > 0 ? 1 : 0, c.top_line);
    EXPECT_EQ(images_of(kBannerLineBottomPath) > 0 ? 1 : 0, c.bottom_line);
    EXPECT_EQ(images_of(kBannerArrowPath), c.arrow);
  }
}

TEST_F(MatchHud, ANumberOfZeroHidesTheLabelAndNumber) {
  banner(1000, 1.0f, kBannerRound, 3);
  EXPECT_TRUE(drew_text("STARTS IN"));
  EXPECT_TRUE(drew_text("3"));
  EXPECT_TRUE(drew_text("Get ready"));
  // Zero removes both the label and the figure, while the subtitle stays.
  banner(1000, 1.0f, kBannerRound, 0);
  EXPECT_FALSE(drew_text("STARTS IN"));
  EXPECT_FALSE(drew_text("0"));
  EXPECT_TRUE(drew_text("Get ready"));
}

TEST_F(MatchHud, AFaintOrKindlessBannerDrawsNothing) {
  // Each row fails one condition only: the first has a real kind but almost no alpha, the second
  // full alpha but no kind.
  const struct {
    float alpha;
    int kind;
  } cases[] = {{0.005f, kBannerFight}, {1.0f, kBannerNone}};
  for (const auto& c : cases) {
    banner(1000, c.alpha, c.kind, 3);
    EXPECT_TRUE(images().empty()) << c.kind;
    EXPECT_TRUE(texts.draws.empty()) << c.kind;
  }
}

TEST_F(MatchHud, BannerColoursByKind) {
  const struct {
    int kind;
    std::uint32_t colour;
  } cases[] = {{1, 0xFF50C8E1}, {2, 0xFF50C8E1}, {3, 0xFFEE4230}, {4, 0xFFF6C452}, {5, 0xFFB2342E}, {6, 0xFFC4C8D6}};
  for (const auto& c : cases) EXPECT_EQ(banner_colour(c.kind), c.colour) << c.kind;
}

TEST(BannerStripKey, TextSizeAndPixelScale) {
  // The key holds the size in tenths and the scale in hundredths, so 27.2 becomes 272 and 1.5
  // becomes 150. The same title at another scale therefore gets its own strip.
  EXPECT_EQ(banner_strip_key("FIGHT!", 27.2f, 1.0f), "FIGHT!|272|100");
  EXPECT_EQ(banner_strip_key("FIGHT!", 27.2f, 1.5f), "FIGHT!|272|150");
  EXPECT_EQ(banner_strip_render_size(27.2f, 1.5f), 41);
  EXPECT_EQ(banner_strip_render_size(27.2f, 1.0f), 27);
  EXPECT_EQ(banner_strip_render_size(3.0f, 1.0f), 8) << "never below 8";
}

TEST(QueueBanner, LineCountsOnFromTheRecordsSeconds) {
  ArenaQueueRecord queue;
  queue.queue_seconds = 65;
  queue.arena = 2;
  queue.rounds_to_win = 3;
  // With both times equal nothing is added, so the record's 65 seconds read 1:05. Mode 0 is
  // written as 1 VS 1 and arena index 2 as Arena 5; the index is not the number shown.
  EXPECT_EQ(queue_banner_line(queue, queue_wait_seconds(queue, 5000, 5000)),
            "In queue 1:05 \xC2\xB7 Arena 5 \xC2\xB7 1 VS 1 \xC2\xB7 first to 3");
  // 2,999 ms have passed, and only the two whole seconds count: 65 + 2 = 67.
  EXPECT_EQ(queue_wait_seconds(queue, 5000, 7999), 67);
  queue.arena = 0;
  queue.mode = 1;
  EXPECT_EQ(queue_banner_line(queue, 5), "In queue 0:05 \xC2\xB7 Arena 4 \xC2\xB7 2 VS 2 \xC2\xB7 first to 3")
      << "an arena index out of 1..3 names row 2";
}

TEST(QueueBanner, DotsCycleEvery1350Ms) {
  // The cycle has three steps of 450 ms. The rows take the last millisecond of one step and the
  // first of the next, and 1350 and 2700 start again at one dot.
  const struct {
    std::uint32_t now;
    int dots;
  } cases[] = {{0, 1}, {449, 1}, {450, 2}, {900, 3}, {1349, 3}, {1350, 1}, {2700, 1}};
  for (const auto& c : cases) EXPECT_EQ(queue_title_dots(c.now), c.dots) << c.now;
}

TEST_F(MatchHud, QueueBannerShowsTheTitleWithDotsAndTheLine) {
  ArenaQueueRecord queue;
  queue.queue_state = kArenaQueueSearching;
  queue.queue_seconds = 65;
  queue.arena = 1;
  queue.rounds_to_win = 2;
  texts.clear();
  draw_queue_banner(game, queue, static_cast<std::uint32_t>(qm::shared::get_time_ms()));
  bool title = false;
  // Only the start is compared because the number of dots depends on the clock. One dot is always
  // there, so the prefix holds in every step.
  for (const auto& t : texts.texts()) title = title || t.text.rfind("SEARCHING FOR A WORTHY OPPONENT.", 0) == 0;
  EXPECT_TRUE(title);
  EXPECT_TRUE(drew_text("In queue 1:05 \xC2\xB7 Arena 9 \xC2\xB7 1 VS 1 \xC2\xB7 first to 2"));
  EXPECT_TRUE(drew_text("x"));
}

TEST_F(MatchHud, TheCancelBoxTakesTheMouseAndAPressLeavesTheQueueOnce) {
  arena_state().queue.queue_state = kArenaQueueSearching;
  // The box takes in its left and top edges but not its right and bottom ones: 564 and 74 are
  // inside, 584 and 94 are not. The clicks below at (574, 84) fall in its middle.
  EXPECT_TRUE(queue_cancel_box_hovered(800, 564, 74));
  EXPECT_FALSE(queue_cancel_box_hovered(800, 584, 74)) << "the right edge is outside";
  EXPECT_FALSE(queue_cancel_box_hovered(800, 570, 94));
  EXPECT_FALSE(overlay_at(100, 300, true)) << "away from the box";
  // Resting the mouse on the box takes it but sends nothing, and the queue state below is still
  // searching.
  EXPECT_TRUE(overlay_at(574, 84, false)) << "hovering keeps the mouse from the world";
  EXPECT_EQ(arena_state().queue.queue_state, kArenaQueueSearching);
  bool taken = false;
  const std::vector<Bytes> sent = sent_by(1, [&] { taken = overlay_at(574, 84, true); });
  EXPECT_TRUE(taken);
  EXPECT_EQ(arena_state().queue.queue_state, kArenaQueueIdle) << "gone before the server answers";
  int cancels = 0;
  for (const Bytes& m : sent) {
    // Other messages may be among those sent, so a cancel is known by size, id and operation byte
    // together. The size is tested first, so the other two are read only from a message of a full
    // command's length.
    if (m.size() == kArenaCommandSize && u32_at(m, 0) == kArenaCommandId && m[6] == kArenaOpCancelSearch) ++cancels;
  }
  EXPECT_EQ(cancels, 1);
  // The press before has already made the state idle, so a second press at the same point falls
  // through and cannot cancel again.
  EXPECT_FALSE(overlay_at(574, 84, true)) << "not searching: the box is gone";
}

// A fighting 1 VS 1 or 2 VS 2 room; slots alternate teams A, B.
ArenaRoomRecord fight_room(int mode, int rounds, std::int16_t timer) {
  ArenaRoomRecord room = empty_arena_room();
  room.phase = kArenaPhaseFighting;
  room.mode = static_cast<std::uint8_t>(mode);
  // With four slots, team A holds 0 and 2 and team B holds 1 and 3; with two, each side has a
  // single member. The tests below rely on these numbers.
  room.slot_count = mode == 1 ? 4 : 2;
  room.rounds_to_win = static_cast<std::uint8_t>(rounds);
  room.timer = timer;
  const char* names[4] = {"Hero", "brakka", "Ilse", "Odo"};
  for (int i = 0; i < room.slot_count; ++i) {
    room.members[i].occupied = 1;
    room.members[i].alive = 1;
    room.members[i].team = static_cast<std::uint8_t>(i % 2);
    std::strcpy(room.members[i].name, names[i]);
  }
  return room;
}

const ScoreboardText* find_text(const ScoreboardFrame& f, const std::string& text) {
  for (const ScoreboardText& t : f.texts) {
    // The pointer leads into the frame's own list, so the frame must be kept in a variable for as
    // long as the result is used. The text must match in full, and the first match wins.
    if (t.text == text) return &t;
  }
  return nullptr;
}

// fx is not const because planning also changes it: a popup that has run out is switched off here.
ScoreboardFrame plan(const ArenaRoomRecord& room, ArenaFxState& fx, std::uint32_t now = 5000) {
  return plan_fighter_scoreboard(room, fx, now, 800.0f, 0, 0, 1.0f);
}

TEST(FighterScoreboard, TheCardShowsTheLastLivingAttackerElseTheFirstLivingElseTheFirst) {
  // Side 0 is slots 0 and 2. Attacker 2 is shown only while alive; otherwise the first living slot
  // is taken, which is 2 when slot 0 is dead. Slot 1 is alive but on team B, so it is passed over,
  // and with everyone dead the card falls back to slot 0.
  const struct {
    const char* name;
    int last_attacker;
    bool attacker_alive, first_alive;
    int shown;
  } cases[] = {
      {"living attacker", 2, true, true, 2},
      {"dead attacker", 2, false, true, 0},
      {"whole side dead", 2, false, false, 0},
      {"no attacker yet", -1, true, false, 2},
      {"attacker of the other side", 1, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ArenaRoomRecord room = fight_room(1, 1, 60);
    room.members[0].alive = c.first_alive ? 1 : 0;
    room.members[2].alive = c.attacker_alive ? 1 : 0;
    ArenaFxState fx;
    fx.last_attacker[0] = c.last_attacker;
    EXPECT_EQ(scoreboard_member(room, fx, 0), c.shown);
  }
}

TEST(FighterScoreboard, ADeadSideShowsAGreyNameAndTheRedX) {
  ArenaRoomRecord room = fight_room(0, 1, 60);
  // Slot 1 is team B's only member here, so one death makes the whole side dead.
  room.members[1].alive = 0;
  ArenaFxState fx;
  const ScoreboardFrame f = plan(room, fx);
  const ScoreboardText* hero = find_text(f, "HERO");
  const ScoreboardText* brakka = find_text(f, "BRAKKA");
  ASSERT_NE(hero, nullptr);
  ASSERT_NE(brakka, nullptr) << "names are upper-cased";
  EXPECT_EQ(hero->colour, 0xFFFFFFFFu);
  EXPECT_EQ(hero->align, kScoreLeft);
  EXPECT_EQ(brakka->colour, 0xFF8A8A8Au);
  EXPECT_EQ(brakka->align, kScoreRight);
  const ScoreboardText* x = find_text(f, "X");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->colour, 0xF2FF5A3Au);
  // 400 is the middle of the 800-wide screen, so anything beyond it belongs to the right card.
  EXPECT_GT(x->x, 400.0f) << "over the right card's portrait";
}

TEST(FighterScoreboard, PipsCentreTextAndClockFollowTheRounds) {
  // A single-round match has no pips or score, and the clock takes the centre. Longer matches put
  // the score there and the clock 21 lower. Twelve rounds still give nine pips, the limit.
  const struct {
    int rounds;
    int pips;
    const char* centre;
    bool clock_under;
  } cases[] = {{1, 0, "1:05", false}, {3, 3, "1-0", true}, {12, 9, "1-0", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rounds);
    ArenaRoomRecord room = fight_room(0, c.rounds, 65);
    room.team_a_rounds = 1;
    ArenaFxState fx;
    const ScoreboardFrame f = plan(room, fx);
    EXPECT_EQ(f.sides[0].pips, c.pips);
    EXPECT_EQ(f.sides[1].pips, c.pips);
    // Team A has one round in every row, yet with no pips to fill the won count stays 0.
    EXPECT_EQ(f.sides[0].pips_won, c.pips > 0 ? 1 : 0);
    const ScoreboardText* centre = find_text(f, c.centre);
    ASSERT_NE(centre, nullptr);
    EXPECT_FLOAT_EQ(centre->y, 27.375f);
    const ScoreboardText* clock = find_text(f, "1:05");
    ASSERT_NE(clock, nullptr);
    EXPECT_FLOAT_EQ(clock->y, c.clock_under ? 48.375f : 27.375f);
  }
}

TEST(FighterScoreboard, TheClockTurnsRedAtThirtySeconds) {
  // Thirty is the first red second, whether the clock stands in the centre or under the score.
  // Above it the colour depends on the place: white in the centre, a duller tone below.
  const struct {
    std::int16_t timer;
    int rounds;
    const char* text;
    std::uint32_t colour;
  } cases[] = {
      {30, 1, "0:30", 0xFFFF6A50}, {31, 1, "0:31", 0xFFFFFFFF}, {31, 3, "0:31", 0xFFE6DABD}, {30, 3, "0:30", 0xFFFF6A50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ArenaFxState fx;
    const ScoreboardFrame f = plan(fight_room(0, c.rounds, c.timer), fx);
    const ScoreboardText* clock = find_text(f, c.text);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->colour, c.colour);
  }
  ArenaFxState fx;
  for (int rounds : {1, 3}) {
    // A timer of -1 means no clock at all. Clock texts are the ones with a colon, so none may
    // appear in either layout.
    const ScoreboardFrame f = plan(fight_room(0, rounds, -1), fx);
    for (const ScoreboardText& t : f.texts) EXPECT_EQ(t.text.find(':'), std::string::npos) << t.text;
  }
}

TEST(FighterScoreboard, APopupLastsAThousandMilliseconds) {
  ArenaRoomRecord room = fight_room(0, 1, 60);
  ArenaFxState fx;
  // The popup starts at 4000, so the frame at 5000 sees it exactly 1000 ms old, faded to alpha 0
  // but still listed. One millisecond later it is dropped and marked inactive.
  fx.popups[0] = {4000, 1, 37, 0, 1};
  const ScoreboardFrame at_end = plan(room, fx, 5000);
  const ScoreboardText* popup = find_text(at_end, "-37");
  ASSERT_NE(popup, nullptr) << "still drawn at 1000 ms";
  EXPECT_EQ(popup->colour >> 24, 0u) << "with alpha 0";
  EXPECT_GT(popup->x, 400.0f) << "over team B's side";
  EXPECT_EQ(fx.popups[0].active, 1);
  const ScoreboardFrame after = plan(room, fx, 5001);
  EXPECT_EQ(find_text(after, "-37"), nullptr);
  EXPECT_EQ(fx.popups[0].active, 0);
}

TEST(FighterScoreboard, TeamComboOnlyInTwoVersusTwo) {
  for (int mode : {0, 1}) {
    ArenaFxState fx;
    // Both deadlines lie after the default time of 5000, so the combo is running in both modes and
    // the mode alone decides whether it is shown.
    fx.team_combo_until = {9000, 9000};
    const ScoreboardFrame f = plan(fight_room(mode, 1, 60), fx);
    EXPECT_EQ(find_text(f, "TEAM COMBO!") != nullptr, mode == 1) << mode;
  }
}

TEST(FighterScoreboard, TeammatesAreTheOtherMembersOfTheSide) {
  ArenaFxState fx;
  const ScoreboardFrame f = plan(fight_room(1, 1, 60), fx);
  EXPECT_EQ(f.sides[0].member, 0);
  // The member on the card is left out of its own list, so side 0 shows slot 0 and lists only slot
  // 2.
  EXPECT_EQ(f.sides[0].teammates, std::vector<int>{2});
  EXPECT_EQ(f.sides[1].teammates, std::vector<int>{3});
}

TEST(FighterScoreboard, ColourBuildersAndScorePair) {
  EXPECT_EQ(rgba_from_rgb(0xFF5A3A, 1.0f), 0xFFFF5A3Au);
  EXPECT_EQ(rgba_from_rgb(0xFF5A3A, 2.0f), 0xFFFF5A3Au) << "clamped";
  // Alpha is the top byte: 0.8 * 255 = 204, or 0xCC, and 160 is 0xA0.
  EXPECT_EQ(make_rgba_f(160, 160, 160, 0.8f), 0xCCA0A0A0u);
  EXPECT_EQ(emblem_edge_colour(0.0f), 0xFFF6DC93u);
  EXPECT_EQ(emblem_edge_colour(0.5f), 0xFFB8862Eu);
  EXPECT_EQ(emblem_edge_colour(1.0f), 0xFF6E4D17u);
  EXPECT_EQ(format_score_pair("{}-{}", 1, 0), "1-0");
  EXPECT_EQ(format_score_pair("{}-{}", 255, 12), "255-12");
  EXPECT_FLOAT_EQ(scoreboard_x(400, 800), 400.0f);
  // The layout is 800 wide around x 400 and scaled by 0.75, and a wider screen only moves the
  // centre: (124 - 400) * 0.75 + 500 = 293.
  EXPECT_FLOAT_EQ(scoreboard_x(124, 1000), (124 - 400) * 0.75f + 500.0f);
}

}  // namespace
