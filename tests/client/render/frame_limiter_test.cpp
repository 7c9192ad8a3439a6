// The frame limiter's cadence, catch-up rule and frame statistics, driven by a
// fake clock.
#include "client/render/frame_limiter.h"

#include <gtest/gtest.h>

namespace {

using namespace qm::shared::render;
using namespace std::chrono;

class FakeClock : public FrameClock {
 public:
  time_point t{};
  int sleeps = 0;
  int yields = 0;
  time_point last_wake{};

  time_point now() override { return t; }
  void sleep_until(time_point when) override {
    ++sleeps;
    last_wake = when;
    if (when > t) t = when;
  }
  void yield() override { ++yields; }
  void advance(nanoseconds d) { t += d; }
};

class FrameLimiterTest : public ::testing::Test {
 protected:
  FakeClock clock;
  FrameLimiter limiter{&clock};

  // Runs loop iterations until a frame is allowed; answers how many were skipped.
  int spin_until_frame() {
    int skipped = 0;
    while (!limiter.begin()) ++skipped;
    return skipped;
  }

  // At 60, a frame started 17 ms in that takes 40 ms: answers when it showed.
  FakeClock::time_point show_late_frame() {
    limiter.set_frame_limit(60);
    clock.advance(milliseconds(17));
    EXPECT_TRUE(limiter.begin());
    clock.advance(milliseconds(40));
    limiter.frame_shown(clock.t);
    return clock.t;
  }
};

TEST_F(FrameLimiterTest, PeriodIsWholeMicrosecondsOfTheLimit) {
  const struct {
    int limit;
    std::int64_t period;
  } cases[] = {{60, 16666000}, {144, 6944000}, {1, 1000000000}, {0, 0}, {-5, 0}};
  for (const auto& c : cases) {
    limiter.set_frame_limit(c.limit);
    EXPECT_EQ(limiter.frame_period_ns(), c.period) << c.limit;
  }
}

TEST_F(FrameLimiterTest, UnlimitedNeverSkipsAndYieldsOncePerFrame) {
  limiter.set_frame_limit(0);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.begin());
  EXPECT_EQ(clock.yields, 5);
  EXPECT_EQ(clock.sleeps, 0);
}

TEST_F(FrameLimiterTest, SkipsInOneMillisecondStepsUntilTheSlotComes) {
  limiter.set_frame_limit(60);
  EXPECT_FALSE(limiter.begin());
  EXPECT_TRUE(limiter.skipped());
  EXPECT_EQ(clock.last_wake - FakeClock::time_point{}, milliseconds(1));
  // 16.666 ms after the start: 17 one-millisecond sleeps in all.
  const int skipped = 1 + spin_until_frame();
  EXPECT_EQ(skipped, 17);
  EXPECT_FALSE(limiter.skipped());
}

TEST_F(FrameLimiterTest, FastFramesKeepAFixedCadence) {
  limiter.set_frame_limit(60);
  std::vector<nanoseconds> starts;
  for (int frame = 0; frame < 5; ++frame) {
    spin_until_frame();
    starts.push_back(clock.t.time_since_epoch());
    clock.advance(milliseconds(2));
    limiter.frame_shown(clock.t);
  }
  // Frame k starts at the first 1 ms step at or after deadline + k * period.
  for (std::size_t k = 1; k < starts.size(); ++k) {
    const auto due = nanoseconds(16666000) * static_cast<std::int64_t>(k + 1);
    EXPECT_GE(starts[k], due);
    EXPECT_LT(starts[k], due + milliseconds(1));
  }
}

TEST_F(FrameLimiterTest, ALateFrameRestartsTheCadenceFromItsOwnEnd) {
  const auto shown = show_late_frame();
  // One pass for input, without a sleep, then the next frame at once: a cap
  // of 60 must not turn 40 ms frames into 57 ms ones.
  const int sleeps = clock.sleeps;
  EXPECT_FALSE(limiter.begin());
  EXPECT_TRUE(limiter.skipped());
  EXPECT_TRUE(limiter.begin());
  EXPECT_EQ(clock.sleeps, sleeps);
  EXPECT_EQ(clock.t, shown);
  // A fast one after it keeps the cadence from the late frame's end.
  clock.advance(milliseconds(2));
  limiter.frame_shown(clock.t);
  EXPECT_EQ(limiter.deadline(), shown);
  EXPECT_FALSE(limiter.begin());
  clock.t = shown + nanoseconds(16666000);
  EXPECT_TRUE(limiter.begin());
}

TEST_F(FrameLimiterTest, SlowFramesFollowEachOtherWithoutWaiting) {
  limiter.set_frame_limit(60);
  spin_until_frame();
  const int sleeps = clock.sleeps;
  const auto first = clock.t;
  // Ten frames of 23 ms, each longer than the period, take 230 ms in all,
  // with one input pass after each.
  int input_passes = 0;
  for (int frame = 0; frame < 10; ++frame) {
    input_passes += spin_until_frame();
    clock.advance(milliseconds(23));
    limiter.frame_shown(clock.t);
  }
  EXPECT_EQ(clock.sleeps, sleeps);
  EXPECT_EQ(input_passes, 9);
  EXPECT_EQ(clock.t - first, milliseconds(230));
}

TEST_F(FrameLimiterTest, NoInputPassWhenTheLoopComesBackLate) {
  show_late_frame();
  // The caller was away longer than a period: input has been read since.
  clock.advance(milliseconds(100));
  EXPECT_TRUE(limiter.begin());
}

TEST_F(FrameLimiterTest, FramesWithinOnePeriodOfLateKeepTheOldCadence) {
  limiter.set_frame_limit(60);
  clock.advance(milliseconds(17));
  ASSERT_TRUE(limiter.begin());
  clock.advance(milliseconds(10));  // shown at 27 ms: less than a period past 16.666
  limiter.frame_shown(clock.t);
  EXPECT_EQ(limiter.deadline().time_since_epoch(), nanoseconds(16666000));
}

TEST_F(FrameLimiterTest, FpsStaysZeroUntilAWholeSecondThenCountsFrames) {
  limiter.set_frame_limit(0);
  for (int i = 0; i < 59; ++i) {
    clock.advance(nanoseconds(16666667));
    limiter.frame_shown(clock.t);
  }
  EXPECT_EQ(limiter.fps(), 0u);
  clock.advance(nanoseconds(16666667));
  limiter.frame_shown(clock.t);
  EXPECT_EQ(limiter.fps(), 60u);
  EXPECT_NEAR(limiter.frame_seconds(), 0.016666667, 1e-6);
}

}  // namespace
