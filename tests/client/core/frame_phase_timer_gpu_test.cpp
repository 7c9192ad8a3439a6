// The card side of the phase timer against a played card: which frames are
// timed, how results come back, and when the timer gives up or tries again.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "client/core/frame_phase_timer.h"

namespace {

// What the fake card and context answer; reset by each test.
struct FakeCard {
  std::uint64_t context = 1;
  bool extension = true;
  std::vector<std::string> missing;  // entry points that are not there
  bool results_available = true;
  std::uint64_t card_clock = 5'000'000'000;  // nanoseconds
  std::int64_t card_step = 100'000;          // each timestamp advances this much
  // When set, the card clock runs with the processor clock, 3 s ahead, and
  // executes each mark `card_delay` ns after it was issued.
  const std::int64_t* cpu_now = nullptr;
  std::int64_t card_delay = 0;
  std::uint32_t next_name = 1;
  std::map<std::uint32_t, std::uint64_t> stamps;
  int gen_calls = 0;
  int counters = 0;
  int finishes = 0;
  int flushes = 0;
};

FakeCard card;

void fake_gen_queries(std::int32_t count, std::uint32_t* names) {
  ++card.gen_calls;
  for (int i = 0; i < count; ++i) names[i] = card.next_name++;
}
void fake_query_counter(std::uint32_t name, std::uint32_t target) {
  EXPECT_EQ(target, 0x8E28u);
  ++card.counters;
  if (card.cpu_now != nullptr) {
    card.stamps[name] = static_cast<std::uint64_t>(*card.cpu_now + 3'000'000'000 + card.card_delay);
    return;
  }
  card.card_clock += card.card_step;
  card.stamps[name] = card.card_clock;
}
void fake_get_query_objectiv(std::uint32_t, std::uint32_t pname, std::int32_t* out) {
  EXPECT_EQ(pname, 0x8867u);
  *out = card.results_available ? 1 : 0;
}
void fake_get_query_objectui64v(std::uint32_t name, std::uint32_t pname, std::uint64_t* out) {
  EXPECT_EQ(pname, 0x8866u);
  *out = card.stamps[name];
}
void fake_get_integer64v(std::uint32_t pname, std::int64_t* out) {
  EXPECT_EQ(pname, 0x8E28u);
  *out = card.cpu_now != nullptr ? *card.cpu_now + 3'000'000'000
                                 : static_cast<std::int64_t>(card.card_clock);
}

std::uint64_t fake_context() { return card.context; }
void* fake_function(const char* name) {
  for (const std::string& m : card.missing) {
    if (m == name) return nullptr;
  }
  const std::string n = name;
  if (n == "glGenQueries") return reinterpret_cast<void*>(&fake_gen_queries);
  if (n == "glQueryCounter") return reinterpret_cast<void*>(&fake_query_counter);
  if (n == "glGetQueryObjectiv") return reinterpret_cast<void*>(&fake_get_query_objectiv);
  if (n == "glGetQueryObjectui64v") return reinterpret_cast<void*>(&fake_get_query_objectui64v);
  if (n == "glGetInteger64v") return reinterpret_cast<void*>(&fake_get_integer64v);
  return nullptr;
}
bool fake_extension(const char* name) { return card.extension && std::string(name) == "GL_ARB_timer_query"; }
void fake_finish() { ++card.finishes; }
void fake_flush() { ++card.flushes; }

class GpuTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    card = FakeCard{};
    GpuTimerGl gl;
    gl.current_context = fake_context;
    gl.get_function = fake_function;
    gl.has_extension = fake_extension;
    gl.finish = fake_finish;
    gl.flush = fake_flush;
    set_gpu_timer_gl(gl);
    set_frame_timer_clock([this] { return now; });
    set_gpu_finish_mode(false);
    frame_timing_reset();
    set_frame_timing_enabled(true);
    take_frame_timing_totals();
  }
  void TearDown() override {
    set_frame_timing_enabled(false);
    set_gpu_finish_mode(false);
    set_frame_timer_clock(nullptr);
    set_gpu_timer_gl(GpuTimerGl{});
    take_frame_timing_totals();
  }

  // One frame: clear, a floor pass with `extra_pairs` more begin/end pairs, flip.
  void frame(bool captured = true, int extra_pairs = 0) {
    now += 16'000'000;
    frame_timing_begin_frame();
    frame_phase_begin(1);
    now += 100'000;
    frame_phase_end(1);
    if (captured) set_frame_captured(true);
    frame_phase_begin(2);
    now += 2'000'000;
    frame_phase_end(2);
    for (int i = 0; i < extra_pairs; ++i) {
      frame_phase_begin(9);
      frame_phase_end(9);
    }
    frame_phase_begin(10);
    now += 500'000;
    frame_phase_end(10);
    frame_timing_end_frame();
  }

  std::int64_t now = 1'000'000'000;
};

TEST_F(GpuTimerTest, OneCapturedFrameInEightIsTimed) {
  std::vector<int> timed;
  for (int i = 0; i < 33; ++i) {
    const int before = card.counters;
    frame();
    if (card.counters != before) timed.push_back(i);
  }
  // The first frame starts the timer; then every eighth captured frame.
  EXPECT_EQ(timed, (std::vector<int>{0, 8, 16, 24, 32}));
  const FrameTimingTotals totals = take_frame_timing_totals();
  EXPECT_TRUE(totals.gpu_available);
  EXPECT_EQ(totals.gpu_frames_read, 4u);  // the last one is read at the next frame
  EXPECT_EQ(totals.gpu_frames_unfinished, 0u);
}

TEST_F(GpuTimerTest, FramesNotCapturedAreNotCountedOrTimed) {
  frame();
  for (int i = 0; i < 20; ++i) frame(false);
  const int before = card.counters;
  for (int i = 0; i < 6; ++i) frame();
  EXPECT_EQ(card.counters, before);  // captured frames 2..7: not sampled
  frame();
  frame();
  EXPECT_GT(card.counters, before);  // captured frame 8
}

TEST_F(GpuTimerTest, ReadFrameGivesCardPhaseTimesAndLags) {
  card.cpu_now = &now;
  card.card_delay = 500'000;
  frame();  // starts the timer at its first mark
  for (int i = 0; i < 8; ++i) frame();
  take_frame_timing_totals();
  frame();  // reads captured frame 8
  const FrameTimingTotals totals = take_frame_timing_totals();
  ASSERT_EQ(totals.gpu_frames_read, 1u);
  // Clear 0.1 ms, floor 2 ms, flip 0.5 ms, as on the processor.
  EXPECT_NEAR(totals.gpu_phase_ms[1], 0.1, 1e-9);
  EXPECT_NEAR(totals.gpu_phase_ms[2], 2.0, 1e-9);
  EXPECT_NEAR(totals.gpu_phase_ms[10], 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(totals.gpu_phase_ms[0], 0.0);
  EXPECT_DOUBLE_EQ(totals.gpu_phase_ms[12], 0.0);
  EXPECT_NEAR(totals.gpu_frame_ms, 2.6, 1e-9);
  // The card runs each mark 0.5 ms after the processor issued it.
  ASSERT_EQ(totals.gpu_frames_with_offset, 1u);
  EXPECT_NEAR(totals.gpu_start_lag_ms, 0.5, 1e-9);
  EXPECT_NEAR(totals.gpu_flip_lag_ms, 0.5, 1e-9);
}

TEST_F(GpuTimerTest, SixtyFifthMarkDropsTheFrame) {
  frame(true, 29);  // 6 + 58 = 64 marks: kept
  frame();
  FrameTimingTotals totals = take_frame_timing_totals();
  EXPECT_EQ(totals.gpu_frames_read, 1u);
  for (int i = 0; i < 6; ++i) frame();
  const int before_dropped = card.counters;
  frame(true, 30);  // frame 8: 66 marks
  EXPECT_EQ(card.counters - before_dropped, 64);
  frame();
  frame();
  totals = take_frame_timing_totals();
  EXPECT_EQ(totals.gpu_frames_read, 0u);
  EXPECT_EQ(totals.gpu_frames_unfinished, 0u);
}

TEST_F(GpuTimerTest, SetsNeverReadBackCountAsUnfinished) {
  card.results_available = false;
  for (int i = 0; i <= 40; ++i) frame();  // sampled frames 0, 8, ..., 40 fill the ring
  EXPECT_EQ(take_frame_timing_totals().gpu_frames_unfinished, 0u);
  frame();  // the oldest set is taken back unread
  const FrameTimingTotals totals = take_frame_timing_totals();
  EXPECT_EQ(totals.gpu_frames_read, 0u);
  EXPECT_EQ(totals.gpu_frames_unfinished, 1u);
  for (int i = 0; i < 16; ++i) frame();
  EXPECT_EQ(take_frame_timing_totals().gpu_frames_unfinished, 2u);
}

TEST_F(GpuTimerTest, MissingSupportLeavesTheTimerUnavailable) {
  struct Case {
    const char* name;
    bool extension;
    const char* missing;
  } cases[] = {
      {"no extension", false, ""},
      {"no glQueryCounter", true, "glQueryCounter"},
      {"no glGetInteger64v", true, "glGetInteger64v"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    card.extension = c.extension;
    if (*c.missing != '\0') card.missing.push_back(c.missing);
    frame();
    frame();
    EXPECT_EQ(get_gpu_timer_state(), -1);
    EXPECT_EQ(card.counters, 0);
    const FrameTimingTotals totals = take_frame_timing_totals();
    EXPECT_FALSE(totals.gpu_available);
    EXPECT_EQ(totals.processor_frames, 2u);  // the processor side runs on
  }
}

TEST_F(GpuTimerTest, NoContextLeavesTheTimerUntried) {
  card.context = 0;
  frame();
  EXPECT_EQ(get_gpu_timer_state(), 0);
  card.context = 3;
  frame();
  EXPECT_EQ(get_gpu_timer_state(), 1);
}

TEST_F(GpuTimerTest, UnavailableTriesAgainOnANewContext) {
  card.extension = false;
  frame();
  ASSERT_EQ(get_gpu_timer_state(), -1);
  card.extension = true;
  frame();
  EXPECT_EQ(get_gpu_timer_state(), -1);  // same context: stays unavailable
  card.context = 2;
  frame();
  EXPECT_EQ(get_gpu_timer_state(), 1);
  EXPECT_TRUE(take_frame_timing_totals().gpu_available);
}

TEST_F(GpuTimerTest, AtMostEightInitialisations) {
  for (std::uint64_t context = 1; context <= 12; ++context) {
    card.context = context;
    frame();
  }
  EXPECT_EQ(card.gen_calls, 8 * 6);
  EXPECT_EQ(get_gpu_timer_state(), -1);
}

TEST_F(GpuTimerTest, ContextChangeRestartsTheRing) {
  frame();
  card.context = 2;
  card.results_available = false;
  for (int i = 0; i < 8; ++i) frame();
  EXPECT_EQ(card.gen_calls, 12);
  const FrameTimingTotals totals = take_frame_timing_totals();
  EXPECT_EQ(totals.gpu_frames_read, 0u);  // the old context's set was dropped
  EXPECT_EQ(totals.gpu_frames_unfinished, 0u);
}

TEST_F(GpuTimerTest, FinishModeWaitsAtEveryBoundaryAndFlushesAfterPasses) {
  frame();
  EXPECT_EQ(card.finishes, 0);
  // floor end and flip begin flush
  EXPECT_EQ(card.flushes, 2);
  set_gpu_finish_mode(true);
  card.finishes = 0;
  frame();
  // frame start, three phases' begin and end, frame end
  EXPECT_EQ(card.finishes, 1 + 6 + 1);
}

}  // namespace
