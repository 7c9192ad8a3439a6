// The event boards on an 800 x 600 screen with a fake clock: the kill table,
// the War of Factions and Relic Rush timers, the survival countdown, the
// stacking of boards, the notice feed, the Derozuraz counters and the wait
// line.
#include "client/world/hud/event_status_hud.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/assets/clock.h"
#include "client/net/asio_socket.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/client/world/hud/hud_recorders.h"

namespace {

using qm::test::same_colour;

// Expected timer colours: red when time is short or has run out, gold for the Relic Rush timer
// with 61 seconds left.
constexpr qm::shared::render::RgbaColor kRed{255, 140, 140, 255};
constexpr qm::shared::render::RgbaColor kGold{200, 168, 55, 255};

// Draws the boards into recorders and reads back boxes and texts, so positions and colours are
// checked as values. Time comes from a member that a test can set, not from the real clock.
class Boards : public ::testing::Test {
 protected:
  // Works because text is declared before text_scope, and members are initialised in the order of
  // their declaration.
  Boards() : text_scope(text) {
    // The lambda captures this fixture, so the destructor has to replace the source; a later time
    // query would otherwise reach a destroyed object.
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    qm::shared::render::install_input_without_window();
    input()->set_active(true);
    game.renderer = &boxes;
    screen = std::make_unique<Screen_OnGame>(&game);
  }
  ~Boards() override {
    // The screen goes first because it was given a pointer to the game. The renderer pointer is
    // cleared next, since the recorder is declared after the game and so is destroyed before it.
    screen.reset();
    game.renderer = nullptr;
    qm::shared::render::destroy_window();
    qm::shared::set_time_ms_source({});
  }
  qm::shared::render::IInput* input() { return qm::shared::render::get_input(); }
  void clear() {
    boxes.boxes.clear();
    text.texts.clear();
  }
  // Each call starts a new input frame before feeding the Shift key, code 16. Calling it with true
  // several times in a row imitates a held key that repeats.
  void shift(bool down) {
    input()->begin_frame();
    if (down)
      input()->feed_key_down(16);
    else
      input()->feed_key_up(16);
  }
  // Returns the earliest fill with this corner, so a track hides a bar drawn over it at the same
  // spot. The pointer leads into the recorder's list and must not be used after clear() or more
  // drawing.
  const qm::test::DrawnBox* fill_at(int x, int y) {
    for (const auto& b : boxes.boxes) {
      if (b.kind == "fill" && b.x == x && b.y == y) return &b;
    }
    return nullptr;
  }

  std::int64_t now = 1'000'000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::BoxRecorder boxes;
  qm::test::TextRecorder text;
  qm::test::TextScope text_scope;
  std::unique_ptr<Screen_OnGame> screen;
};

// The footer follows the rows, at 106 + 18 * rows: 106 for none, 160 for three and 286 for the ten
// that twelve entries are cut to. A hidden table puts it at 80 and still draws it, so the player
// can see how to bring the table back.
TEST_F(Boards, KillTableShowsTenRowsAndPlacesItsFooter) {
  game.map_key = "fightzone8";
  const struct {
    const char* name;
    std::size_t entries;
    bool shown;
    int footer_y;
    int rows;
  } cases[] = {{"12 entries", 12, true, 286, 10},
               {"no entries", 0, true, 106, 0},
               {"3 entries", 3, true, 160, 3},
               {"hidden", 12, false, 80, 0}};
  for (const auto& c : cases) {
    game.kill_table.clear();
    for (std::size_t i = 0; i < c.entries; ++i) {
      game.kill_table.push_back({"P" + std::to_string(i), int(i), int(i) + 100});
    }
    screen->kill_table_shown = c.shown ? 1 : 0;
    clear();
    draw_gladiator_kill_table(*screen);
    const auto* footer = text.find("Press Shift to Show/Hide The Table");
    ASSERT_NE(footer, nullptr) << c.name;
    EXPECT_EQ(footer->y, c.footer_y) << c.name;
    EXPECT_EQ(footer->x, 800 - 255) << c.name;
    EXPECT_EQ(text.has("Name"), c.shown) << c.name;
    int rows = 0;
    for (std::size_t i = 0; i < c.entries; ++i) rows += text.has("P" + std::to_string(i));
    EXPECT_EQ(rows, c.rows) << c.name;
  }
  const auto* last = text.find("P9");
  EXPECT_EQ(last, nullptr) << "hidden table draws no rows";

  game.map_key = "fightzone7";
  clear();
  draw_gladiator_kill_table(*screen);
  EXPECT_TRUE(text.texts.empty()) << "only on its own map";
}

// The table flips on the press and not while the key is down: the first press hides it and five
// repeats change nothing. A release has to come between before another press shows it again.
TEST_F(Boards, HeldShiftTogglesTheTableOnce) {
  game.map_key = "fightzone8";
  ASSERT_EQ(screen->kill_table_shown, 1);
  shift(true);
  draw_gladiator_kill_table(*screen);
  EXPECT_EQ(screen->kill_table_shown, 0);
  for (int i = 0; i < 5; ++i) {
    shift(true);
    draw_gladiator_kill_table(*screen);
  }
  EXPECT_EQ(screen->kill_table_shown, 0);
  shift(false);
  draw_gladiator_kill_table(*screen);
  shift(true);
  draw_gladiator_kill_table(*screen);
  EXPECT_EQ(screen->kill_table_shown, 1);
}

// The bar is 310 pixels wide and shared by the two scores, each measured against its own maximum:
// 5 of 10 against 5 of 10 gives 155, and 10 of 10 against 0 gives all 310.
TEST_F(Boards, WarBarSharesAndTimerColours) {
  EXPECT_EQ(war_bar_width(0, 0, 0, 0), 0) << "both maxima 0: all blue";
  EXPECT_EQ(war_bar_width(5, 10, 5, 10), 155);
  EXPECT_EQ(war_bar_width(10, 10, 0, 10), 310);
  EXPECT_EQ(war_bar_width(-50, 1, 1, 1), 0) << "a negative share is clamped";
  // Two huge opposite scores nearly cancel when added, and 310 times either is too large for 32
  // bits. The width must still stay between 0 and 310.
  EXPECT_EQ(war_bar_width(2000000000, 1, -1999999999, 1), 310);

  game.war_active = 1;
  // Left edge of a board 331 wide, centred on the 800-pixel screen: 469 / 2 = 234, so the bar
  // begins at 244.
  const int j = (800 - 331) / 2;
  clear();
  draw_event_status_hud(*screen);
  const auto* blue = fill_at(j + 10, 45);
  ASSERT_NE(blue, nullptr);
  // The track first, then the blue part over its whole width.
  int blue_fills = 0;
  for (const auto& b : boxes.of("fill")) {
    if (b.x == j + 10 && b.y == 45 && b.w == 310 && same_colour(b.colour, {74, 100, 176, 235})) {
      ++blue_fills;
    }
    EXPECT_FALSE(same_colour(b.colour, {176, 74, 74, 235})) << "no red part";
  }
  EXPECT_EQ(blue_fills, 1);

  // The limit is inclusive: 60 seconds left is already red, 61 is not.
  const struct {
    std::int32_t left;
    bool red;
  } timers[] = {{60, true}, {61, false}, {0, true}, {600, false}};
  for (const auto& t : timers) {
    game.war_seconds = 1000;
    // The extra 999 ms are a part second that must not count. For 60 left, 940.999 s have passed,
    // and rounding up would show 59. For 0 left the start wraps below zero, but the unsigned
    // difference from now is still 1,000,999 ms.
    game.war_start_ms = static_cast<std::uint64_t>(now) - (1000 - t.left) * 1000 - 999;
    clear();
    draw_event_status_hud(*screen);
    char shown[16];
    std::snprintf(shown, sizeof shown, "%02d:%02d", t.left / 60, t.left % 60);
    const auto* timer = text.find(shown);
    ASSERT_NE(timer, nullptr) << shown;
    EXPECT_EQ(same_colour(timer->colour, kRed), t.red) << shown;
  }
}

TEST_F(Boards, WarObjectiveLineAndStackedSurvivalPanel) {
  game.ctf_active = 1;
  game.war_active = 1;
  game.war_side = 2;
  game.war_flag_x = 40;
  game.war_flag_y = 55;
  game.survival_on = 1;
  game.survival_state = 3;
  game.survival_alive_flag = 1;
  game.survival_alive = 4;
  game.survival_total = 9;
  game.survival_kills = 2;
  // Starting at 22, the two boards take 30 + 50 and the objective line another 16, which gives
  // 118.
  EXPECT_EQ(event_board_y(game, 22), 118);
  clear();
  draw_event_status_hud(*screen);
  EXPECT_TRUE(text.has("ZAZUVI: PLANT THE FLAG AT 40, 55"));
  clear();
  draw_survival_hud(*screen);
  const auto* panel = text.find("SURVIVAL  |  Alive 4/9  |  Kills 2");
  ASSERT_NE(panel, nullptr);
  // Ties the drawing to event_board_y: the panel's text sits 5 pixels below the height computed
  // for it, so the panel moves when the boards above it change.
  EXPECT_EQ(panel->y, 118 + 5);

  // Without a side there is no objective line, and the panel moves up by its 16 pixels to 102.
  // With both boards off it returns to the starting height.
  game.war_side = 0;
  EXPECT_EQ(event_board_y(game, 22), 22 + 30 + 50);
  game.ctf_active = 0;
  game.war_active = 0;
  EXPECT_EQ(event_board_y(game, 22), 22);
}

TEST_F(Boards, RelicRushTimerRunOutShowsRedZeros) {
  game.map_key = "relicmap";
  game.relic_active = 1;
  game.relic_detail = 1;
  game.relic_map = "relicmap";
  // The first value appears as a percentage, and the third is written over the fifth, which gives
  // "3/10".
  game.relic_values = {55, 45, 3, 2, 10, 10};
  game.relic_seconds = 30;
  // 31 seconds into a 30-second round, so the time left would be -1 if it were not held at zero.
  game.relic_start_ms = static_cast<std::uint64_t>(now) - 31000;
  draw_event_status_hud(*screen);
  const auto* timer = text.find("00:00");
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(same_colour(timer->colour, kRed));
  EXPECT_TRUE(text.has("55%"));
  EXPECT_TRUE(text.has("3/10"));

  game.relic_start_ms = static_cast<std::uint64_t>(now);
  game.relic_seconds = 61;
  clear();
  draw_event_status_hud(*screen);
  ASSERT_TRUE(text.has("01:01"));
  EXPECT_TRUE(same_colour(text.find("01:01")->colour, kGold));

  // The player's own map stays the same; the board disappears because the event now belongs to a
  // different one.
  game.relic_map = "elsewhere";
  clear();
  draw_event_status_hud(*screen);
  EXPECT_FALSE(text.has("55%"));
}

// Red needs both state 2 and at most 10 seconds left. State 1 keeps its normal colour at 10 and
// even at 0, because there the countdown is a wait for players.
TEST_F(Boards, SurvivalCountdownColours) {
  game.survival_on = 1;
  game.survival_alive_flag = 1;
  game.survival_seconds = 100;
  const struct {
    std::uint8_t state;
    std::int32_t left;
    bool red;
  } cases[] = {{2, 10, true}, {2, 11, false}, {1, 10, false}, {1, 0, false}, {2, 0, true}};
  for (const auto& c : cases) {
    game.survival_state = c.state;
    game.survival_start_ms = static_cast<std::uint64_t>(now) - (100 - c.left) * 1000;
    EXPECT_EQ(game.survival_seconds_left(), c.left);
    clear();
    draw_survival_hud(*screen);
    // Minutes have no leading zero here, unlike the board timers: 11 seconds reads "0:11".
    const std::string shown = std::to_string(c.left / 60) + ":" + (c.left % 60 < 10 ? "0" : "") +
                              std::to_string(c.left % 60);
    const auto* time = text.find(shown);
    ASSERT_NE(time, nullptr) << shown;
    EXPECT_EQ(same_colour(time->colour, {255, 120, 110, 255}), c.red)
        << "state " << int(c.state) << ", " << c.left << " s";
    EXPECT_EQ(time->y, 180) << "30% of 600";
    EXPECT_TRUE(text.has(c.state == 1 ? "WAITING FOR PLAYERS" : "PROTECTION"));
    EXPECT_FALSE(text.has("SURVIVAL  |  Alive 0/0  |  Kills 0")) << "no panel while waiting";
  }
  // State 0 gives no time left, even though the start and length of the last case are still set.
  game.survival_state = 0;
  EXPECT_EQ(game.survival_seconds_left(), 0);
}

// Ages of 6000, 4500 and 100 ms give one expired, one fading and one fresh notice. Drawing also
// removes the expired one from the screen's list, so the list is checked as well as the texts.
TEST_F(Boards, NoticeFeedExpiresAndFades) {
  const int base = 600 - 53;
  const auto t = static_cast<std::uint32_t>(now);
  screen->timed_notices.clear();
  auto add = [&](const char* first, std::uint32_t age) {
    ScreenTimedNotice n;
    std::snprintf(n.first, sizeof n.first, "%s", first);
    std::snprintf(n.second, sizeof n.second, "%s", "Prey");
    n.time_ms = t - age;
    screen->timed_notices.push_back(n);
  };
  add("Oldest", 6000);
  add("Middle", 4500);
  add("Newest", 100);
  draw_timed_notices(*screen);
  ASSERT_EQ(screen->timed_notices.size(), 2u);
  EXPECT_STREQ(screen->timed_notices[0].first, "Middle");
  const auto* middle = text.find("Middle -> Prey");
  const auto* newest = text.find("Newest -> Prey");
  ASSERT_NE(middle, nullptr);
  ASSERT_NE(newest, nullptr);
  // Lines are 16 pixels apart with the newest lowest: 400 for this one and 416 for the newest. The
  // 115 is an offset that both share and has nothing to do with the alpha of 115 checked next.
  EXPECT_EQ(middle->y, base - 32 - 115);
  EXPECT_EQ(middle->colour.a, 115);
  EXPECT_EQ(newest->y, base - 16 - 115);
  EXPECT_EQ(newest->colour.a, 230);
  EXPECT_FALSE(text.has("Oldest -> Prey"));

  // The alpha holds at 230 for 4000 ms and then falls evenly to 0 at 5000. At 4500 half is left,
  // 115; at 4001 the exact 229.77 is cut to 229.
  EXPECT_EQ(timed_notice_alpha(4000), 230);
  EXPECT_EQ(timed_notice_alpha(4001), 229);
  EXPECT_EQ(timed_notice_alpha(4999), 0);
  EXPECT_EQ(timed_notice_alpha(5000), 0);
}

// The key must begin with "BtField" in exactly this case. More text may follow, but a key one
// letter short does not match.
TEST_F(Boards, DerozurazCountersNeedTheWholePrefix) {
  screen->derozuraz_counters = {7, 8, 3, 4};
  const struct {
    const char* name;
    bool shown;
  } cases[] = {{"BtField", true}, {"BtField2", true}, {"BtFiel", false}, {"btfield", false}};
  for (const auto& c : cases) {
    game.location_key = c.name;
    clear();
    draw_derozuraz_counters(*screen);
    EXPECT_EQ(text.has("Vuzariv Flags : 3"), c.shown) << c.name;
    EXPECT_EQ(text.has("Zazuvi's rest building number : 8"), c.shown) << c.name;
  }
  // A -1 in the first counter hides all the lines, even with the others still filled in and the
  // key matching.
  screen->derozuraz_counters = {-1, 8, 3, 4};
  game.location_key = "BtField";
  clear();
  draw_derozuraz_counters(*screen);
  EXPECT_TRUE(text.texts.empty());
}

TEST_F(Boards, WaitingForServerAfterFourSecondsOfSilence) {
  game.m_game_socket =
      std::make_unique<qm::shared::net::ASIOSocket>(game.m_io_context->context(), 300);
  // Exactly 4000 ms of silence is still accepted; the message appears from 4001.
  const struct {
    std::uint32_t silent_ms;
    bool shown;
  } cases[] = {{4000, false}, {4001, true}, {100, false}};
  for (const auto& c : cases) {
    game.m_last_recv_ms = static_cast<std::uint32_t>(now) - c.silent_ms;
    clear();
    draw_waiting_for_server(*screen);
    EXPECT_EQ(text.has("Waiting for server..."), c.shown) << c.silent_ms;
  }
  // Zero stands for no receipt at all. Taken as a real time it would mean 1,000,000 ms of silence
  // and show the message at once.
  game.m_last_recv_ms = 0;
  clear();
  draw_waiting_for_server(*screen);
  EXPECT_FALSE(text.has("Waiting for server...")) << "nothing received yet";
  // The socket was built on the game's own io context, so it is released here while that context
  // still exists.
  game.m_game_socket.reset();
}

// Scores, counts and timers are written whole, however wide they get.
TEST_F(Boards, LargeNumbersAreNotCut) {
  game.war_active = 1;
  game.war_vuzariv_score = 2147483647;
  game.war_zazuvi_score = -2147483647;
  // With the start set to now nothing has elapsed, and the whole value is shown: 35791394 * 60 + 7
  // = 2147483647. The minutes therefore need far more than the two digits they are padded to.
  game.war_seconds = 2147483647;
  game.war_start_ms = static_cast<std::uint64_t>(now);
  game.map_key = "relicmap";
  game.relic_active = 1;
  game.relic_detail = 1;
  game.relic_map = "relicmap";
  game.relic_values = {100000000, 2, 123456789, 4, 987654321, 6};
  draw_event_status_hud(*screen);
  EXPECT_TRUE(text.has("2147483647"));
  EXPECT_TRUE(text.has("-2147483647"));
  EXPECT_TRUE(text.has("35791394:07"));
  EXPECT_TRUE(text.has("100000000%"));
  EXPECT_TRUE(text.has("123456789/987654321"));

  // The kill table belongs to this map, so the key has to change before it will draw.
  game.map_key = "fightzone8";
  game.kill_table = {{"Tenletters", 2000000000, -2000000000}};
  clear();
  draw_gladiator_kill_table(*screen);
  EXPECT_TRUE(text.has("Tenletters"));
  EXPECT_TRUE(text.has("2000000000"));
  EXPECT_TRUE(text.has("-2000000000"));
}

TEST_F(Boards, FlagStateBoxes) {
  // The last argument picks both the colour and the word: true gives green and SAFE, false gives
  // red and TAKEN. The word sits 3 pixels below the top of its box.
  draw_flag_state_box(&boxes, 10, 20, 38, true);
  draw_flag_state_box(&boxes, 60, 20, 38, false);
  ASSERT_NE(fill_at(10, 20), nullptr);
  EXPECT_TRUE(same_colour(fill_at(10, 20)->colour, {60, 150, 60, 110}));
  EXPECT_TRUE(same_colour(fill_at(60, 20)->colour, {200, 50, 50, 130}));
  ASSERT_TRUE(text.has("SAFE"));
  EXPECT_EQ(text.find("TAKEN")->y, 23);
}

}  // namespace
