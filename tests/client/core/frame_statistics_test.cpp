/*
 * Checks when a slow frame yields a log line, what that line says, and how phase and section times
 * are summed and cleared. FrameStatistics is fed frame lengths together with a time stamp chosen
 * by the test, so nothing waits for real time. The phase timer and the frame sections keep their
 * state outside any object, so their tests first bring it to a known start, and the timer tests
 * also install a clock of their own and take it out at the end.
 */
#include "client/core/frame_statistics.h"

#include <gtest/gtest.h>

#include <regex>

#include "client/core/frame_phase_timer.h"
#include "client/core/frame_sections.h"

namespace {

FrameBreakdown frame_of(double ms) {
  FrameBreakdown f;
  f.total_ms = ms;
  return f;
}

const std::array<double, 12> kNoPhases{};

TEST(HitchRule, NeedsTwentyFiveMillisecondsAndTwoAndAHalfTimesTheAverage) {
  const struct {
    double average;
    double frame;
    bool hitch;
  } cases[] = {
      {16.0, 40.0, true}, {16.0, 24.9, false}, {0.0, 24.9, false}, {0.0, 25.0, true},
      {12.0, 29.0, false}, {12.0, 30.0, true}, {30.0, 74.0, false},
  };
  // Both limits must be met and both are inclusive: with an average of 16 a frame needs 2.5 * 16 =
  // 40 ms, while with no average yet the 25 ms floor decides alone. The first frame of a fresh
  // object becomes the average unweighted, which is how a row sets it.
  for (const auto& c : cases) {
    FrameStatistics stats;
    if (c.average > 0.0) stats.end_frame(frame_of(c.average), 10000, "", kNoPhases);
    ASSERT_DOUBLE_EQ(stats.average_ms(), c.average);
    const auto line = stats.end_frame(frame_of(c.frame), 100000, "", kNoPhases);
    EXPECT_EQ(line.has_value(), c.hitch) << c.average << " " << c.frame;
  }
}

TEST(HitchRule, LinesAreRateLimitedAndCountTheOmitted) {
  FrameStatistics stats;
  for (int i = 0; i < 10; ++i) stats.end_frame(frame_of(16.0), 1000, "", kNoPhases);
  EXPECT_TRUE(stats.end_frame(frame_of(40.0), 5000, "aresden", kNoPhases));
  // 60 ms is a hitch but comes 1500 after the line at 5000, so it is only counted. At 7000, a gap
  // of 2000, a line is allowed again and takes the count with it.
  EXPECT_FALSE(stats.end_frame(frame_of(60.0), 6500, "aresden", kNoPhases));
  EXPECT_EQ(stats.hitches_not_logged(), 1u);
  const auto line = stats.end_frame(frame_of(90.0), 7000, "aresden", kNoPhases);
  ASSERT_TRUE(line);
  EXPECT_NE(line->find("(omitidos=1)"), std::string::npos) << *line;
  EXPECT_EQ(stats.hitches_not_logged(), 0u);
}

TEST(HitchRule, MovingAverageKeepsNinetyEightPercent) {
  FrameStatistics stats;
  stats.end_frame(frame_of(10.0), 0, "", kNoPhases);
  stats.end_frame(frame_of(20.0), 0, "", kNoPhases);
  EXPECT_DOUBLE_EQ(stats.average_ms(), 10.0 * 0.98 + 20.0 * 0.02);
}

TEST(HitchLine, ExactText) {
  FrameBreakdown f;
  f.total_ms = 48.25;
  f.before_update_ms = 1.5;
  f.update_ms = 20.0;
  f.timer_ms = 2.0;
  f.net_ms = 3.0;
  f.presence_ms = 0.25;
  f.render_ms = 25.0;
  std::array<double, 12> phases{};
  phases[0] = 14.96;
  phases[4] = 0.99;
  phases[10] = 6.0;
  // The logica figure is what remains of the update, 20 - 2 - 3 = 15. Of the stages, 14.96 prints
  // as 15.0 and 0.99 is left out as too small.
  EXPECT_EQ(format_hitch_line(f, "middleland", 3, phases),
            "[HITCH] total=48.2ms previo=1.5ms update=20.0ms (timer=2.0 red=3.0 logica=15.0) "
            "discord=0.2ms render=25.0ms mapa=middleland (omitidos=3) etapas: update=15.0 Flip=6.0");
  EXPECT_EQ(format_hitch_stages(kNoPhases), " -");
}

TEST(PhaseTimer, DeltaIsCappedAndPhasesAddUp) {
  std::int64_t now = 0;
  // The lambda refers to a local variable, so the clock must be removed before the test returns or
  // later timer calls would read a dead object.
  set_frame_timer_clock([&now] { return now; });
  frame_timing_reset();
  set_frame_timing_enabled(true);

  now = 250'000'000;  // a quarter second later: capped at 0.1
  frame_timing_begin_frame();
  EXPECT_DOUBLE_EQ(get_frame_delta(), 0.1);
  set_frame_captured(true);
  for (int i = 0; i < 2; ++i) {  // measured twice: the times add up
    frame_phase_begin(4);
    now += 3'000'000;
    frame_phase_end(4);
  }
  EXPECT_DOUBLE_EQ(get_phase_frame_ms(4), 6.0);
  frame_timing_end_frame();
  EXPECT_DOUBLE_EQ(get_phase_frame_ms(kFramePhaseTotal), 6.0);

  const FrameTimingTotals totals = take_frame_timing_totals();
  EXPECT_EQ(totals.processor_frames, 1u);
  EXPECT_DOUBLE_EQ(totals.processor_phase_ms[4], 6.0);
  EXPECT_FALSE(totals.gpu_available);
  EXPECT_EQ(take_frame_timing_totals().processor_frames, 0u);
  EXPECT_STREQ(frame_phase_name(11), "3D");
  EXPECT_STREQ(frame_phase_name(13), "Unknown");
  EXPECT_DOUBLE_EQ(get_phase_frame_ms(-1), 0.0);
  set_frame_timer_clock(nullptr);
}

TEST(PhaseTimer, UncapturedFramesAreNotCounted) {
  std::int64_t now = 0;
  set_frame_timer_clock([&now] { return now; });
  frame_timing_reset();
  set_frame_timing_enabled(true);
  now += 16'000'000;
  frame_timing_begin_frame();  // skipped by the limiter: never captured
  frame_timing_end_frame();
  EXPECT_EQ(take_frame_timing_totals().processor_frames, 0u);
  set_frame_timer_clock(nullptr);
}

TEST(FrameSections, AveragedPerFrameAndCleared) {
  average_frame_sections(0);
  frame_section_add(3, 2'000'000);
  frame_section_add(3, 4'000'000);
  frame_section_add(30, 1'000'000);  // unknown section: ignored
  // 6 ms and 2 calls over 2 frames give 3 ms and 1 call per frame. Averaging also empties the
  // sums, so repeating it reports 0.
  average_frame_sections(2);
  EXPECT_DOUBLE_EQ(frame_section_average(3).ms_per_frame, 3.0);
  EXPECT_DOUBLE_EQ(frame_section_average(3).calls_per_frame, 1.0);
  average_frame_sections(2);
  EXPECT_DOUBLE_EQ(frame_section_average(3).ms_per_frame, 0.0);
  EXPECT_STREQ(frame_section_name(13), "mensajes ventana");
}

}  // namespace
