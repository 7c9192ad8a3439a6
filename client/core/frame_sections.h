// Twenty-four named timers that drawing code across the client ends with
// frame_section_timer_end; averaged per second for the 30-second line.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

inline constexpr int kFrameSectionCount = 24;

struct FrameSectionTimer {
  int section = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

struct FrameSectionAverage {
  double ms_per_frame = 0.0;
  double calls_per_frame = 0.0;
};

// Starts measuring `section` now.
FrameSectionTimer frame_section_timer_begin(int section);
// Adds the elapsed time and one call to the timer's section.
void frame_section_timer_end(const FrameSectionTimer& timer);
// Adds a measured span to a section (the frame loop's own sections).
void frame_section_add(int section, std::int64_t nanoseconds);
// Turns this second's sums into per-frame averages and clears the sums.
void average_frame_sections(std::uint32_t frames);
const FrameSectionAverage& frame_section_average(int section);
const char* frame_section_name(int section);

// Times a scope into one section.
class FrameSectionScope {
 public:
  explicit FrameSectionScope(int section) : timer_(frame_section_timer_begin(section)) {}
  ~FrameSectionScope() { frame_section_timer_end(timer_); }
  FrameSectionScope(const FrameSectionScope&) = delete;
  FrameSectionScope& operator=(const FrameSectionScope&) = delete;

 private:
  FrameSectionTimer timer_;
};
