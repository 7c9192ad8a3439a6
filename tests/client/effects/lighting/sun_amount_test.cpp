// The daylight amount on a fake clock, and the sun pass's derived tints.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/lighting/sun_pass.h"
#include "client/effects/lighting/sun_pass_uniforms.h"
#include "client/effects/weather/weather_fx.h"

namespace {

// Checks how sun_amount() follows the weather on a clock the test moves by hand, and how
// luma_normalised() scales a colour. The fixture feeds `now` to the shared time source; a test
// sets the weather, moves `now` and reads the amount. The weather and the process statics outlive
// a single test, so set-up and tear-down both put them back.
class SunAmount : public ::testing::Test {
 protected:
  void SetUp() override {
    qm::shared::reset_process_statics();
    qm::shared::set_time_ms_source([this] { return now; });
    WeatherFx::instance().set_weather(false, 0);
  }
  void TearDown() override {
    // The source's lambda holds this fixture's pointer, so it is taken out before the fixture
    // goes.
    qm::shared::set_time_ms_source({});
    WeatherFx::instance().set_weather(false, 0);
    qm::shared::reset_process_statics();
  }
  std::int64_t now = 0;
};

TEST_F(SunAmount, FirstCallTakesTheTargetAtOnce) {
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
  qm::shared::reset_process_statics();
  WeatherFx::instance().set_weather(true, 5);
  EXPECT_FLOAT_EQ(sun_amount(), 0.0f);
}

TEST_F(SunAmount, RainGlidesTheDaylightDownOverEightSecondsAndBack) {
  // The clock's first reading is 0; that frame still counts as a stamp.
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
  WeatherFx::instance().set_weather(true, 1);
  const struct {
    std::int64_t at;
    float amount;
  } steps[] = {{2000, 0.75f}, {4000, 0.5f}, {6000, 0.25f}, {8000, 0.0f}, {9000, 0.0f}};
  for (const auto& step : steps) {
    now = step.at;
    EXPECT_NEAR(sun_amount(), step.amount, 1e-5f) << step.at;
  }
  WeatherFx::instance().set_weather(false, 0);
  now = 13000;
  // 4000 ms after the reading at 9000 the amount has climbed 4000 / 8000 = 0.5 from 0. The next
  // 7000 ms would bring it to 1.375, so it is held at 1.
  EXPECT_NEAR(sun_amount(), 0.5f, 1e-5f);
  now = 20000;
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
}

TEST_F(SunAmount, EveryWeatherKindDarkensAndOnlyThose) {
  for (int kind = 0; kind <= 9; ++kind) {
    // The clock stands still here, so without the reset the amount would keep the previous kind's
    // value.
    qm::shared::reset_process_statics();
    WeatherFx::instance().set_weather(kind != 0, kind);
    const float want = (kind >= 1 && kind <= 7) ? 0.0f : 1.0f;
    EXPECT_FLOAT_EQ(sun_amount(), want) << kind;
  }
}

TEST_F(SunAmount, LongGapJumpsStraightToTheTarget) {
  now = 1000;
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
  WeatherFx::instance().set_weather(true, 3);
  now = 17000;
  EXPECT_FLOAT_EQ(sun_amount(), 0.0f);
}

TEST_F(SunAmount, ClockRunningBackwardsMovesNothing) {
  now = 5000;
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
  WeatherFx::instance().set_weather(true, 2);
  now = 1000;
  EXPECT_FLOAT_EQ(sun_amount(), 1.0f);
  now = 3000;
  // The backward reading at 1000 became the new stamp: 2000 ms counted from it give 1 − 2000 /
  // 8000 = 0.75.
  EXPECT_NEAR(sun_amount(), 0.75f, 1e-5f);
}

TEST(SunTints, NormalisedToUnitBrightness) {
  const auto hue = luma_normalised(255, 236, 205);
  // The luma of the colour in 0..1 is 0.299 × 1 + 0.587 × 0.9255 + 0.114 × 0.8039 = 0.9339, and 1
  // / 0.9339 = 1.0708.
  EXPECT_NEAR(hue[0], 1.0708f, 1e-3f);
  EXPECT_NEAR(hue[1], 0.9910f, 1e-3f);
  EXPECT_NEAR(hue[2], 0.8608f, 1e-3f);
  const auto shade = luma_normalised(150, 170, 210, 0.72f);
  // The fourth argument is the brightness to reach: 0.5882 / 0.6611 × 0.72 = 0.6406.
  EXPECT_NEAR(shade[0], 0.6406f, 1e-3f);
  EXPECT_NEAR(shade[1], 0.7261f, 1e-3f);
  EXPECT_NEAR(shade[2], 0.8969f, 1e-3f);
  // Black would divide by zero; its luma is held at 0.001.
  const auto black = luma_normalised(0, 0, 0);
  EXPECT_FLOAT_EQ(black[0], 0.0f);
}

}  // namespace
