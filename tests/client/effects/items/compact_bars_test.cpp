// The super-compact arcs' damage trail: it holds after a hit, then drains at
// one full bar a second, and snaps up on healing.
#include <gtest/gtest.h>

#include "client/effects/items/compact_bars.h"

namespace {

using compact_bars::step_trail;
using compact_bars::Trail;

TEST(CompactBarsTrail, LosingFortyPercentHoldsAQuarterSecondThenDrainsOneBarASecond) {
  Trail t;
  std::uint32_t now = 10000;
  EXPECT_FLOAT_EQ(step_trail(t, 1.0f, now), 1.0f) << "the first frame takes the value";
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, now += 16), 1.0f);
  const std::uint32_t hit = now;
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 100), 1.0f);
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 249), 1.0f);
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 250), 1.0f - 0.001f, 1e-4f) << "1 ms since the last frame";
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 450), 1.0f - 0.201f, 1e-4f);
  EXPECT_NEAR(step_trail(t, 0.6f, hit + 650), 0.6f, 1e-4f) << "caught up after 400 ms";
  EXPECT_FLOAT_EQ(step_trail(t, 0.6f, hit + 900), 0.6f) << "never below the value";
  EXPECT_FLOAT_EQ(step_trail(t, 0.9f, hit + 916), 0.9f) << "healing snaps it";
}

}  // namespace
