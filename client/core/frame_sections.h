// Twenty-four named timers that drawing code across the client ends with
// frame_section_timer_end; averaged per second for the 30-second line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

inline constexpr int kFrameSectionCount = 24;

// One measured scope: `active` is the profiling flag as the scope began, and
// the start time is only taken when it was on.
struct FrameSectionTimer {
  int section = 0;
  bool active = false;
  std::chrono::steady_clock::time_point start{};
};

struct FrameSectionAverage {
  double ms_per_frame = 0.0;
  double calls_per_frame = 0.0;
};

// The one profiling-on flag every timed scope copies as it begins; on from
// the start. Off, a scope costs only this test.
void set_frame_profiling(bool on);
bool frame_profiling_on();

// Starts measuring `section` now (when profiling is on).
FrameSectionTimer frame_section_timer_begin(int section);
// Adds the elapsed time and one call to the timer's section; a timer begun
// with profiling off adds nothing, whatever the flag says now.
void frame_section_timer_end(const FrameSectionTimer& timer);

// The effects' name for ending a timed scope.
struct EffectStats {
  static void add_sample(const FrameSectionTimer& timer) { frame_section_timer_end(timer); }
};
// Adds a measured span to a section (the frame loop's own sections).
void frame_section_add(int section, std::int64_t nanoseconds);
// Turns this second's sums into per-frame averages and clears the sums.
void average_frame_sections(std::uint32_t frames);
const FrameSectionAverage& frame_section_average(int section);
const char* frame_section_name(int section);

// Times a scope into one section, once, whether it ends normally or is left
// through an exception.
class FrameSectionScope {
 public:
  explicit FrameSectionScope(int section) : timer_(frame_section_timer_begin(section)) {}
  ~FrameSectionScope() { EffectStats::add_sample(timer_); }
  FrameSectionScope(const FrameSectionScope&) = delete;
  FrameSectionScope& operator=(const FrameSectionScope&) = delete;

 private:
  FrameSectionTimer timer_;
};
