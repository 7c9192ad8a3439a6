// An object's slide from its previous tile, advanced frame by frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "client/world/map/map_data.h"

namespace {

// Builds slides by hand and steps MotionOffset::advance to chosen times, checking how the offset
// runs from its start value down to zero. Progress is the elapsed time over the duration, and the
// offset is the start offset times what remains. Reaching the end clears active, after which
// further calls do nothing.
MotionOffset sliding(std::uint32_t start, std::uint32_t duration, float sx, float sy) {
  MotionOffset m;
  m.active = 1;
  m.direction = 3;
  m.start_ms = start;
  m.duration_ms = duration;
  m.start_x = m.offset_x = sx;
  m.start_y = m.offset_y = sy;
  return m;
}

TEST(MotionOffsetAdvance, InactiveRecordIsLeftAlone) {
  MotionOffset m = sliding(1000, 200, -32.0f, 0.0f);
  m.active = 0;
  m.offset_x = -5.0f;
  m.advance(1100);
  EXPECT_EQ(m.offset_x, -5.0f);
  EXPECT_EQ(m.progress, 0.0f);
}

// Here returning is cleared as well, unlike at the end of a timed slide, where it is kept.
TEST(MotionOffsetAdvance, ZeroDurationEndsAtOnce) {
  MotionOffset m = sliding(1000, 0, -32.0f, 32.0f);
  m.returning = 1;
  m.advance(1000);
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.returning, 0);
}

TEST(MotionOffsetAdvance, OffsetShrinksWithProgress) {
  struct Case {
    std::uint32_t now;
    float progress, x, y;
    std::uint8_t active;
  };
  // At 1050, 50 of 200 ms have passed: progress 0.25, and -32 * 0.75 = -24. At 900 an unsigned 900
  // - 1000 would be huge and end the slide, so it has to count as no time passed.
  const Case cases[] = {
      {1000, 0.0f, -32.0f, 16.0f, 1},  {1050, 0.25f, -24.0f, 12.0f, 1},
      {1100, 0.5f, -16.0f, 8.0f, 1},   {1199, 0.995f, -0.16f, 0.08f, 1},
      {1200, 1.0f, 0.0f, 0.0f, 0},     {5000, 1.0f, 0.0f, 0.0f, 0},
      {900, 0.0f, -32.0f, 16.0f, 1},  // a start in the future: full start offset
  };
  for (const Case& c : cases) {
    MotionOffset m = sliding(1000, 200, -32.0f, 16.0f);
    m.advance(c.now);
    EXPECT_NEAR(m.progress, c.progress, 1e-5f) << c.now;
    EXPECT_NEAR(m.offset_x, c.x, 1e-4f) << c.now;
    EXPECT_NEAR(m.offset_y, c.y, 1e-4f) << c.now;
    EXPECT_EQ(m.active, c.active) << c.now;
  }
}

TEST(MotionOffsetAdvance, EndOfSlideKeepsReturningAndOtherFields) {
  MotionOffset m = sliding(1000, 100, 10.0f, 0.0f);
  m.returning = 1;
  m.draw_flag = 4;
  m.advance(1100);
  EXPECT_EQ(m.active, 0);
  EXPECT_EQ(m.returning, 1);
  EXPECT_EQ(m.direction, 3);
  EXPECT_EQ(m.draw_flag, 4);
  EXPECT_EQ(m.start_x, 10.0f);
  // Once ended, further frames change nothing.
  m.advance(2000);
  EXPECT_EQ(m.progress, 1.0f);
  EXPECT_EQ(m.active, 0);
}

TEST(MotionOffsetAdvance, ClockWrapAroundCountsAsElapsed) {
  MotionOffset m = sliding(0xFFFFFFF0u, 100, 32.0f, 0.0f);
  // The sum wraps to 34, yet the difference from the start is still 50 of 100 ms, which halves 32
  // to 16.
  m.advance(0xFFFFFFF0u + 50u);
  EXPECT_NEAR(m.offset_x, 16.0f, 1e-4f);
}

}  // namespace
