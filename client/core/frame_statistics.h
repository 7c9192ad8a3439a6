// The frame loop's statistics: the moving average of the frame time and the
// hitch rule with its rate-limited log line.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where one frame's milliseconds went.
struct FrameBreakdown {
  double total_ms = 0.0;
  double before_update_ms = 0.0;  // frame start to the start of the update
  double update_ms = 0.0;
  double timer_ms = 0.0;  // the connection watchdog
  double net_ms = 0.0;    // socket polls and the side channel
  double presence_ms = 0.0;
  double render_ms = 0.0;
};

class FrameStatistics {
 public:
  static constexpr double kHitchMinMs = 25.0;
  static constexpr double kHitchFactor = 2.5;
  static constexpr std::uint32_t kHitchLogIntervalMs = 2000;

  // Applies the frame to the average and the hitch rule; returns the hitch
  // line when one is due. `phase_ms` holds this frame's phases 0..11.
  std::optional<std::string> end_frame(const FrameBreakdown& frame, std::uint32_t now_ms,
                                       std::string_view map_key,
                                       const std::array<double, 12>& phase_ms);

  double average_ms() const { return average_ms_; }
  std::uint32_t hitches_not_logged() const { return hitches_not_logged_; }

 private:
  double average_ms_ = 0.0;
  std::uint32_t last_hitch_log_ms_ = 0;
  std::uint32_t hitches_not_logged_ = 0;
};

// The " name=ms" list of phases of at least 1 ms, or " -".
std::string format_hitch_stages(const std::array<double, 12>& phase_ms);

std::string format_hitch_line(const FrameBreakdown& frame, std::string_view map_key,
                              std::uint32_t hitches_not_logged,
                              const std::array<double, 12>& phase_ms);
