// The arena match banner on an 800 x 600 screen: the roster notice, the
// layout of title, names and figures, the 10.2 s timer that hovering holds,
// the close box and the clicks the banner keeps from the world.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "client/render/input.h"
#include "client/world/render/arena_hud.h"
#include "client/world/render/arena_roster.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/world/keys/keys_fixture.h"
#include "tests/client/world/render/event_hud_recorders.h"
#include "tests/support/recording_text.h"

namespace {

using qm::shared::render::RgbaColor;

// One fighter as a test writes it into the notice. Team picks the end of the banner, side picks
// the colour of the name, and kind decides whether a figure stands there, so the three can be set
// independently.
struct FighterRecord {
  const char* name;
  std::uint8_t kind;
  std::uint8_t side;
  std::uint8_t team;
};

// Builds the notice byte by byte: a head of 8 bytes, four slots of 82 bytes, then five single
// bytes from 8 + 4 x 82 = 336. The offsets are spelled out here, so a change of layout in
// read_arena_roster shows up as failing tests.
std::vector<std::uint8_t> roster_message(const std::vector<FighterRecord>& fighters,
                                         std::uint8_t banner = 0, std::uint8_t round = 0,
                                         std::uint8_t left = 0, std::uint8_t right = 0,
                                         std::uint8_t winner = 0) {
  std::vector<std::uint8_t> m(kArenaRosterSize, 0);
  // Bytes 4 and 5 read as one 16-bit number give 0x0E0E, which is 3598, the number the dispatch
  // test hands to notify_event_screen.
  m[4] = 0x0E;
  m[5] = 0x0E;
  // The count is the real list size while the loop stops at the fourth slot. Five fighters thus
  // give a buffer of full length that says 5, so its refusal rests on the count, and the copy
  // stays clear of the fields from 336 on.
  m[7] = static_cast<std::uint8_t>(fighters.size());
  for (std::size_t i = 0; i < fighters.size() && i < 4; ++i) {
    std::uint8_t* r = m.data() + 8 + i * 82;
    // Copies at most 11 characters and no terminator. A shorter name ends at a zero of the
    // prefilled buffer; one of 11 runs right up to the kind byte, so the reader has to stop by
    // length.
    std::memcpy(r, fighters[i].name, std::min<std::size_t>(std::strlen(fighters[i].name), 11));
    r[11] = fighters[i].kind;
    r[12] = fighters[i].side;
    r[13] = fighters[i].team;
    // The look begins at r[14], so this is look[10] and r[78] is look[64]. Slot 0 carries 1 here,
    // slot 1 carries 2.
    r[14 + 10] = static_cast<std::uint8_t>(i + 1);  // a primary colour, to tell looks apart
    r[78] = 0xAB;                                   // the value after the block
  }
  m[336] = banner;
  m[337] = round;
  m[338] = left;
  m[339] = right;
  m[340] = winner;
  return m;
}

// Alpha is left out, so a test that cares about it has to compare it separately, as the one for
// the winner's glow does.
bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b;
}

// Runs the banner against recorders for pictures, text and figures. A test hands over a roster,
// steps the clock with draw_at and reads what the last frame left in the recorders.
class ArenaHud : public qm::test::KeysFixture {
 protected:
  ArenaHud() {
    game.renderer = &boxes;
    // The mouse position lives in the object behind get_input(), not in this fixture. It is parked
    // at the bottom left because a position left over the banner would hold the timer and light a
    // figure.
    mouse(0, 590);
  }
  // boxes is a member of this class and is destroyed before the base fixture, so game has to drop
  // its pointer here or keep one to a dead recorder while the base is torn down.
  ~ArenaHud() override { game.renderer = nullptr; }

  bool roster(const std::vector<FighterRecord>& fighters, std::uint8_t banner = 0,
              std::uint8_t round = 0, std::uint8_t left = 0, std::uint8_t right = 0,
              std::uint8_t winner = 0) {
    const auto m = roster_message(fighters, banner, round, left, right, winner);
    // `now` goes in as the time of arrival, so a test that checks arena_received_ms sets it before
    // calling this.
    return read_arena_roster(*screen, m.data(), m.size(), static_cast<std::uint32_t>(now));
  }
  void mouse(int x, int y) { qm::shared::render::get_input()->feed_mouse_position(x, y); }
  // True when the banner was drawn.
  bool draw_at(std::int64_t at) {
    // The clock moves before the draw because the banner counts its age from frame to frame.
    // Emptying the recorders makes counts such as figures.bodies.size() cover a single frame.
    now = at;
    boxes.clear();
    text.clear();
    figures.clear();
    screen->draw_arena_hud();
    return screen->arena_panel_width > 0.0f;
  }
  // The first frame at `at`, then one frame `shown` ms later (the mouse away).
  void show_for(std::int64_t at, std::int64_t shown) {
    // The first frame after a roster adds no time, since the notice set arena_last_frame_ms to 0;
    // the second adds the gap. show_for(1000, 700) leaves the banner 700 ms old, past its 600 ms
    // entrance.
    draw_at(at);
    draw_at(at + shown);
  }
  bool click_at(int x, int y) {
    mouse(x, y);
    // The button is down for this one call, so the next frame or click starts from a released
    // button. The mouse stays where the click was.
    screen->left_button = 1;
    const bool used = screen->click_arena_hud();
    screen->left_button = 0;
    return used;
  }

  qm::test::ImageBoxRecorder boxes;
  qm::test::RecordingText text;
  qm::test::FigureRecorder figures;
};

// Alpha is red at the left end, Bravo blue at the right. The text recorder counts 6 px a
// character, so each name is 30 wide, which the layout numbers below build on.
const std::vector<FighterRecord> kDuel = {{"Alpha", 1, 1, 0}, {"Bravo", 4, 2, 1}};

TEST_F(ArenaHud, RosterNoticeReplacesTheMatchAndShowsItAgain) {
  now = 5000;
  // Plants the traces of an earlier banner, hidden and 4 s old, so the zeros checked below prove a
  // reset and not fields that were zero anyway.
  screen->arena_hidden = 1;
  screen->arena_shown_ms = 4000.0f;
  screen->arena_last_frame_ms = 4900;
  // An 11-character name fills its field without a zero.
  ASSERT_TRUE(roster({{"Elevenchars", 3, 1, 0}, {"Bo", 4, 2, 7}}, 7, 2, 1, 3, 9));
  ASSERT_EQ(screen->arena_fighters.size(), 2u);
  const ArenaFighter& first = screen->arena_fighters[0];
  EXPECT_EQ(first.name, "Elevenchars");
  EXPECT_EQ(first.kind, 3);
  EXPECT_EQ(first.side, 1);
  EXPECT_EQ(first.team, 0);
  EXPECT_EQ(first.look[10], 1);
  EXPECT_EQ(first.look[64], 0xAB) << "the value follows the appearance block";
  EXPECT_EQ(screen->arena_fighters[1].team, 7);
  EXPECT_EQ(screen->arena_banner_state, 0) << "an unknown state shows the match title";
  EXPECT_EQ(screen->arena_round, 2);
  EXPECT_EQ(screen->arena_left_score, 1);
  EXPECT_EQ(screen->arena_right_score, 3);
  // The winner was sent as 9 and is kept as 1, just as state 7 became 0, whereas team 7 is stored
  // as sent.
  EXPECT_EQ(screen->arena_winner, 1);
  EXPECT_EQ(screen->arena_received_ms, 5000u);
  EXPECT_EQ(screen->arena_hidden, 0);
  EXPECT_EQ(screen->arena_shown_ms, 0.0f);
  EXPECT_EQ(screen->arena_last_frame_ms, 0u);
}

TEST_F(ArenaHud, RosterNoticeOutOfRangeChangesNothing) {
  // Round 4 and the hidden flag are markers. A reader that stored fields before it had checked the
  // whole notice would change one of them and fail at the end.
  ASSERT_TRUE(roster(kDuel, 1, 4));
  screen->arena_hidden = 1;
  const std::vector<FighterRecord> five = {
      {"A", 1, 1, 0}, {"B", 1, 1, 0}, {"C", 1, 2, 1}, {"D", 1, 2, 1}, {"E", 1, 2, 1}};
  EXPECT_FALSE(roster(five));
  EXPECT_FALSE(roster({{"Solo", 1, 1, 0}}));
  auto m = roster_message(kDuel);
  EXPECT_FALSE(read_arena_roster(*screen, m.data(), m.size() - 1, 0)) << "one byte short";
  EXPECT_FALSE(read_arena_roster(*screen, nullptr, m.size(), 0));
  EXPECT_EQ(screen->arena_fighters.size(), 2u);
  EXPECT_EQ(screen->arena_round, 4);
  EXPECT_EQ(screen->arena_hidden, 1);
}

TEST_F(ArenaHud, TheNotifyDispatchRoutesTheRosterToTheScreen) {
  now = 4321;
  const auto m = roster_message(kDuel, 2, 0, 3, 1, 1);
  game.notify_event_screen(*screen, 3598, m.data(), m.size());
  ASSERT_EQ(screen->arena_fighters.size(), 2u);
  EXPECT_EQ(screen->arena_fighters[1].name, "Bravo");
  EXPECT_EQ(screen->arena_banner_state, 2);
  EXPECT_EQ(screen->arena_received_ms, 4321u);
  // 200 bytes reach into the third slot, which starts at 8 + 2 x 82 = 172. Both fighters would be
  // readable, yet the notice is refused for its length.
  game.notify_event_screen(*screen, 3598, m.data(), 200);
  EXPECT_EQ(screen->arena_fighters.size(), 2u) << "a short roster changes nothing";
  EXPECT_TRUE(game.notify_dispatch(0x0FA314D0, m.data(), m.size()))
      << "taken, though no screen is up to keep it";
}

TEST_F(ArenaHud, NothingWithoutTwoTeams) {
  // The sides differ but the three share team 0, so the two ends are split by team and not by
  // side.
  ASSERT_TRUE(roster({{"A", 1, 1, 0}, {"B", 1, 1, 0}, {"C", 1, 2, 0}}));
  EXPECT_FALSE(draw_at(1000));
  EXPECT_TRUE(text.draws.empty());
  EXPECT_TRUE(boxes.images.empty());
  EXPECT_TRUE(figures.bodies.empty());
  EXPECT_EQ(screen->arena_panel_bottom, 0);

  screen->arena_fighters.clear();
  EXPECT_FALSE(draw_at(2000)) << "no roster";
}

TEST_F(ArenaHud, DuelLayoutNamesAndFigures) {
  ASSERT_TRUE(roster(kDuel));
  show_for(1000, 700);
  ASSERT_GT(screen->arena_panel_width, 0.0f);
  // Title 60 wide, names 30 + 36 + 30: content 96, panel 2 x 29.1 + 96 + 70.
  EXPECT_NEAR(screen->arena_panel_width, 224.2f, 1e-3);
  EXPECT_NEAR(screen->arena_panel_x, 400.0f - 112.1f, 1e-3);
  EXPECT_EQ(screen->arena_panel_y, 26.0f) << "no invasion widget: the banner starts at 32";
  EXPECT_EQ(screen->arena_panel_bottom, 74);
  EXPECT_EQ(screen->arena_close_x, 497);
  EXPECT_EQ(screen->arena_close_y, 31);

  const qm::test::RecordedText* title = text.last("ARENA DUEL");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->x, 100);
  EXPECT_EQ(title->w, 600);
  EXPECT_EQ(title->size, 14);
  EXPECT_TRUE(same(title->colour, {222, 200, 150, 255}));
  const qm::test::RecordedText* alpha = text.last("Alpha");
  const qm::test::RecordedText* vs = text.last("  VS  ");
  const qm::test::RecordedText* bravo = text.last("Bravo");
  ASSERT_NE(alpha, nullptr);
  ASSERT_NE(vs, nullptr);
  ASSERT_NE(bravo, nullptr);
  // The 96 px name line is centred, so it starts at 400 - 48 = 352. Alpha's 30 puts the middle at
  // 382, and its 36 puts Bravo at 418.
  EXPECT_EQ(alpha->x, 352);
  EXPECT_EQ(vs->x, 382);
  EXPECT_EQ(bravo->x, 418);
  EXPECT_EQ(alpha->y, 56 - 10) << "the name line at 32 + 23.8";
  EXPECT_TRUE(same(alpha->colour, {230, 96, 86, 255}));
  EXPECT_TRUE(same(vs->colour, {212, 176, 84, 255}));
  EXPECT_TRUE(same(bravo->colour, {120, 178, 255, 255}));

  // Both stand at the panel's ends, facing in; no shadow, no fishing line.
  ASSERT_EQ(figures.bodies.size(), 2u);
  // A figure stands half the panel from the centre, less 24 and less half its 29.1 column: 112.1 -
  // 24 - 14.55 = 73.55. That is 326.45 and 473.55, rounded to 326 and 474.
  EXPECT_EQ(figures.bodies[0].x, 326);
  EXPECT_EQ(figures.bodies[1].x, 474);
  EXPECT_EQ(figures.bodies[0].y, 73);
  EXPECT_EQ(figures.shadows, 0);
  EXPECT_EQ(figures.bodies[0].flags & 0x1, 0);
  EXPECT_EQ(figures.bodies[0].flags & 0x1000, 0);
  EXPECT_EQ(layer_flags(), -1) << "every layer again afterwards";
  const auto glows = boxes.of_path("sprites/effects/hrui_banner_glow.png");
  EXPECT_EQ(glows.size(), 1u) << "the backdrop's glow only: nobody hovered, no winner";
  // Fully in after 600 ms: the backdrop spans the whole panel under the title.
  // Its band in four pieces mirrored about the centre: right inner and
  // outer, then left inner and outer.
  const auto band = boxes.of_path("sprites/effects/hrui_banner_grad.png");
  ASSERT_EQ(band.size(), 4u);
  EXPECT_NEAR(band[0].x, 400.0f, 1e-3);
  EXPECT_NEAR(band[1].x + band[1].w, 287.9f + 224.2f, 1e-3);
  EXPECT_NEAR(band[2].x + band[2].w, 400.0f, 1e-3);
  EXPECT_NEAR(band[3].x, 287.9f, 1e-3);
  for (const auto& piece : band) {
    EXPECT_EQ(piece.y, 32.0f);
    EXPECT_EQ(piece.h, 34.0f);
  }
  const auto icon = boxes.of_path("sprites/effects/hrui_close_icon.png");
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_FLOAT_EQ(icon[0].x, 497 + 3.12f);
  EXPECT_FLOAT_EQ(icon[0].w, 4.76f);
}

TEST_F(ArenaHud, FadesInSlidesInAndFadesOut) {
  ASSERT_TRUE(roster(kDuel));
  ASSERT_TRUE(draw_at(1000));
  ASSERT_EQ(figures.bodies.size(), 2u);
  EXPECT_EQ(figures.bodies[0].opacity, 0.0f) << "nothing seen at the very start";
  EXPECT_EQ(figures.bodies[0].x, std::lround(400.0f - 73.55f - 26.0f)) << "26 px further out";
  ASSERT_TRUE(draw_at(1125));
  // The entrance follows a cubic ease over 600 ms: after 125 ms it is at 1 - 0.7917^3, about
  // 0.504. The fade-in is linear and at 0.5, so the figure's opacity is their product, about
  // 0.252.
  const float k = 1.0f - std::pow(1.0f - 125.0f / 600.0f, 3.0f);
  EXPECT_NEAR(figures.bodies[0].opacity, 0.5f * k, 1e-4) << "half faded in, times the entrance";
  const auto band = boxes.of_path("sprites/effects/hrui_banner_grad.png");
  ASSERT_EQ(band.size(), 4u);
  // The band enters 1.5 times as strongly, capped at 1: 0.756 here, for an opacity of about 0.378.
  EXPECT_NEAR(band[0].opacity, 0.5f * std::min(1.0f, 1.5f * k), 1e-4);
  // The first two pieces form the right half, hence the doubling. The band starts at 35 % of the
  // panel and is about 0.677 x 224.2 = 151.9 wide by now.
  EXPECT_NEAR(2.0f * (band[0].w + band[1].w), (0.65f * k + 0.35f) * 224.2f, 1e-3)
      << "the band widens as it enters";
  // This one frame jumps 9475 ms and counts in full, which makes the age 9600. With 600 ms left of
  // 10200, half opacity means the fade-out takes 1200 ms.
  ASSERT_TRUE(draw_at(1000 + 9600));
  EXPECT_NEAR(figures.bodies[0].opacity, 0.5f, 1e-4) << "half faded out 600 ms before the end";
}

TEST_F(ArenaHud, AKindZeroFighterHasANameButNoFigure) {
  // Kind 9 is treated like kind 0: a name but no figure. Bravo is the one body left and belongs to
  // team 1, so it must stand right of the centre at 400.
  ASSERT_TRUE(roster({{"Ghost", 0, 0, 0}, {"Bravo", 4, 2, 1}, {"Odd", 9, 1, 1}}));
  show_for(1000, 700);
  const qm::test::RecordedText* ghost = text.last("Ghost");
  ASSERT_NE(ghost, nullptr);
  EXPECT_TRUE(same(ghost->colour, {222, 216, 204, 255})) << "neutral side";
  EXPECT_NE(text.last("Odd"), nullptr);
  ASSERT_EQ(figures.bodies.size(), 1u) << "only the player kind stands";
  EXPECT_GT(figures.bodies[0].x, 400);
}

TEST_F(ArenaHud, TwoAgainstTwoStandsTheSecondFighterBehindAndFurtherOut) {
  ASSERT_TRUE(roster({{"Ann", 1, 1, 0}, {"Ben", 2, 1, 0}, {"Cid", 3, 2, 1}, {"Dee", 4, 2, 1}}));
  show_for(1000, 700);
  EXPECT_NE(text.last("ARENA  \xC2\xB7  2 VS 2"), nullptr);
  ASSERT_NE(text.last(" & "), nullptr);
  // Names 18 + 18 + 18 a side and the middle 36: 144 wide.
  const float panel = 2.0f * 43.65f + 144.0f + 70.0f;
  EXPECT_NEAR(screen->arena_panel_width, panel, 1e-3);
  ASSERT_EQ(figures.bodies.size(), 4u);
  // Two a side widen the column to 43.65, one and a half times 29.1. The panel is 301.3, so this
  // is 150.65 - 24 - 21.825 = 104.825: Ann at 295, Cid at 505, Ben at 280, Dee at 520.
  const float out = panel / 2.0f - 24.0f - 43.65f / 2.0f;
  // Left team last to first, then the right team the same way.
  EXPECT_EQ(figures.bodies[0].x, std::lround(400.0f - out - 15.52f)) << "Ben behind";
  // The one behind stands 3 px higher and is drawn first, so the front figure covers it where they
  // overlap.
  EXPECT_EQ(figures.bodies[0].y, 70);
  EXPECT_EQ(figures.bodies[1].x, std::lround(400.0f - out)) << "Ann in front";
  EXPECT_EQ(figures.bodies[1].y, 73);
  EXPECT_EQ(figures.bodies[2].x, std::lround(400.0f + out + 15.52f)) << "Dee behind";
  EXPECT_EQ(figures.bodies[3].x, std::lround(400.0f + out)) << "Cid in front";
  EXPECT_FLOAT_EQ(figures.bodies[0].opacity, 0.92f) << "the one behind is slightly transparent";
  EXPECT_FLOAT_EQ(figures.bodies[1].opacity, 1.0f);
}

TEST_F(ArenaHud, RoundAndVictoryTitlesWithTheScore) {
  const struct {
    std::uint8_t state;
    const char* title;
  } cases[] = {{1, "ROUND 3"}, {2, "VICTORY"}};
  for (const auto& c : cases) {
    // Winner 0 names team 0. The plain duel sends the same 0 with state 0 and gets no winner's
    // glow, so the state decides whether the value counts.
    ASSERT_TRUE(roster(kDuel, c.state, 3, 2, 1, 0));
    show_for(1000, 700);
    EXPECT_NE(text.last(c.title), nullptr) << c.title;
    const qm::test::RecordedText* score = text.last("  2 - 1  ");
    ASSERT_NE(score, nullptr) << c.title;
    // The winners' name brightens, the losers' greys.
    const RgbaColor win = lerp_colour_rgb({230, 96, 86, 255}, {255, 255, 255, 255}, 0.25f);
    // In numbers, Alpha's red goes a quarter of the way to white, {236, 136, 128}, and Bravo's
    // blue half way to grey, {108, 137, 176}.
    const RgbaColor lose = lerp_colour_rgb({120, 178, 255, 255}, {96, 96, 96, 255}, 0.5f);
    EXPECT_TRUE(same(text.last("Alpha")->colour, win)) << c.title;
    EXPECT_TRUE(same(text.last("Bravo")->colour, lose)) << c.title;
    // The winner glows in gold; the backdrop has its own glow.
    const auto glows = boxes.of_path("sprites/effects/hrui_banner_glow.png");
    ASSERT_EQ(glows.size(), 2u) << c.title;
    EXPECT_TRUE(same(glows[1].colour, {255, 214, 120, 150}));
    EXPECT_EQ(glows[1].colour.a, 150);
    // The score line is 54 wide: the panel is 242.2, Alpha stands at 317.45.
    EXPECT_FLOAT_EQ(glows[1].x, 317.45f - 30.0f);
    EXPECT_FLOAT_EQ(glows[1].y, 73.0f - 74.0f);
    // The winner drawn, then lit a second time; the loser dimmed.
    ASSERT_EQ(figures.bodies.size(), 3u) << c.title;
    EXPECT_FLOAT_EQ(figures.bodies[0].opacity, 1.0f) << c.title;
    // Index 1 is Alpha's second, lit drawing, which moves Bravo to index 2.
    EXPECT_FLOAT_EQ(figures.bodies[2].opacity, 0.6f) << c.title;
  }
}

TEST_F(ArenaHud, HoveringAFighterLightsItsNameAndFigure) {
  ASSERT_TRUE(roster(kDuel));
  show_for(1000, 700);
  mouse(474, 40);  // inside Bravo's figure box
  ASSERT_TRUE(draw_at(1800));
  // The name goes 45 % towards white, {181, 213, 255}, and the glow below 35 %, {167, 205, 255},
  // so the two shades must not be swapped.
  const RgbaColor lit = lerp_colour_rgb({120, 178, 255, 255}, {255, 255, 255, 255}, 0.45f);
  EXPECT_TRUE(same(text.last("Bravo")->colour, lit));
  EXPECT_TRUE(same(text.last("Alpha")->colour, {230, 96, 86, 255}));
  const auto glows = boxes.of_path("sprites/effects/hrui_banner_glow.png");
  ASSERT_EQ(glows.size(), 2u);
  EXPECT_TRUE(same(glows[1].colour,
                   lerp_colour_rgb({120, 178, 255, 255}, {255, 255, 255, 255}, 0.35f)));
  EXPECT_EQ(figures.bodies.size(), 3u) << "the hovered figure is drawn a second time, lit";
}

TEST_F(ArenaHud, HoverHoldsTheTimerAndLeavingResumesIt) {
  ASSERT_TRUE(roster(kDuel));
  show_for(1000, 5000);
  EXPECT_EQ(screen->arena_shown_ms, 5000.0f);
  mouse(400, 40);
  // Hovered frames add no age but must still move the last frame time on. Were it left at 6000,
  // the first frame away at 71000 would add 65 s and end the banner at once.
  for (std::int64_t t = 6000; t <= 66000; t += 1000) ASSERT_TRUE(draw_at(t)) << t;
  EXPECT_EQ(screen->arena_shown_ms, 5000.0f) << "a minute under the mouse costs nothing";
  mouse(0, 590);
  EXPECT_TRUE(draw_at(71000));
  EXPECT_EQ(screen->arena_shown_ms, 10000.0f);
  // The age is now 10000 + 200 = 10200, exactly the limit, which still counts as showing. The
  // frame after it is at 10300 and draws nothing.
  EXPECT_TRUE(draw_at(71200)) << "the frame that reaches the end still draws, faded out";
  EXPECT_FALSE(draw_at(71300)) << "expired";
  EXPECT_EQ(screen->arena_panel_bottom, 0);

  ASSERT_TRUE(roster(kDuel));
  EXPECT_TRUE(draw_at(72000)) << "a new roster shows it again";
}

TEST_F(ArenaHud, TimerLineShrinksToNothingByNineSeconds) {
  ASSERT_TRUE(roster(kDuel));
  show_for(1000, 700);
  auto line = boxes.of("fill");
  ASSERT_EQ(line.size(), 40u);
  EXPECT_EQ(line.front().y, 70);
  const int left = line.front().x;
  const int right = line.back().x + line.back().w;
  // The line starts as wide as the names, 96, and has 88.5 left after 700 of 9000 ms. Strip edges
  // are whole pixels, hence the tolerance of 1.
  EXPECT_NEAR(right - left, 96.0 * (1.0 - 700.0 / 9000.0), 1.0);
  EXPECT_GT(line[20].colour.a, line[39].colour.a) << "fades towards the ends";
  // At an age of 9100 the line is gone while the banner itself, which lasts 10200, is still mostly
  // opaque. The missing strips come from the line's own end, not from the fade.
  draw_at(1000 + 700 + 8400);
  EXPECT_TRUE(boxes.of("fill").empty());
}

TEST_F(ArenaHud, TheCloseBoxHidesAndTheRestOfThePanelKeepsClicks) {
  ASSERT_TRUE(roster(kDuel));
  show_for(1000, 700);
  EXPECT_FALSE(click_at(100, 300)) << "away from the banner";
  // The panel spans 287.9 to 512.1 across and 26 to 74 down, as drawn by the last frame. The later
  // click at (498, 32) is one pixel inside the close box at (497, 31).
  EXPECT_TRUE(click_at(320, 40)) << "the panel keeps the click";
  EXPECT_EQ(screen->arena_hidden, 0);
  EXPECT_TRUE(click_at(498, 32));
  EXPECT_EQ(screen->arena_hidden, 1);
  EXPECT_FALSE(draw_at(1800));
  EXPECT_FALSE(click_at(320, 40)) << "a hidden banner takes nothing";

  ASSERT_TRUE(roster(kDuel));
  // The mouse still rests at (320, 40), over the panel, so this also shows that hovering does not
  // keep a new banner from appearing.
  EXPECT_TRUE(draw_at(2000)) << "the next roster shows it again";
}

TEST_F(ArenaHud, TheBannerStartsBelowTheInvasionWidget) {
  ASSERT_TRUE(roster(kDuel));
  screen->invasion_widget_bottom = 140;
  show_for(1000, 700);
  EXPECT_EQ(screen->hud_stack_y(), 140);
  // The panel begins 6 px above its start line: 140 + 32 - 6 = 166, against 32 - 6 = 26 without
  // the widget. The height of 48 stays the same, which gives 214.
  EXPECT_EQ(screen->arena_panel_y, 166.0f);
  EXPECT_EQ(screen->arena_panel_bottom, 214);
}

TEST(ArenaColours, LerpRoundsEachChannelAndKeepsAlpha) {
  const struct {
    RgbaColor from, to;
    float t;
    RgbaColor expected;
  } cases[] = {
      {{0, 0, 0, 10}, {255, 255, 255, 255}, 0.5f, {128, 128, 128, 10}},
      {{230, 96, 86, 255}, {255, 255, 255, 0}, 0.45f, {241, 168, 162, 255}},
      {{10, 20, 30, 40}, {200, 100, 0, 0}, 0.0f, {10, 20, 30, 40}},
      {{10, 20, 30, 40}, {200, 100, 0, 0}, 1.0f, {200, 100, 0, 40}},
  };
  // A half rounds up, 127.5 to 128, and 96 + 0.45 x 159 = 167.55 gives 168. Alpha comes from the
  // first colour even at t = 1, where 40 stays 40.
  for (const auto& c : cases) {
    const RgbaColor got = lerp_colour_rgb(c.from, c.to, c.t);
    EXPECT_EQ(got.r, c.expected.r);
    EXPECT_EQ(got.g, c.expected.g);
    EXPECT_EQ(got.b, c.expected.b);
    EXPECT_EQ(got.a, c.expected.a);
  }
}

}  // namespace
