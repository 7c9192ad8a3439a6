// Processor side of the phase timer. The graphics card's timestamps join it
// when the renderer offers timer queries; until then the card side reports
// itself unavailable.
#include "client/core/frame_phase_timer.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

struct PhaseTimer {
  std::function<std::int64_t()> clock;
  std::int64_t previous_start = 0;
  std::int64_t current_start = 0;
  double delta = 0.0;
  double accumulator = 0.0;
  std::uint32_t frames_this_second = 0;
  bool enabled = false;
  bool captured = false;
  bool gpu_finish = false;
  std::array<std::int64_t, kFramePhaseCount> starts{};
  std::int64_t render_start = 0;
  std::array<double, kFramePhaseCount> values{};
  std::array<double, 12> second_sums{};
  double second_total = 0.0;
  std::array<double, kFramePhaseCount> published{};
  FrameTimingTotals totals;
};

PhaseTimer& timer() {
  static PhaseTimer instance;
  return instance;
}

std::int64_t now_ns() {
  const auto& clock = timer().clock;
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void clear_sums_and_published(PhaseTimer& t) {
  t.second_sums.fill(0.0);
  t.second_total = 0.0;
  t.frames_this_second = 0;
  t.published.fill(0.0);
}

}  // namespace

void frame_timing_reset() {
  PhaseTimer& t = timer();
  t.previous_start = now_ns();
  t.delta = 0.0;
  t.accumulator = 0.0;
  t.enabled = false;
  t.values.fill(0.0);
  clear_sums_and_published(t);
}

void set_frame_timing_enabled(bool enabled) {
  PhaseTimer& t = timer();
  if (enabled && !t.enabled) clear_sums_and_published(t);
  t.enabled = enabled;
}

void frame_timing_begin_frame() {
  PhaseTimer& t = timer();
  t.current_start = now_ns();
  t.delta = std::min(0.1, static_cast<double>(t.current_start - t.previous_start) / 1e9);
  if (t.delta < 0.0) t.delta = 0.0;
  t.captured = false;
  if (t.enabled) {
    std::fill(t.values.begin() + 1, t.values.end(), 0.0);
    t.render_start = now_ns();
  }
}

void set_frame_captured(bool captured) { timer().captured = captured; }

void frame_phase_begin(int phase) {
  PhaseTimer& t = timer();
  if (!t.enabled || phase < 0 || phase >= kFramePhaseCount) return;
  t.starts[phase] = now_ns();
}

void frame_phase_end(int phase) {
  PhaseTimer& t = timer();
  if (!t.enabled || phase < 0 || phase >= kFramePhaseCount) return;
  t.values[phase] += static_cast<double>(now_ns() - t.starts[phase]) / 1e6;
}

void frame_timing_end_frame() {
  PhaseTimer& t = timer();
  if (t.enabled && t.captured) {
    t.values[kFramePhaseTotal] += static_cast<double>(now_ns() - t.render_start) / 1e6;
    for (int i = 0; i < 12; ++i) {
      t.second_sums[i] += t.values[i];
      t.totals.processor_phase_ms[i] += t.values[i];
    }
    ++t.frames_this_second;
    ++t.totals.processor_frames;
    t.second_total += t.values[kFramePhaseTotal];
    t.totals.processor_total_ms += t.values[kFramePhaseTotal];
    t.values[0] = 0.0;
  }
  t.previous_start = t.current_start;
  t.accumulator += t.delta;
  if (t.accumulator > 2.0) {
    t.accumulator = 0.0;
  } else if (t.accumulator >= 1.0) {
    t.accumulator -= 1.0;
    if (t.enabled && t.frames_this_second > 0) {
      for (int i = 0; i < 12; ++i) t.published[i] = t.second_sums[i] / t.frames_this_second;
      t.published[kFramePhaseTotal] = t.second_total / t.frames_this_second;
    }
    t.second_sums.fill(0.0);
    t.second_total = 0.0;
    t.frames_this_second = 0;
  }
}

void set_gpu_finish_mode(bool on) { timer().gpu_finish = on; }

double get_frame_delta() { return timer().delta; }

double get_phase_frame_ms(int phase) {
  if (phase < 0 || phase >= kFramePhaseCount) return 0.0;
  return timer().values[phase];
}

double get_phase_average_ms(int phase) {
  if (phase < 0 || phase >= kFramePhaseCount) return 0.0;
  return timer().published[phase];
}

const char* frame_phase_name(int phase) {
  static const char* const kNames[kFramePhaseCount] = {
      "update", "ClearBuf", "Background", "Lights", "Objects", "Effects", "Weather",
      "Chat",   "Dialogs",  "Misc",       "Flip",   "3D",      "Total"};
  if (phase < 0 || phase >= kFramePhaseCount) return "Unknown";
  return kNames[phase];
}

bool get_flush_after_phases() { return true; }

FrameTimingTotals take_frame_timing_totals() {
  FrameTimingTotals taken = std::exchange(timer().totals, FrameTimingTotals{});
  taken.gpu_available = false;
  return taken;
}

void set_frame_timer_clock(std::function<std::int64_t()> clock) { timer().clock = std::move(clock); }
