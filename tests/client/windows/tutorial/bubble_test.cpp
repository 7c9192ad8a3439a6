// The guide's bubble on an 800 x 600 screen with a recording renderer and
// text (6 pixels a byte, lines 14 high): its geometry under any text and drag,
// the typing, the buttons, counter and reward, the tab, the portrait and when
// nothing at all is drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/screen_layout.h"
#include "client/windows/tutorial/navi.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/recording_text.h"

namespace {

namespace navi = qm::client::navi;
using Shape = qm::test::RecordingRenderer::ShapeCall;

constexpr int kChar = 6;
constexpr int kLine = 14;
constexpr int kW = 800;
constexpr int kH = 600;

// Counts bytes and not characters, as the recording text does: "Navi" is 24 pixels wide and a
// two-byte letter counts as 12.
int width_of(const std::string& s) { return kChar * static_cast<int>(s.size()); }

// Puts a recording renderer, a recording text back-end and a hand-moved clock under the guide. The
// record is declared before the scope that takes it, and the scope is built before SetUp asks for
// the current renderer.
class Bubble : public ::testing::Test {
 protected:
  void SetUp() override {
    // The cast below holds only while the scope has its recording renderer installed, so a failed
    // scope ends the test here.
    ASSERT_TRUE(scope.ok());
    renderer = static_cast<qm::test::RecordingRenderer*>(qm::shared::render::get_renderer());
    game.renderer = renderer;
    game.player = &player;
    // The clock source captures this fixture. TearDown must remove it, or later code in the
    // process would read the time through a destroyed object.
    qm::shared::set_time_ms_source([this] { return now; });
    navi::state() = navi::NaviState{};
    ConfigManager::get().display.navi_enabled = true;
    // One test shrinks the global screen layout, so a copy is kept and TearDown writes it back.
    saved_screen = qm::shared::render::get_screen_layout();
  }
  void TearDown() override {
    qm::shared::render::get_screen_layout() = saved_screen;
    navi::state() = navi::NaviState{};
    qm::shared::set_time_ms_source({});
    game.renderer = nullptr;
    game.player = nullptr;
  }

  // A running tutorial of `count` steps on step `index`, shown since now.
  void run_tutorial(int count, int index, const std::string& text = "Walk to the fountain.") {
    // Only the fields named here are set. Drag, voice length, reward, note and the minimised flag
    // keep their earlier values, which matters to tests that call this in a loop.
    navi::NaviState& s = navi::state();
    s.loaded = true;
    s.progress_known = true;
    s.finished = false;
    s.steps.clear();
    for (int i = 0; i < count; ++i) {
      navi::NaviStep step;
      step.id = "step" + std::to_string(i);
      step.text = text;
      s.steps.push_back(step);
    }
    s.current_index = index;
    // The step starts at the current fake time, so a test must move the clock on before text
    // appears.
    s.step_start_ms = static_cast<std::uint32_t>(now);
  }
  // Moves the clock but not the step's start, so the step's age grows by the same amount.
  void elapse(std::int64_t ms) { now += ms; }
  void clear() {
    renderer->shapes.clear();
    text.clear();
  }
  void draw_bubble() { navi::draw_bubble(game, navi::bubble_layout(game)); }
  // What drew in the bubble's text rectangle.
  std::vector<std::string> typed(const navi::BubbleLayout& l) const {
    std::vector<std::string> out;
    for (const auto& t : text.texts()) {
      // The Next label shares the text's left edge. The check on y keeps it out, because the
      // button row starts 2 pixels below the text's last line.
      if (t.x == l.text_x && t.y >= l.text_y && t.y < l.text_y + l.text_h) out.push_back(t.text);
    }
    return out;
  }
  bool drew_anything() const { return !renderer->shapes.empty() || !text.texts().empty(); }

  // Starts high enough that a test can place a step's start several seconds back without going
  // below zero.
  std::int64_t now = 50000;
  qm::test::SettingsHome home;
  std::shared_ptr<qm::test::CallRecord> record = std::make_shared<qm::test::CallRecord>();
  qm::test::RecordingRendererScope scope{record};
  qm::test::RecordingRenderer* renderer = nullptr;
  qm::test::RecordingText text;
  qm::test::TestGame game;
  CPlayer player;
  qm::shared::render::ScreenLayout saved_screen;
};

TEST_F(Bubble, LaysOutAOneLineStepBelowTheTopEdge) {
  run_tutorial(3, 0, "Hello");
  const navi::BubbleLayout l = navi::bubble_layout(game);
  // With "Navi" 24 pixels wide the bubble is 544 wide at x 128 and its text is 471 wide at x 192.
  // It is 44 high, the text sits at y 12 and the portrait at y 16.
  const int nav = width_of("Navi");
  EXPECT_EQ(l.w, kW * 68 / 100);
  EXPECT_EQ(l.text_w, l.w - (nav + 49));
  EXPECT_EQ(l.text_h, kLine);
  // Text, then the button row: (14 + 4) + 2 below it, 5 pixels of margin around.
  EXPECT_EQ(l.h, kLine + kLine + 4 + 2 + 10);
  EXPECT_EQ(l.x, (kW - l.w) / 2);
  EXPECT_EQ(l.y, 7);
  const int top = l.y + 5;
  EXPECT_EQ(l.text_x, l.x + 40 + nav);
  EXPECT_EQ(l.text_y, top);
  EXPECT_EQ(l.portrait_x, l.x + 9);
  EXPECT_EQ(l.portrait_y, l.y + (l.h - 26) / 2);
  EXPECT_EQ(l.title_x, l.x + 31);
  EXPECT_EQ(l.title_y, top - 1);
  // The button row is at y 28. Next is 38 pixels wide, Skip starts 46 pixels right of the text's
  // edge at x 238 and is 82 wide, and the counter ends at x 663.
  const int row = top + kLine + 2;
  EXPECT_EQ(l.next_x, l.text_x);
  EXPECT_EQ(l.next_y, row);
  EXPECT_EQ(l.next_w, width_of("Next") + 14);
  EXPECT_EQ(l.next_h, kLine + 4);
  EXPECT_EQ(l.skip_x, l.text_x + width_of("Next") + 22);
  EXPECT_EQ(l.skip_y, row);
  EXPECT_EQ(l.skip_w, width_of("Skip tutorial") + 4);
  EXPECT_EQ(l.skip_h, kLine + 4);
  EXPECT_EQ(l.counter_right, l.x + l.w - 9);
  EXPECT_EQ(l.counter_y, row + 2);
}

TEST_F(Bubble, WidthFollowsTheTextBetween68And96PercentOfTheScreen) {
  const int lead = width_of("Navi") + 49;
  struct Case {
    std::size_t bytes;
    int width;
  };
  // The lead is 73 pixels. 50 bytes would need 373 and get the minimum of 544, 100 bytes need 673,
  // 115 need 763, and 200 would need 1273 and stop at the maximum of 768.
  const Case cases[] = {
      {1, kW * 68 / 100},
      {50, kW * 68 / 100},
      {100, lead + 100 * kChar},
      {115, lead + 115 * kChar},
      {200, kW * 96 / 100},
      {600, kW * 96 / 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    // Each fifth byte is a space, which gives the wrapping places to break. The 100 and 115 byte
    // texts end in a space, and it still counts toward the width.
    std::string words;
    while (words.size() < c.bytes) words += words.size() % 5 == 4 ? ' ' : 'a';
    run_tutorial(2, 0, words);
    const navi::BubbleLayout l = navi::bubble_layout(game);
    EXPECT_EQ(l.w, c.width);
    if (lead + width_of(words) > l.w) {
      // Too long for one line: wrapped, and the bubble grows to hold it.
      EXPECT_GT(l.text_h, kLine);
    } else {
      EXPECT_EQ(l.text_h, kLine);
    }
    // Everything but the text adds a constant 30 pixels, so only wrapped lines make the bubble
    // taller.
    EXPECT_EQ(l.h, l.text_h + kLine + 4 + 2 + 10);
  }
}

TEST_F(Bubble, StaysOnScreenWhateverTheDrag) {
  run_tutorial(2, 0);
  // The bubble rests at x 128, so a drag of -128 puts it exactly on the left edge. The last pair
  // checks that very large offsets are clamped as well.
  const std::pair<int, int> drags[] = {{0, 0},       {-5000, -5000}, {5000, 5000}, {-128, 0},
                                       {300, 700},   {-90, 250},     {2147483, -2147483}};
  for (auto [dx, dy] : drags) {
    SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
    navi::state().drag_dx = dx;
    navi::state().drag_dy = dy;
    const navi::BubbleLayout l = navi::bubble_layout(game);
    EXPECT_GE(l.x, 0);
    EXPECT_GE(l.y, 0);
    EXPECT_LE(l.x + l.w, kW);
    EXPECT_LE(l.y + l.h, kH);
  }
  // Dragged by a little, it follows.
  navi::state().drag_dx = -40;
  navi::state().drag_dy = 100;
  const navi::BubbleLayout l = navi::bubble_layout(game);
  // From the resting place (128, 7) this drag leads to (88, 107), well inside the screen, so no
  // clamping hides the offset.
  EXPECT_EQ(l.x, (kW - l.w) / 2 - 40);
  EXPECT_EQ(l.y, 107);
}

TEST_F(Bubble, LargerThanTheScreenItKeepsToTheTopLeft) {
  // The bubble is 44 pixels high and cannot fit in 20, so the top edge wins over the bottom one.
  // The width still fits: x would be 428 and is held at 800 - 544 = 256.
  qm::shared::render::get_screen_layout().logical_height = 20;
  run_tutorial(2, 0);
  navi::state().drag_dx = 300;
  navi::state().drag_dy = 300;
  const navi::BubbleLayout l = navi::bubble_layout(game);
  EXPECT_EQ(l.y, 0);
  EXPECT_GT(l.h, 20);
  EXPECT_EQ(l.x, kW - l.w);
}

TEST_F(Bubble, OnlyANextStepHasANextButton) {
  struct Case {
    navi::NaviAdvance advance;
    bool next;
  };
  const Case cases[] = {{navi::NaviAdvance::next, true},         {navi::NaviAdvance::moved, false},
                        {navi::NaviAdvance::dialog, false},      {navi::NaviAdvance::map_change, false},
                        {navi::NaviAdvance::magic_learned, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.advance));
    run_tutorial(2, 0);
    navi::state().steps[0].advance = c.advance;
    const navi::BubbleLayout l = navi::bubble_layout(game);
    if (c.next) {
      EXPECT_GT(l.next_w, 0);
      EXPECT_EQ(l.skip_x, l.text_x + width_of("Next") + 22);
    } else {
      // Without a Next button its whole rectangle is zero, so no stale position is left in the
      // layout.
      EXPECT_EQ(l.next().x, 0);
      EXPECT_EQ(l.next_y, 0);
      EXPECT_EQ(l.next_w, 0);
      EXPECT_EQ(l.next_h, 0);
      // Skip moves to the text's left edge.
      EXPECT_EQ(l.skip_x, l.text_x);
    }
    EXPECT_GT(l.skip_w, 0);

    // Drawn where laid out: no Next frame or label, Skip in its place.
    clear();
    elapse(5000);
    // Puts the step's age at 400 ms whatever the clock reads, late enough for the buttons to be
    // drawn.
    navi::state().step_start_ms = static_cast<std::uint32_t>(now - 400);
    navi::draw_bubble(game, l);
    EXPECT_EQ(text.last("Next") != nullptr, c.next);
    const auto* skip = text.last("Skip tutorial");
    ASSERT_NE(skip, nullptr);
    EXPECT_EQ(skip->x, l.skip_x);
    // The label sits 2 pixels below the button's top, which centres a 14 pixel line in the 18
    // pixel button.
    EXPECT_EQ(skip->y, l.skip_y + 2);
  }
}

TEST_F(Bubble, NothingIsTypedInTheFirst106MsThen34BytesASecond) {
  const std::string line(60, 'x');
  run_tutorial(2, 0, line);
  // Each case sets the time from this fixed start, so the cases do not add up.
  const std::int64_t start = now;
  // The 60 bytes are 360 pixels wide and fit the 471 pixel text area, so the typed text is
  // expected as a single piece. The layout is made once and serves every moment.
  const navi::BubbleLayout l = navi::bubble_layout(game);
  struct Case {
    std::int64_t at;
    std::size_t bytes;
  };
  // After the delay 30 ms give 1.02 bytes, cut to 1, and 500 ms give 17. At 5000 ms the rate would
  // give 170 bytes, so the count stops at the text's 60.
  const Case cases[] = {{20, 0}, {105, 0}, {106, 0}, {106 + 30, 1}, {106 + 500, 17},
                        {106 + 1000, 34}, {106 + 1500, 51}, {106 + 5000, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    now = start + c.at;
    clear();
    navi::draw_bubble(game, l);
    const std::vector<std::string> shown = typed(l);
    if (c.bytes == 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0], line.substr(0, c.bytes));
    }
  }
}

TEST_F(Bubble, AVoiceLinePacesTheTypingToItsLength) {
  const std::string line(60, 'v');
  run_tutorial(2, 0, line);
  // 60 bytes spread over 3000 ms make one byte each 50 ms. At the unvoiced rate the same text
  // would be complete after about 1.8 seconds.
  navi::state().voice_ms = 3000;
  const std::int64_t start = now;
  const navi::BubbleLayout l = navi::bubble_layout(game);
  // At 2999 ms the share is 59.98 bytes and is cut to 59, so the last byte comes exactly when the
  // voice ends.
  const std::pair<std::int64_t, std::size_t> cases[] = {
      {100, 0}, {106 + 50, 1}, {106 + 1500, 30}, {106 + 2999, 59}, {106 + 3000, 60}, {106 + 9000, 60}};
  for (auto [at, bytes] : cases) {
    SCOPED_TRACE(at);
    now = start + at;
    clear();
    navi::draw_bubble(game, l);
    const std::vector<std::string> shown = typed(l);
    if (bytes == 0) {
      EXPECT_TRUE(shown.empty());
    } else {
      ASSERT_EQ(shown.size(), 1u);
      EXPECT_EQ(shown[0].size(), bytes);
    }
  }
}

TEST_F(Bubble, NextIsDimWhileTheTextIsStillTyped) {
  // 40 bytes need nearly 1.2 seconds after the delay. The step is therefore still typing at 400 ms
  // and complete at 2400 ms.
  run_tutorial(2, 0, std::string(40, 'n'));
  const navi::BubbleLayout l = navi::bubble_layout(game);
  elapse(400);  // revealed, 10 bytes typed
  navi::draw_bubble(game, l);
  ASSERT_NE(text.last("Next"), nullptr);
  // The label is drawn in both cases and only its alpha tells them apart: 130 while typing, 255
  // once the text is complete.
  EXPECT_EQ(text.last("Next")->colour.a, 130);
  clear();
  elapse(2000);
  navi::draw_bubble(game, l);
  ASSERT_NE(text.last("Next"), nullptr);
  EXPECT_EQ(text.last("Next")->colour.a, 255);
  EXPECT_EQ(text.last("Next")->x, l.next_x);
  EXPECT_EQ(text.last("Next")->w, l.next_w);
}

TEST_F(Bubble, OnlyTheBackgroundAndRulesWhileTheRevealStarts) {
  run_tutorial(2, 0);
  // 10 ms lies inside the opening delay, so the bubble's ground is there before any label, counter
  // or button.
  elapse(10);
  draw_bubble();
  EXPECT_FALSE(renderer->shapes.empty());
  EXPECT_TRUE(text.texts().empty());
  for (const Shape& s : renderer->shapes) EXPECT_EQ(s.kind, Shape::kFill);
}

TEST_F(Bubble, CounterShowsTheStepOfTheCount) {
  // The index counts from zero and the counter from one. "1 / 5" is 30 pixels wide, so it starts
  // at x 633 to end on the anchor at 663.
  const std::pair<int, const char*> cases[] = {{0, "1 / 5"}, {2, "3 / 5"}, {4, "5 / 5"}};
  for (auto [index, counter] : cases) {
    SCOPED_TRACE(counter);
    run_tutorial(5, index);
    elapse(1000);
    clear();
    const navi::BubbleLayout l = navi::bubble_layout(game);
    navi::draw_bubble(game, l);
    const auto* drawn = text.last(counter);
    ASSERT_NE(drawn, nullptr);
    // Right-aligned on the anchor.
    EXPECT_EQ(drawn->x + width_of(counter), l.counter_right);
    EXPECT_EQ(drawn->y, l.counter_y);
  }
}

TEST_F(Bubble, RewardOnlyOnTheLastStepAndOnlyWhenPositive) {
  struct Case {
    int index;
    int reward;
    bool shown;
  };
  // With five steps index 4 is the last. The first step and the one just before the last are tried
  // with a positive reward, to show that the amount alone is not enough.
  const Case cases[] = {{4, 500, true}, {4, 0, false}, {4, -20, false}, {0, 500, false}, {3, 500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.index) + " " + std::to_string(c.reward));
    run_tutorial(5, c.index);
    // run_tutorial leaves the reward alone, so each case has to write its own, zero included.
    navi::state().reward_gold = c.reward;
    elapse(1000);
    clear();
    const navi::BubbleLayout l = navi::bubble_layout(game);
    navi::draw_bubble(game, l);
    const std::string line = "+" + std::to_string(c.reward) + " Gold";
    const auto pieces = text.pieces_of(line);
    EXPECT_EQ(!pieces.empty(), c.shown);
    if (c.shown) {
      // The reward hangs below the bubble, 4 pixels under its bottom edge and so clear of the 2
      // pixel timer line.
      EXPECT_EQ(pieces.front().y, l.y + l.h + 4);
      EXPECT_GE(pieces.front().x, l.x);
    }
  }
}

TEST_F(Bubble, TimerBarRunsForTheStepsDuration) {
  run_tutorial(2, 0);
  const navi::BubbleLayout l = navi::bubble_layout(game);
  // The bar is known by its place and size: shapes 2 pixels high that start exactly on the
  // bubble's bottom edge.
  const auto on_timer_line = [&] {
    int n = 0;
    for (const Shape& s : renderer->shapes) n += s.y == l.y + l.h && s.height == 2;
    return n;
  };
  elapse(1000);
  navi::draw_bubble(game, l);
  EXPECT_GT(on_timer_line(), 0);
  // Shapes pile up over draws, so without clearing, the first frame's bar would be counted again.
  clear();
  // The 1000 ms from before still count, so the step's age is now one second past its duration.
  elapse(static_cast<std::int64_t>(navi::step_duration_ms()));
  navi::draw_bubble(game, l);
  EXPECT_EQ(on_timer_line(), 0);
}

TEST_F(Bubble, PointsStepsCarryTheUnspentPoints) {
  run_tutorial(2, 0, "Spend your points.");
  navi::state().steps[0].show_points = true;
  player.stat_points = 7;
  EXPECT_STREQ(navi::bubble_text(game), "Spend your points.  (Points left: 7)");
  // Without a player the text still carries the suffix and reads zero points.
  game.player = nullptr;
  EXPECT_STREQ(navi::bubble_text(game), "Spend your points.  (Points left: 0)");
  navi::state().steps[0].show_points = false;
  EXPECT_STREQ(navi::bubble_text(game), "Spend your points.");
}

TEST_F(Bubble, ALongPointsTextIsCutWhereACharacterEnds) {
  // Two-byte letters throughout: a cut at 219 bytes would fall inside one.
  std::string text;
  while (text.size() < 400) text += "\xC3\xA9";
  run_tutorial(1, 0, text);
  // Showing points adds a suffix to the text, and here the text alone already exceeds the limit.
  navi::state().steps[0].show_points = true;
  const std::string shown = navi::bubble_text(game);
  // 218 bytes are 109 whole letters. The result is a plain prefix of the step's text, so the
  // points suffix is cut away entirely.
  EXPECT_EQ(shown.size(), 218u);
  EXPECT_EQ(shown, text.substr(0, shown.size()));
  // 0xA9 is the second byte of the letter, so the last one is complete.
  EXPECT_EQ(static_cast<unsigned char>(shown.back()), 0xA9);
}

TEST_F(Bubble, NothingDrawnWhileTheTutorialDoesNotRun) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, because the lambdas below capture nothing.
    void (*spoil)(navi::NaviState&);
  };
  const Case cases[] = {
      {"not loaded", [](navi::NaviState& s) { s.loaded = false; }},
      {"no steps", [](navi::NaviState& s) { s.steps.clear(); }},
      {"progress unknown", [](navi::NaviState& s) { s.progress_known = false; }},
      {"finished", [](navi::NaviState& s) { s.finished = true; }},
      {"finished while minimised",
       [](navi::NaviState& s) {
         s.finished = true;
         s.minimized = true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rebuilds the running state before each case, so only that case's change can be what stops
    // the drawing.
    run_tutorial(3, 1);
    c.spoil(navi::state());
    elapse(2000);
    clear();
    navi::draw_overlay(game);
    EXPECT_FALSE(drew_anything());
  }
  SCOPED_TRACE("setting off");
  // The minimised flag is still set from the last case, so with the setting off the tab has to
  // stay away too.
  run_tutorial(3, 1);
  ConfigManager::get().display.navi_enabled = false;
  elapse(2000);
  clear();
  navi::draw_overlay(game);
  EXPECT_FALSE(drew_anything());
}

TEST_F(Bubble, NothingDrawnWithoutARenderer) {
  run_tutorial(3, 0);
  navi::state().note_text = "A note.";
  // Only the game's pointer is cleared. The recording renderer stays installed, so a draw that
  // reached it some other way would still be noticed.
  game.renderer = nullptr;
  elapse(2000);
  navi::draw_overlay(game);
  EXPECT_TRUE(text.texts().empty());
  EXPECT_TRUE(renderer->shapes.empty());
}

TEST_F(Bubble, AStepWhoseGateFailsShowsNothing) {
  run_tutorial(3, 0);
  // The gate asks for a map the test game is not in. The step itself is running and two seconds
  // old, so the gate is the one thing that holds it back.
  navi::state().steps[0].gate = navi::NaviGate::in_map;
  navi::state().steps[0].gate_map = {"somewhere_else"};
  elapse(2000);
  navi::draw_overlay(game);
  EXPECT_FALSE(drew_anything());
}

TEST_F(Bubble, ARunningStepShowsItsBubble) {
  run_tutorial(3, 0, "Walk.");
  // Two seconds are ample: the 5 bytes are typed about 150 ms after the delay, so the text appears
  // whole and can be found by its full string.
  elapse(2000);
  navi::draw_overlay(game);
  EXPECT_NE(text.last("Walk."), nullptr);
  EXPECT_NE(text.last("Navi"), nullptr);
  EXPECT_NE(text.last("1 / 3"), nullptr);
}

TEST_F(Bubble, ANoteStillShowsAfterTheTutorialEnds) {
  run_tutorial(3, 2);
  navi::state().finished = true;
  navi::state().note_text = "Points to spend.";
  // An empty help id marks a note that does not come from a menu.
  navi::state().menu_help_id.clear();
  elapse(2000);
  navi::draw_overlay(game);
  EXPECT_NE(text.last("Points to spend."), nullptr);
  // A note has no buttons, counter or reward.
  EXPECT_EQ(text.last("Next"), nullptr);
  EXPECT_EQ(text.last("Skip tutorial"), nullptr);
  EXPECT_EQ(text.last("3 / 3"), nullptr);
  const navi::BubbleLayout l = navi::bubble_layout(game);
  EXPECT_EQ(l.skip_w, 0);
  EXPECT_EQ(l.next_w, 0);
  // One line needs 24 pixels, so the minimum height of 34 applies. There is no button row to add.
  EXPECT_EQ(l.h, std::max(34, kLine + 10));

  // With no steps and the setting off, too.
  clear();
  // The note depends neither on the steps nor on the setting, unlike the tutorial's own bubble.
  navi::state().steps.clear();
  ConfigManager::get().display.navi_enabled = false;
  navi::draw_overlay(game);
  EXPECT_NE(text.last("Points to spend."), nullptr);
}

TEST_F(Bubble, ANotesTimerIsItsKindsLength) {
  struct Case {
    const char* help_id;
    std::uint32_t voice;
    std::int64_t limit;
  };
  // A menu note without a voice lasts 3000 ms and other notes 8000. With a voice the note outlasts
  // it, by 250 ms for the menu note and by 700 for the other.
  const Case cases[] = {{"menu_bank", 0, 3000}, {"menu_bank", 4000, 4250}, {"", 0, 8000}, {"", 9000, 9700}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.help_id) + " " + std::to_string(c.voice));
    navi::state() = navi::NaviState{};
    navi::state().note_text = "Deposit here.";
    navi::state().menu_help_id = c.help_id;
    navi::state().voice_ms = c.voice;
    navi::state().step_start_ms = static_cast<std::uint32_t>(now);
    const navi::BubbleLayout l = navi::bubble_layout(game);
    // Ages the note by moving its start back and leaves the clock where it is, so the two calls do
    // not affect each other.
    const auto timer_drawn = [&](std::int64_t at) {
      clear();
      navi::state().step_start_ms = static_cast<std::uint32_t>(now - at);
      navi::draw_bubble(game, l);
      for (const Shape& s : renderer->shapes) {
        if (s.y == l.y + l.h && s.height == 2) return true;
      }
      return false;
    };
    EXPECT_TRUE(timer_drawn(c.limit - 10));
    // The limit itself is already outside: the bar is gone at exactly that age.
    EXPECT_FALSE(timer_drawn(c.limit));
  }
}

TEST_F(Bubble, MinimisedItShowsOnlyTheTab) {
  run_tutorial(3, 0, "Walk.");
  navi::state().minimized = true;
  elapse(2000);
  navi::draw_overlay(game);
  // On this screen the tab stands at (8, 84), from 1 % of the width and 14 % of the height.
  const int x0 = kW / 100;
  const int y0 = kH * 14 / 100;
  ASSERT_FALSE(renderer->shapes.empty());
  // The tab's box has to be the first shape drawn, so that whatever else belongs to the tab lies
  // over it.
  const Shape& box = renderer->shapes.front();
  EXPECT_EQ(box.kind, Shape::kFill);
  EXPECT_EQ(box.x, x0);
  EXPECT_EQ(box.y, y0);
  EXPECT_EQ(box.width, 32);
  EXPECT_EQ(box.height, 32);
  EXPECT_EQ(box.color.a, 165);
  EXPECT_EQ(text.last("Walk."), nullptr);
  const auto* label = text.last("Navi");
  ASSERT_NE(label, nullptr);
  const navi::NaviRect r = navi::tab_label_rect(game);
  EXPECT_EQ(label->x, r.x);
  EXPECT_EQ(label->w, r.w);
}

TEST_F(Bubble, TabLabelSitsBesideTheTab) {
  const navi::NaviRect r = navi::tab_label_rect(game);
  const int x0 = kW / 100;
  const int y0 = kH * 14 / 100;
  // 14 + 8 gives a label 22 pixels high, below the cap of 32. It is centred beside the tab at y
  // 89, starts at x 40 and is 34 wide.
  const int h = std::min(kLine + 8, 32);
  EXPECT_EQ(r.x, x0 + 32);
  EXPECT_EQ(r.h, h);
  EXPECT_EQ(r.y, y0 + (32 - h) / 2);
  EXPECT_EQ(r.w, width_of("Navi") + 10);
}

TEST_F(Bubble, CurrentStepIsClampedIntoTheList) {
  // With no steps at all the call still returns a usable step: empty text and -1 for the focused
  // button.
  EXPECT_EQ(navi::current_step().focus_button, -1);
  EXPECT_TRUE(navi::current_step().text.empty());
  run_tutorial(3, 0);
  // Indices below the list give the first step and those beyond it the last, so a stale index
  // cannot read outside the vector.
  const std::pair<int, const char*> cases[] = {{-4, "step0"}, {0, "step0"}, {2, "step2"}, {50, "step2"}};
  for (auto [index, id] : cases) {
    navi::state().current_index = index;
    EXPECT_EQ(navi::current_step().id, id) << index;
  }
}

TEST_F(Bubble, SoftBarFadesTowardBothEnds) {
  navi::draw_soft_bar(game, 10, 20, 100, 4, 255, 255, 255, 1.0f);
  ASSERT_FALSE(renderer->shapes.empty());
  // Starting at -1 lets the first shape pass. After that each shape must start further right than
  // the one before.
  int prev = -1;
  int peak = 0;
  for (const Shape& s : renderer->shapes) {
    EXPECT_EQ(s.y, 20);
    EXPECT_EQ(s.height, 4);
    EXPECT_GE(s.x, 10);
    EXPECT_LE(s.x + s.width, 110);
    EXPECT_GT(s.x, prev);
    prev = s.x;
    peak = std::max<int>(peak, s.color.a);
  }
  EXPECT_EQ(peak, 255);
  // The ends need only be faint, not fully clear, since columns with no visible strength may be
  // left out.
  EXPECT_LT(renderer->shapes.front().color.a, 80);
  EXPECT_LT(renderer->shapes.back().color.a, 80);
  EXPECT_GT(renderer->shapes.front().x, 10);  // the very first column is clear

  // A width, height or alpha of zero or less must draw no shapes at all.
  const struct {
    int w, h;
    float alpha;
  } empty[] = {{0, 4, 1.0f}, {-5, 4, 1.0f}, {50, 0, 1.0f}, {50, 4, 0.0f}, {50, 4, -1.0f}};
  for (const auto& c : empty) {
    renderer->shapes.clear();
    navi::draw_soft_bar(game, 0, 0, c.w, c.h, 1, 2, 3, c.alpha);
    EXPECT_TRUE(renderer->shapes.empty()) << c.w << " " << c.h << " " << c.alpha;
  }
}

TEST_F(Bubble, TriangleWaveRisesAndFallsOncePerPeriod) {
  // The wave climbs for 450 ms and falls for 450, with fractions cut off: 225 ms give 4 * 225 /
  // 450 = 2, 449 give 3.99 and so 3, and 899 fall back to 0.
  const std::pair<std::int64_t, int> cases[] = {{0, 0},   {225, 2},  {449, 3},  {450, 4},
                                                {675, 2}, {899, 0},  {900, 0},  {900 + 450, 4}};
  for (auto [t, v] : cases) {
    now = t;
    EXPECT_EQ(navi::triangle_wave(4, 900), v) << t;
  }
  // A period of zero gives 0 and must not lead to a division.
  EXPECT_EQ(navi::triangle_wave(4, 0), 0);
}

TEST_F(Bubble, PortraitLoadsFirstThenFitsOrStandsInItsBox) {
  // Missing: nothing, and nothing asked.
  navi::draw_portrait(game, 0, 0, 0.0f, 13, 26);

  auto* sheet = new qm::test::RecordingSprite(6, 26, 52);
  game.sprites.set(navi::kPortraitSprite, sheet);
  // An unloaded sheet is not drawn. The call asks once for it to load in the background, and a
  // later frame can show it.
  sheet->unload();
  navi::draw_portrait(game, 100, 50, 0.0f, 13, 26);
  EXPECT_TRUE(sheet->draws().empty());
  EXPECT_EQ(sheet->async_loads().size(), 1u);

  sheet->ensure_loaded();
  // Six frames: only the first four are used, 180 ms each.
  const std::pair<std::int64_t, int> frames[] = {{0, 0}, {179, 0}, {180, 1}, {540, 3}, {720, 0}};
  for (auto [t, frame] : frames) {
    SCOPED_TRACE(t);
    now = t;
    sheet->clear();
    navi::draw_portrait(game, 100, 50, 0.0f, 13, 26);
    ASSERT_EQ(sheet->draws().size(), 1u);
    const auto& d = sheet->draws()[0];
    EXPECT_EQ(d.frame, frame);
    // 26 x 52 into 13 x 26: half size fills the box exactly.
    EXPECT_FLOAT_EQ(d.scale(), 0.5f);
    EXPECT_TRUE(d.params.ignore_pivot);
    EXPECT_EQ(d.x, 100);
    EXPECT_EQ(d.y, 50);
  }
  // A wider box centres the fitted frame across it.
  sheet->clear();
  // The height limits the fit, so the frame stays 13 wide in the 40 pixel box and starts at x 113.
  navi::draw_portrait(game, 100, 50, 0.0f, 40, 26);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_EQ(sheet->draws()[0].x, 100 + (40 - 13) / 2);
  // A scale stands the frame on the box's bottom centre.
  sheet->clear();
  // A positive scale replaces the fitting. The anchor is x 100 + 60 / 2 = 130 and y 50 + 80 = 130,
  // and the sprite's pivot is used to place the frame there.
  navi::draw_portrait(game, 100, 50, 1.5f, 60, 80);
  ASSERT_EQ(sheet->draws().size(), 1u);
  EXPECT_EQ(sheet->draws()[0].x, 130);
  EXPECT_EQ(sheet->draws()[0].y, 130);
  EXPECT_FLOAT_EQ(sheet->draws()[0].scale(), 1.5f);
  EXPECT_FALSE(sheet->draws()[0].params.ignore_pivot);
}

}  // namespace
