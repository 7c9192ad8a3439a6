// The toggle fade and the skin's clock.
#include "client/ui/skin/skin_state.h"

#include <gtest/gtest.h>

namespace {

// Tests the on/off fade, which is remembered per position, and the clock it reads. The fade tests
// replace the clock with a variable and clear the remembered positions around each test, while the
// clock test goes back to the built-in source.
float g_now = 0.0f;
float fake_now() { return g_now; }

class ToggleFade : public ::testing::Test {
 protected:
  void SetUp() override {
    g_now = 50.0f;
    set_ui_time_source(&fake_now);
    reset_ui_toggle_fades();
  }
  void TearDown() override {
    reset_ui_toggle_fades();
    set_ui_time_source(nullptr);
  }
};

TEST_F(ToggleFade, FirstSightShowsTheStateAndAFlipFadesOverATenthOfASecond) {
  EXPECT_FLOAT_EQ(ui_toggle_fade(1, 1, true), 1.0f);
  EXPECT_FLOAT_EQ(ui_toggle_fade(2, 1, false), 0.0f);
  const struct {
    float t;
    bool on;
    float fade;
  } steps[] = {{60.0f, true, 1.0f},  {61.0f, false, 1.0f}, {61.025f, false, 0.75f},
               {61.05f, false, 0.5f}, {61.1f, false, 0.0f}, {62.0f, false, 0.0f},
               {63.0f, true, 0.0f},  {63.05f, true, 0.5f},  {63.2f, true, 1.0f}};
  // The steps share one fade, so their order matters. The flip seen at 61.0 still returns 1, and
  // 0.025 seconds later it is 1 - 0.025 / 0.1 = 0.75.
  for (const auto& s : steps) {
    SCOPED_TRACE(s.t);
    g_now = s.t;
    EXPECT_NEAR(ui_toggle_fade(1, 1, s.on), s.fade, 1e-3);
  }
  EXPECT_FLOAT_EQ(ui_toggle_fade(2, 1, false), 0.0f);
}

TEST_F(ToggleFade, PositionsAreForgottenPastFiveHundredTwelve) {
  ui_toggle_fade(0, 0, true);
  g_now = 51.0f;
  ui_toggle_fade(0, 0, false);  // fading out from here
  for (int i = 1; i <= 512; ++i) ui_toggle_fade(i, 1000, false);
  // 513 entries: the next call empties the map, so (0, 0) is new again.
  EXPECT_FLOAT_EQ(ui_toggle_fade(0, 0, false), 0.0f);
}

TEST(SkinClock, StartsNearZeroAndNeverRunsBackwards) {
  set_ui_time_source(nullptr);
  const float a = ui_time_seconds();
  const float b = ui_time_seconds();
  // Two quick readings may be equal, so only a step back fails.
  EXPECT_GE(a, 0.0f);
  EXPECT_GE(b, a);
}

}  // namespace
