// How long each phase of a frame takes on the processor: this frame's values,
// one-second averages and the totals the 30-second lines report.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

inline constexpr int kFramePhaseCount = 13;  // 12 measured phases and the total
inline constexpr int kFramePhaseTotal = 12;

struct FrameTimingTotals {
  std::uint32_t processor_frames = 0;
  std::array<double, 12> processor_phase_ms{};
  double processor_total_ms = 0.0;
  bool gpu_available = false;
  std::uint32_t gpu_frames_read = 0;
  std::uint32_t gpu_frames_unfinished = 0;
  double gpu_frame_ms = 0.0;
  std::array<double, 13> gpu_phase_ms{};
  std::uint32_t gpu_frames_with_offset = 0;
  double gpu_start_lag_ms = 0.0;
  double gpu_flip_lag_ms = 0.0;
};

void frame_timing_reset();
void set_frame_timing_enabled(bool enabled);
void frame_timing_begin_frame();
void set_frame_captured(bool captured);
void frame_phase_begin(int phase);
void frame_phase_end(int phase);
void frame_timing_end_frame();
void set_gpu_finish_mode(bool on);
// Seconds between the last two frame starts, at most 0.1.
double get_frame_delta();
double get_phase_frame_ms(int phase);
double get_phase_average_ms(int phase);
const char* frame_phase_name(int phase);
bool get_flush_after_phases();
FrameTimingTotals take_frame_timing_totals();

// Replaces the steady clock in nanoseconds (tests); empty restores it.
void set_frame_timer_clock(std::function<std::int64_t()> clock);
