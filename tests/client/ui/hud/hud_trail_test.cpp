// The gauges' loss trail under a made-up clock: eases down after a loss,
// never jumps more than half a second per step, and vanishes on a gain.
#include <gtest/gtest.h>

#include <cmath>

#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/ui/hud/hud_trail.h"

namespace {

using qm::hud::HudTrail;

TEST(HudTrail, FirstValueIsShownAsIs) {
  HudTrail trail;
  trail.update(70, 5'000);
  EXPECT_FLOAT_EQ(trail.shown, 70.0f);
  EXPECT_FLOAT_EQ(trail.value, 70.0f);
  EXPECT_EQ(trail.last_ms, 5'000u);
  EXPECT_TRUE(trail.primed);
}

TEST(HudTrail, LossShrinksAsExponentialWithCappedStep) {
  HudTrail trail;
  trail.update(100, 1'000);
  trail.update(40, 1'000);  // same instant: the whole loss is still trailing
  EXPECT_FLOAT_EQ(trail.shown, 100.0f);
  EXPECT_LT(40, trail.shown_rounded());

  float expected = 100.0f;
  struct Step {
    std::uint32_t now;
    double dt;
  };
  // 100 ms, 250 ms, then a 5-second stall that counts as half a second.
  for (const Step step : {Step{1'100, 0.1}, Step{1'350, 0.25}, Step{6'350, 0.5}}) {
    trail.update(40, step.now);
    expected = static_cast<float>(expected + (1.0 - std::exp(-4.0 * step.dt)) * (40.0 - expected));
    EXPECT_NEAR(trail.shown, expected, 1e-3) << step.now;
    EXPECT_GE(trail.shown, 40.0f);
  }
  // About a second of frames brings it down to the value.
  std::uint32_t now = 6'350;
  for (int frame = 0; frame < 60; ++frame) trail.update(40, now += 16);
  EXPECT_EQ(trail.shown_rounded(), 40);
}

TEST(HudTrail, GainClearsTheTrailAtOnce) {
  HudTrail trail;
  trail.update(100, 0);
  trail.update(40, 0);
  trail.update(40, 100);
  ASSERT_GT(trail.shown, 40.0f);
  trail.update(100, 116);
  EXPECT_FLOAT_EQ(trail.shown, 100.0f);
  EXPECT_EQ(trail.shown_rounded(), 100);
}

TEST(HudTrail, ClockGoingBackwardsCountsAsAStall) {
  // The unsigned difference wraps to a huge dt, which the cap keeps to 0.5 s.
  HudTrail trail;
  trail.update(100, 10'000);
  trail.update(40, 9'000);
  EXPECT_NEAR(trail.shown, 100.0f + (1.0f - std::exp(-2.0f)) * -60.0f, 1e-3);
}

TEST(ClassicGauge, HpAboveMaximumShowsRawNumberOnAFullGauge) {
  struct Case {
    int value, max, width;
    bool raw;
    int fill, empty;
    const char* text;
  };
  const Case cases[] = {
      {150, 100, 101, true, 101, 0, "150"},   // HP over its maximum
      {150, 100, 101, false, 101, 0, "100"},  // MP capped
      {400, 300, 167, false, 167, 0, "300"},  // SP capped
      {50, 100, 101, true, 50, 51, "50"},
      {0, 100, 101, true, 0, 101, "0"},
      {10, 0, 101, true, 101, 0, "10"},  // a maximum below 1 counts as 1
      {-5, 100, 101, true, 0, 101, "-5"},  // never a negative fill
  };
  for (const auto& c : cases) {
    const auto gauge = qm::hud::classic_gauge(c.value, c.max, c.width, c.raw);
    EXPECT_EQ(gauge.fill, c.fill) << c.value << "/" << c.max;
    EXPECT_EQ(gauge.empty, c.empty) << c.value << "/" << c.max;
    EXPECT_EQ(gauge.text, c.text) << c.value << "/" << c.max;
  }
}

}  // namespace
