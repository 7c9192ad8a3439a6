/*
 * Folds each frame time into a moving average, tests the frame against that average and, for a
 * hitch outside the log interval, builds a log line from the frame's breakdown and its stage
 * times.
 */
#include "client/core/frame_statistics.h"

#include <cstdio>

#include "client/core/frame_phase_timer.h"

std::string format_hitch_stages(const std::array<double, 12>& phase_ms) {
  std::string stages;
  char item[64];
  for (int i = 0; i < 12; ++i) {
    if (phase_ms[i] < 1.0) continue;
    std::snprintf(item, sizeof(item), " %s=%.1f", frame_phase_name(i), phase_ms[i]);
    stages += item;
  }
  return stages.empty() ? std::string(" -") : stages;
}

std::string format_hitch_line(const FrameBreakdown& frame, std::string_view map_key,
                              std::uint32_t hitches_not_logged,
                              const std::array<double, 12>& phase_ms) {
  // The timer and network times are part of the update time, so the rest counts as logic: update
  // 30, timer 2 and net 8 leave 20.
  const double logic_ms = frame.update_ms - frame.timer_ms - frame.net_ms;
  char head[320];
  std::snprintf(head, sizeof(head),
                "[HITCH] total=%.1fms previo=%.1fms update=%.1fms (timer=%.1f red=%.1f logica=%.1f) "
                "discord=%.1fms render=%.1fms mapa=",
                frame.total_ms, frame.before_update_ms, frame.update_ms, frame.timer_ms, frame.net_ms,
                logic_ms, frame.presence_ms, frame.render_ms);
  std::string line = head;
  line += map_key;
  line += " (omitidos=" + std::to_string(hitches_not_logged) + ") etapas:";
  line += format_hitch_stages(phase_ms);
  return line;
}

std::optional<std::string> FrameStatistics::end_frame(const FrameBreakdown& frame,
                                                      std::uint32_t now_ms,
                                                      std::string_view map_key,
                                                      const std::array<double, 12>& phase_ms) {
  const double previous_average = average_ms_;
  average_ms_ = average_ms_ == 0.0 ? frame.total_ms : average_ms_ * 0.98 + frame.total_ms * 0.02;
  // Uses the average from before this frame, so a spike cannot raise its own limit. An average of
  // 16 ms gives a limit of 40 ms; at 8 ms, or 0 on the first frame, the 25 ms floor decides.
  if (frame.total_ms < kHitchMinMs || frame.total_ms < kHitchFactor * previous_average) {
    return std::nullopt;
  }
  // The unsigned difference stays right when the millisecond clock wraps past zero.
  if (now_ms - last_hitch_log_ms_ < kHitchLogIntervalMs) {
    ++hitches_not_logged_;
    return std::nullopt;
  }
  std::string line = format_hitch_line(frame, map_key, hitches_not_logged_, phase_ms);
  last_hitch_log_ms_ = now_ms;
  hitches_not_logged_ = 0;
  return line;
}
