// The announced storm front: how it is set, glides, times out and ends, the
// view factor the overlay steps, and the sandstorm banner's start.
#include "client/effects/weather/light_focus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "client/effects/weather/sandstorm_overlay.h"
#include "client/render/screen_layout.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/net_log_capture.h"

namespace {

// With the default 800 x 600 screen and the view at (0, 0), the view's centre tile.
constexpr float kViewTileX = 0.5f + 12.0f;
// The 0.5 is (0 + 16) / 32, half a 32 pixel tile; the 9 is the number of whole tiles in 300
// pixels, half the screen's height.
constexpr float kViewTileY = 0.5f + 9.0f;

// Gives each test fresh statics and the default screen layout. The layout matters because the
// view's centre tile, and with it every expected view factor, depends on the screen size.
class LightFocusTest : public ::testing::Test {
 protected:
  // Members are built before this body runs, so the layout is reset after `fresh` has done its
  // work.
  LightFocusTest() { qm::shared::render::get_screen_layout() = qm::shared::render::ScreenLayout{}; }

  static bool transition(std::uint32_t now, std::uint32_t& elapsed, bool& approaching) {
    return get_light_transition(now, elapsed, approaching);
  }

  qm::test::FreshStatics fresh;
};

// The expected factor is (radius - distance) / fall, held between 0 and 1. For radius 18 and fall
// 12, distance 15 gives 3 / 12 = 0.25, while distance 6 gives exactly 1 and anything nearer stays
// there.
TEST_F(LightFocusTest, ViewFactorFallsLinearlyFromInsideTheRadius) {
  const struct {
    float distance;
    int radius;
    int fall;
    float factor;
  } cases[] = {{0, 18, 12, 1.0f},  {6, 18, 12, 1.0f},   {12, 18, 12, 0.5f}, {15, 18, 12, 0.25f},
               {18, 18, 12, 0.0f}, {30, 18, 12, 0.0f},  {17, 18, 1, 1.0f},  {17.5f, 18, 1, 0.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.distance) + " / " + std::to_string(c.fall));
    reset_sandstorm_overlay();
    // Without a reset the next front would glide from the last case's centre instead of jumping to
    // its own, and the distance would be wrong.
    reset_light_focus_state();
    set_light_focus(1, kViewTileX + c.distance, kViewTileY, c.radius, c.fall, 1000);
    step_sandstorm(false, 0, 0, 1000);
    EXPECT_NEAR(light_focus().view_factor, c.factor, 1e-5f);
  }
}

TEST_F(LightFocusTest, ViewCentreTileFollowsTheViewOrigin) {
  // (320 + 16) / 32 + 12 = 22.5 and (-64 + 16) / 32 + 9 = 7.5.
  set_light_focus(1, 22.5f + 12.0f, 7.5f, 18, 12, 1000);
  step_sandstorm(false, 320, -64, 1000);
  EXPECT_NEAR(light_focus().view_factor, 0.5f, 1e-5f);
  // A factor of exactly one half does not yet count as inside.
  EXPECT_FALSE(is_in_light_focus());
  // One tile nearer would give 7 / 12 on arrival, but this set only moves the target. In 10 ms the
  // centre covers a small part of the way, so the checks below ask only for more than a half.
  set_light_focus(1, 22.5f + 11.0f, 7.5f, 18, 12, 1010);
  step_sandstorm(false, 320, -64, 1010);
  EXPECT_GT(light_focus().view_factor, 0.5f);
  EXPECT_TRUE(is_in_light_focus());
}

TEST_F(LightFocusTest, FirstSetJumpsLaterSetsGlide) {
  set_light_focus(1, 30.0f, 40.0f, 18, 12, 1000);
  float x = 0, y = 0, radius = 0, fall = 0;
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_FLOAT_EQ(x, 30.0f);
  EXPECT_FLOAT_EQ(y, 40.0f);
  EXPECT_FLOAT_EQ(radius, 18.0f);
  EXPECT_FLOAT_EQ(fall, 12.0f);

  // Fixes the frame time that the step at 1100 measures from. The set at 1050 in between does not
  // shorten that interval.
  step_sandstorm(false, 0, 0, 1000);
  set_light_focus(1, 40.0f, 20.0f, 20, 6, 1050);
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_FLOAT_EQ(x, 30.0f);  // not before the next frame
  // Radius and fall take their new values at once; only the centre glides.
  EXPECT_FLOAT_EQ(radius, 20.0f);
  EXPECT_FLOAT_EQ(fall, 6.0f);

  step_sandstorm(false, 0, 0, 1100);  // 0.1 s: 12 % of the way
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  // 30 + 0.12 * 10 = 31.2, and for y 40 - 0.12 * 20 = 37.6.
  EXPECT_NEAR(x, 31.2f, 1e-4f);
  EXPECT_NEAR(y, 37.6f, 1e-4f);

  // Frames of at most 0.1 s each never overshoot the target.
  for (std::uint32_t now = 1200; now <= 60000; now += 100) {
    // The front is set again each frame because it would otherwise time out nine seconds into this
    // loop, which lasts almost a minute.
    set_light_focus(1, 40.0f, 20.0f, 20, 6, now);
    step_sandstorm(false, 0, 0, now);
  }
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_NEAR(x, 40.0f, 1e-3f);
  EXPECT_NEAR(y, 20.0f, 1e-3f);
}

TEST_F(LightFocusTest, UnrefreshedFocusEndsAfterNineSecondsWithoutBanner) {
  set_light_focus(1, kViewTileX, kViewTileY, 18, 12, 1000);
  std::uint32_t elapsed = 0;
  bool approaching = true;
  EXPECT_FALSE(transition(1000, elapsed, approaching));  // mode 1 starts no banner
  // Exactly 9000 ms after the set the front still holds; one millisecond more ends it, in the step
  // that notices.
  step_sandstorm(false, 0, 0, 10000);
  EXPECT_TRUE(is_in_light_focus());
  step_sandstorm(false, 0, 0, 10001);
  float x = 0, y = 0, radius = 0, fall = 0;
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  EXPECT_FALSE(is_in_light_focus());
  EXPECT_FLOAT_EQ(light_focus().view_factor, 0.0f);
  // Timing out is silent, unlike an end by mode 0, which starts the calming banner.
  EXPECT_FALSE(transition(10001, elapsed, approaching));
}

TEST_F(LightFocusTest, ModeTwoStartsTheApproachingBanner) {
  set_light_focus(2, 5.0f, 5.0f, 18, 12, 20000);
  std::uint32_t elapsed = 0;
  bool approaching = false;
  // The banner covers 8000 ms with the end excluded: 7999 is the last elapsed value reported.
  ASSERT_TRUE(transition(20000 + 7999, elapsed, approaching));
  EXPECT_TRUE(approaching);
  EXPECT_EQ(elapsed, 7999u);
  EXPECT_FALSE(transition(20000 + 8000, elapsed, approaching));
  // Any other non-zero mode acts as 1: on, banner untouched.
  set_light_focus(7, 5.0f, 5.0f, 18, 12, 30000);
  // The first banner ran out at 28000, so one started by this set would show here with 0 elapsed.
  EXPECT_FALSE(transition(30000, elapsed, approaching));
  float x = 0, y = 0, radius = 0, fall = 0;
  EXPECT_TRUE(get_light_focus(x, y, radius, fall));
}

TEST_F(LightFocusTest, ModeZeroEndsTheFocusWithTheCalmingBanner) {
  std::uint32_t elapsed = 0;
  bool approaching = true;
  set_light_focus(0, 0, 0, 0, 0, 4000);  // already off: nothing happens
  EXPECT_FALSE(transition(4000, elapsed, approaching));

  set_light_focus(1, kViewTileX, kViewTileY, 18, 12, 5000);
  // Mode 0 takes a zero radius and fall, values that are refused when a front is being set.
  set_light_focus(0, 0, 0, 0, 0, 6000);
  float x = 0, y = 0, radius = 0, fall = 0;
  EXPECT_FALSE(get_light_focus(x, y, radius, fall));
  ASSERT_TRUE(transition(6000, elapsed, approaching));
  // The flag went in as true, so the call itself must have written false.
  EXPECT_FALSE(approaching);
  EXPECT_EQ(elapsed, 0u);
  ASSERT_TRUE(transition(13999, elapsed, approaching));
  EXPECT_EQ(elapsed, 7999u);
  EXPECT_FALSE(transition(14000, elapsed, approaching));
}

TEST_F(LightFocusTest, ClearLeavesTheBannerAlone) {
  set_light_focus(2, kViewTileX, kViewTileY, 18, 12, 5000);
  step_sandstorm(false, 0, 0, 5000);
  EXPECT_TRUE(is_in_light_focus());
  clear_light_focus();
  EXPECT_FALSE(is_in_light_focus());
  // The factor drops to 0 at once, without waiting for another step.
  EXPECT_FLOAT_EQ(light_focus().view_factor, 0.0f);
  std::uint32_t elapsed = 0;
  bool approaching = false;
  EXPECT_TRUE(transition(5100, elapsed, approaching));
  EXPECT_TRUE(approaching);
}

TEST_F(LightFocusTest, TransitionReportsOnlyFromItsStartForEightSeconds) {
  std::uint32_t elapsed = 123;
  bool approaching = false;
  EXPECT_FALSE(transition(5000, elapsed, approaching));  // never started
  set_light_transition(false, 0);  // a start of 0 is kept as 1
  ASSERT_TRUE(transition(1, elapsed, approaching));
  EXPECT_EQ(elapsed, 0u);
  // With the start kept as 1, time 0 lies before it and nothing is reported.
  EXPECT_FALSE(transition(0, elapsed, approaching));

  set_light_transition(true, 70000);
  // Values the call would not produce here, so that the checks below can show a failed query
  // writes neither of them.
  elapsed = 123;
  approaching = false;
  EXPECT_FALSE(transition(69999, elapsed, approaching));  // before the start
  EXPECT_EQ(elapsed, 123u);  // the outs stay as they were
  EXPECT_FALSE(approaching);
  EXPECT_TRUE(transition(70000 + 7999, elapsed, approaching));
  EXPECT_FALSE(transition(70000 + 8000, elapsed, approaching));
}

TEST_F(LightFocusTest, RefusesBadFrontsWithALogLine) {
  // Has to exist before the first refused call, since the counts below cover the whole loop.
  qm::test::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float x;
    float y;
    int radius;
    int fall;
  } cases[] = {{nan, 5, 18, 12}, {5, nan, 18, 12}, {inf, 5, 18, 12}, {5, -inf, 18, 12},
               {5, 5, 0, 12},    {5, 5, -3, 12},   {5, 5, 18, 0},    {5, 5, 18, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.radius) + " " + std::to_string(c.fall));
    // Mode 2 would also start a banner, so each case can check that a refusal leaves both the
    // front and the banner off.
    set_light_focus(2, c.x, c.y, c.radius, c.fall, 1000);
    float x = 0, y = 0, radius = 0, fall = 0;
    EXPECT_FALSE(get_light_focus(x, y, radius, fall));
    std::uint32_t elapsed = 0;
    bool approaching = false;
    EXPECT_FALSE(get_light_transition(1000, elapsed, approaching));
  }
  // One warning for each case. These counts are taken before the refused update further down,
  // which is not among the cases.
  EXPECT_EQ(log.count("[WARN]"), std::size(cases));
  EXPECT_EQ(log.count("Storm front refused"), std::size(cases));

  // A refused update leaves a running front as it was.
  set_light_focus(1, 3.0f, 4.0f, 18, 12, 2000);
  set_light_focus(1, nan, 4.0f, 18, 12, 2100);
  float x = 0, y = 0, radius = 0, fall = 0;
  ASSERT_TRUE(get_light_focus(x, y, radius, fall));
  EXPECT_FLOAT_EQ(x, 3.0f);
  // Still the time of the accepted set, not that of the refused one.
  EXPECT_EQ(light_focus().start, 2000u);
}

// The inputs sit where plain arithmetic breaks down: squaring a distance near 3e38 overflows a
// float to infinity, and adding half a tile to a view origin at the int maximum would overflow an
// int.
TEST_F(LightFocusTest, HugeFrontsStayBounded) {
  const struct {
    float x;
    float y;
    int radius;
    int fall;
  } cases[] = {{1e30f, -1e30f, 18, 12},
               {3.0e38f, 3.0e38f, std::numeric_limits<int>::max(), 1},
               {kViewTileX, kViewTileY, std::numeric_limits<int>::max(),
                std::numeric_limits<int>::max()}};
  for (const auto& c : cases) {
    reset_sandstorm_overlay();
    // Each case has to start with no front, so that its centre is taken over at once and the
    // extreme distance applies from the first frame.
    reset_light_focus_state();
    set_light_focus(1, c.x, c.y, c.radius, c.fall, 1000);
    for (std::uint32_t now = 1000; now <= 2000; now += 100) {
      draw_sandstorm_overlay(nullptr, false, false, std::numeric_limits<int>::max(),
                             std::numeric_limits<int>::min(), now);
      const float factor = light_focus().view_factor;
      // Comparisons with NaN are false, so a NaN factor fails here as well as one out of range.
      EXPECT_TRUE(factor >= 0.0f && factor <= 1.0f) << factor;
      EXPECT_TRUE(std::isfinite(sandstorm_overlay().intensity));
    }
  }
}

}  // namespace
