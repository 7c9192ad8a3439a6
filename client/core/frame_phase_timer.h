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

// The OpenGL side of the card timer, replaceable so tests can play a card.
// Entry points use fixed-width integers in place of the GL typedefs.
struct GpuTimerGl {
  using GenQueries = void (*)(std::int32_t count, std::uint32_t* names);
  using QueryCounter = void (*)(std::uint32_t name, std::uint32_t target);
  using GetQueryObjectiv = void (*)(std::uint32_t name, std::uint32_t pname, std::int32_t* out);
  using GetQueryObjectui64v = void (*)(std::uint32_t name, std::uint32_t pname, std::uint64_t* out);
  using GetInteger64v = void (*)(std::uint32_t pname, std::int64_t* out);

  // Identity of the context current on this thread; 0 when none is.
  std::uint64_t (*current_context)() = nullptr;
  // An entry point of the current context by name; null when missing.
  void* (*get_function)(const char* name) = nullptr;
  bool (*has_extension)(const char* name) = nullptr;
  void (*finish)() = nullptr;
  void (*flush)() = nullptr;
};
// The table the timer uses; a default-constructed one restores the rendering
// library's. Also forgets every card-timer state (as a new process).
void set_gpu_timer_gl(const GpuTimerGl& table);
// 0 not tried yet, 1 ready, -1 unavailable.
int get_gpu_timer_state();
