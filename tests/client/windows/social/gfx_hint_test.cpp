// The slow-frame watchdog on a fake steady clock and focus, driven frame by
// frame, and the graphics hint it opens in the running game screen.
#include "client/windows/social/dialog_box_gfx_hint.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/core/settings/config_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/social/gfx_hint_texts.h"
#include "client/windows/social/gfx_watchdog.h"
#include "client/world/screen/render_pass_calls.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_log_capture.h"

namespace {

// Drives the slow-frame watchdog with a clock and a focus flag held by the fixture, then plays the
// hint it opens. run() moves clock_ms frame by frame and calls gfx_watchdog_tick() until the hint
// is open or the time is up; answer() taps one of its buttons. The watchdog's state and the
// display settings are shared by the whole process, so the fixture sets them anew for each test,
// and start_over() does so between cases. Times are measured from first_frame, which a test must
// move whenever it starts counting again.
struct Graphics {
  int resolution, shadows;
  bool grass, weather;
};

void set_graphics(const Graphics& g) {
  auto& d = ConfigManager::get().display;
  d.gfxResolution = g.resolution;
  d.gfxShadows = g.shadows;
  d.gfxGrass = g.grass;
  d.gfxWeather = g.weather;
}

// These values are preset 2, from which the watchdog offers preset 1.
constexpr Graphics kHigh{1, 1, true, true};

class GfxHint : public qm::test::NpcWindowFixture {
 protected:
  GfxHint() {
    reset_gfx_watchdog();
    set_gfx_watchdog_sources([this] { return clock_ms; }, [this] { return focused; });
    set_graphics(kHigh);
    ConfigManager::get().display.gfxHintDone = false;
    ConfigManager::get().display.language = 0;
  }
  ~GfxHint() override {
    // The sources capture this fixture, so they have to be taken away before it is destroyed.
    set_gfx_watchdog_sources({}, {});
    reset_gfx_watchdog();
  }

  bool hint_open() const { return window_open(DialogBox_GfxHint::kId); }
  // Frames at `fps` for `seconds`; the clock time the hint opened at, if it did.
  std::optional<std::uint64_t> run(int fps, int seconds) {
    const std::uint64_t start = clock_ms;
    const std::uint64_t frames = static_cast<std::uint64_t>(fps) * static_cast<std::uint64_t>(seconds);
    for (std::uint64_t i = 1; i <= frames; ++i) {
      // Computed from the start and not added up, so the rounding never accumulates: at 35 FPS the
      // first frames come at 28 and 57 ms, and the 35th at exactly 1000.
      clock_ms = start + i * 1000 / static_cast<std::uint64_t>(fps);
      gfx_watchdog_tick();
      // Counted from first_frame and not from this call's start, so the times of several runs in a
      // row add up.
      if (hint_open()) return clock_ms - first_frame;
    }
    return std::nullopt;
  }
  // As a new process with the offer not yet made: closing the hint ends it.
  void start_over() {
    // The order matters: closing an open hint sets gfxHintDone, so the flag is cleared last.
    reset_gfx_watchdog();
    dialogs().disable_dialog(DialogBox_GfxHint::kId);
    ConfigManager::get().display.gfxHintDone = false;
  }
  DialogBox_GfxHint& hint() { return window<DialogBox_GfxHint>(DialogBox_GfxHint::kId); }
  void answer(int dx) {
    hover(0, 0);
    tap(hint().x + dx + 20, hint().y + DialogBox_GfxHint::kButtonY + 10);
  }

  std::uint64_t first_frame = 1000000;
  std::uint64_t clock_ms = 1000000;
  bool focused = true;
};

TEST_F(GfxHint, TheGameScreensRenderStepRunsTheWatchdog) {
  int reads = 0;
  // Counting the clock reads shows that the render step ticks the watchdog exactly once.
  set_gfx_watchdog_sources([&] { ++reads; return clock_ms; }, [this] { return focused; });
  RenderPassCalls calls(*on_game);
  calls.call(RenderCall::kGfxHintWatchdog);
  EXPECT_EQ(reads, 1);
}

TEST_F(GfxHint, ThirtyFiveFpsOpensTheHintAboutTwoMinutesAfterTheFirstFrame) {
  // The two minutes are a warm-up of one minute and a measured minute after it.
  const auto opened = run(35, 200);
  ASSERT_TRUE(opened.has_value());
  EXPECT_GE(*opened, 119000u);
  EXPECT_LE(*opened, 121000u);
  EXPECT_EQ(gfx_last_fps(), 35);
}

TEST_F(GfxHint, FortyFramesASecondIsFastEnoughAndThirtyNineIsNot) {
  const struct {
    int fps;
    bool opens;
  } cases[] = {{40, false}, {60, false}, {39, true}, {10, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    start_over();
    first_frame = clock_ms;
    EXPECT_EQ(run(c.fps, 300).has_value(), c.opens);
    EXPECT_EQ(gfx_last_fps(), c.fps);
  }
}

TEST_F(GfxHint, AFrameGapAboveTwoSecondsRestartsTheWarmUp) {
  ASSERT_FALSE(run(35, 90).has_value());
  // At 90 s the warm-up is over and 30 s are measured. The next frame comes 2128 ms after the last
  // one, above the limit of 2000, so the full two minutes begin again.
  clock_ms += 2100;
  first_frame = clock_ms;
  const auto opened = run(35, 200);
  ASSERT_TRUE(opened.has_value());
  EXPECT_GE(*opened, 119000u) << "the first 90 s no longer count";

  // Two seconds between frames is no stall.
  start_over();
  first_frame = clock_ms;
  ASSERT_FALSE(run(35, 90).has_value());
  // 1000 / 35 is 28, the step run() adds for its first frame, so the gap comes to exactly 2000 ms,
  // which is still allowed.
  clock_ms += 2000 - 1000 / 35;
  const auto kept = run(35, 60);
  ASSERT_TRUE(kept.has_value());
  EXPECT_LE(*kept, 123000u);
}

TEST_F(GfxHint, ALossOfFocusDiscardsTheMinuteBeingMeasured) {
  // Focus goes at 100 s, 40 s into the measured minute, and returns at 130 s. One new minute ends
  // at 190 s; a repeated warm-up would push that to 250 s.
  ASSERT_FALSE(run(35, 100).has_value());
  focused = false;
  ASSERT_FALSE(run(35, 30).has_value());
  focused = true;
  const auto opened = run(35, 100);
  ASSERT_TRUE(opened.has_value());
  EXPECT_GE(*opened, 189000u) << "a fresh minute starts once the focus is back";
  EXPECT_LE(*opened, 191000u);
}

TEST_F(GfxHint, TheLowestPresetNeverMeasuresAndAnAnsweredHintNeverReturns) {
  set_graphics({0, 0, false, false});
  EXPECT_FALSE(run(10, 300).has_value());
  // Still 0, whereas a fast minute does record its rate: nothing was measured at all.
  EXPECT_EQ(gfx_last_fps(), 0);
  set_graphics(kHigh);
  ConfigManager::get().display.gfxHintDone = true;
  EXPECT_FALSE(run(10, 300).has_value());
  EXPECT_EQ(gfx_last_fps(), 0);
}

TEST_F(GfxHint, TheOfferIsOneStepDownAndCustomSettingsGetTheBestPresetWithinThem) {
  // The first four rows are presets 3 to 0, each offered the next one down. A custom row gets the
  // highest preset that raises none of its settings: 1, 1, grass without weather cannot take
  // preset 2, so it gets 1. Resolution -1 lies below even preset 0, which gives -1.
  const struct {
    Graphics now;
    int offered;
  } cases[] = {
      {{1, 2, true, true}, 2},   {{1, 1, true, true}, 1},   {{1, 1, false, false}, 0},
      {{0, 0, false, false}, -1}, {{1, 2, false, false}, 1}, {{1, 1, true, false}, 1},
      {{0, 2, true, true}, 0},   {{1, 2, true, false}, 1},  {{-1, 2, true, true}, -1},
  };
  for (const auto& c : cases) {
    set_graphics(c.now);
    EXPECT_EQ(gfx_offered_preset(), c.offered)
        << c.now.resolution << " " << c.now.shadows << " " << c.now.grass << " " << c.now.weather;
  }
  set_graphics({-1, 2, true, true});
  EXPECT_FALSE(run(10, 300).has_value()) << "no preset lies within these settings";
}

TEST_F(GfxHint, TheSlowMinuteIsLoggedAtLevelLog) {
  qm::test::LogCapture log;
  // With this level switched off the line would be missing for a reason that has nothing to do
  // with the watchdog.
  ASSERT_TRUE(qm::logger::is_enabled(qm::logger::log));
  ASSERT_TRUE(run(35, 200).has_value());
  EXPECT_EQ(log.count_in("client.log", "[LOG] [gfx] PC lenta: 35 FPS en 1 minuto (preset 2): se ofrece bajar a 1"), 1u);
}

TEST_F(GfxHint, YesLowersTheGraphicsPostsTheLineAndEndsTheOffer) {
  ASSERT_TRUE(run(35, 200).has_value());
  hover(0, 0);
  EXPECT_NE(texts.last("Your PC is running slow (35 FPS)."), nullptr);
  EXPECT_NE(texts.last("Lower the graphics to Medium?"), nullptr);
  answer(DialogBox_GfxHint::kYesX);
  EXPECT_EQ(ConfigManager::get().get_graphics_preset(), 1);
  EXPECT_TRUE(ConfigManager::get().display.gfxHintDone);
  EXPECT_EQ(event_lines(), std::vector<std::string>{gfx_hint_text::kLowered.english});
  EXPECT_FALSE(hint_open());
}

TEST_F(GfxHint, NoEndsTheOfferAndLeavesTheGraphics) {
  ASSERT_TRUE(run(35, 200).has_value());
  answer(DialogBox_GfxHint::kNoX);
  EXPECT_EQ(ConfigManager::get().get_graphics_preset(), 2);
  EXPECT_TRUE(ConfigManager::get().display.gfxHintDone);
  EXPECT_FALSE(hint_open());
  // Ten FPS for five minutes would open the hint if the offer were still open.
  EXPECT_FALSE(run(10, 300).has_value());
}

TEST_F(GfxHint, ClosingWithoutAnAnswerEndsTheOfferToo) {
  const struct {
    const char* how;
    bool right_click;
  } cases[] = {{"right click", true}, {"close button", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    start_over();
    first_frame = clock_ms;
    ASSERT_TRUE(run(35, 200).has_value());
    hover(0, 0);
    now += 1000;
    if (c.right_click) {
      right_press_and_release(hint().x + 170, hint().y + 70);
    } else {
      // The rectangle is relative to the window, so the window's position is added to reach the
      // middle of the button.
      const auto close = window_close_button_rect(DialogBox_GfxHint::kWidth, 29);
      tap(hint().x + close.x + close.width / 2, hint().y + close.y + close.height / 2);
    }
    EXPECT_FALSE(hint_open());
    EXPECT_TRUE(ConfigManager::get().display.gfxHintDone);
    EXPECT_EQ(ConfigManager::get().get_graphics_preset(), 2) << "the graphics stay";
    EXPECT_FALSE(run(10, 300).has_value()) << "the next slow minute brings no hint";
  }
}

TEST_F(GfxHint, SpanishShowsSiAndTheSpanishPresetName) {
  ConfigManager::get().display.language = 1;
  ASSERT_TRUE(run(35, 200).has_value());
  hover(0, 0);
  EXPECT_NE(texts.last("SI"), nullptr);
  // The literal is split because a hex escape takes in every hex digit that follows: joined up,
  // the B and a of "Bajar" would become part of \xBF.
  EXPECT_NE(texts.last("\xC2\xBF" "Bajar los graficos a Medio?"), nullptr);
}

}  // namespace
