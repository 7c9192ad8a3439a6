// The performance overlays' texts and drawing: the FPS, clock and ping column
// of the game screen, and the phase and section lines of the window-profiler
// report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "client/render/render_types.h"

namespace qm::shared::render {
class IRenderer;
}

struct OverlayLine {
  std::string text;
  qm::shared::render::RgbaColor color{255, 255, 255, 255};
  std::int32_t x_offset = 0;
};

// The lines the FPS/ping overlay would draw now, in order (empty when all
// three display settings are off). `latency_ms` < 0: not measured yet.
std::vector<OverlayLine> build_fps_ping_lines(qm::shared::render::IRenderer& renderer,
                                              std::int32_t latency_ms);
void draw_fps_ping_overlay(qm::shared::render::IRenderer* renderer, std::int32_t latency_ms);
qm::shared::render::RgbaColor latency_color(std::int32_t latency_ms);

// "piso ...  logica ..." from the published phase averages.
std::string format_frame_phases();
// Every render section with its per-frame time and calls; the card sections
// only while they are listed.
std::string format_render_sections();

// The card's render sections are listed while the window profiler is on.
void set_render_sections_gpu_listed(bool on);
bool render_sections_gpu_listed();
// The process-wide performance-overlay flag the window profiler switches.
inline bool performance_overlay_flag() { return render_sections_gpu_listed(); }
