// The performance lines the frame loop writes every 30 seconds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "client/core/frame_phase_timer.h"

struct PresentTimingTotals {
  double finish_ms = 0.0;
  double compose_ms = 0.0;
  double hd_text_ms = 0.0;
  double display_ms = 0.0;
  int count = 0;
};

struct Perf30Window {
  std::string_view map_key;
  std::uint32_t seconds = 30;
  std::uint32_t focus_seconds = 0;
  int window_width = 0;
  int window_height = 0;
  std::string_view costliest_windows;  // empty: none measured
};

// "[PERF30 placa] ..." from the 30-second totals.
std::string format_perf30_card_line(const Perf30Window& window, const FrameTimingTotals& totals,
                                    const PresentTimingTotals& present);

struct SpriteLoadSummary {
  std::uint32_t sync_count = 0;
  double sync_total_ms = 0.0;
  double sync_max_ms = 0.0;
  std::string folders;  // " name count/ms" per folder
  std::uint32_t background_count = 0;
};

// "[PERF30] ..." from the published one-second averages and sections.
std::string format_perf30_line(std::string_view map_key, std::uint32_t fps,
                               const std::array<double, kFramePhaseCount>& phase_average_ms,
                               bool include_gpu_sections, const SpriteLoadSummary& sprites);
