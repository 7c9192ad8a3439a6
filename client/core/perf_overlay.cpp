// The FPS/clock/ping column at the left of the game screen and the text
// pieces of the window-profiler report.
#include "client/core/perf_overlay.h"

#include <cstdio>

#include "client/core/frame_phase_timer.h"
#include "client/core/frame_sections.h"
#include "client/core/server_time_sync.h"
#include "client/core/settings/config_manager.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"

namespace {

constexpr int kOverlayFont = 0;
constexpr int kOverlayTextSize = 13;
constexpr int kOverlayX = 8;
constexpr int kOverlayY = 140;
constexpr int kOverlayLineStep = 19;
constexpr int kShadowEffect = 5;
// Sections from this number up are printed only while the card sections are listed.
// format_perf30_line uses the same boundary as a literal 19, so the two must change together.
constexpr int kFirstGpuSection = 19;

constexpr qm::shared::render::RgbaColor kWhite{255, 255, 255, 255};
constexpr qm::shared::render::RgbaColor kGrey{160, 160, 160, 255};
constexpr qm::shared::render::RgbaColor kGreen{90, 220, 110, 255};
constexpr qm::shared::render::RgbaColor kAmber{230, 200, 80, 255};
constexpr qm::shared::render::RgbaColor kRed{225, 90, 90, 255};

bool g_gpu_sections_listed = false;

// Measures with the font and size the overlay draws with, so offsets computed from it fit the
// drawn text. The mask keeps the low 32 bits of the measured value.
std::int32_t text_width(const char* text) {
  return static_cast<std::int32_t>(
      qm::shared::text::measure_text(kOverlayFont, text, kOverlayTextSize, false) & 0xFFFFFFFFu);
}

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // snprintf cuts a longer result to 255 characters and still terminates it, so long texts have to
  // be built from several calls.
  char buffer[256];
  std::snprintf(buffer, sizeof(buffer), pattern, args...);
  return buffer;
}

}  // namespace

// The upper bounds are inclusive: 80 is green, 81 and 150 are amber, 151 is red. A negative value
// means no measurement and gives grey.
qm::shared::render::RgbaColor latency_color(std::int32_t latency_ms) {
  if (latency_ms < 0) return kGrey;
  if (latency_ms <= 80) return kGreen;
  if (latency_ms <= 150) return kAmber;
  return kRed;
}

std::vector<OverlayLine> build_fps_ping_lines(qm::shared::render::IRenderer& renderer,
                                              std::int32_t latency_ms) {
  const auto& display = ConfigManager::get().display;
  std::vector<OverlayLine> lines;
  if (display.showTime) {
    // Kept non-negative even for a clock before 1970.
    std::int64_t seconds = get_server_time_sec() % 60;
    // The remainder takes the sign of the dividend: -5 % 60 is -5, which becomes 55 here.
    if (seconds < 0) seconds += 60;
    OverlayLine line{std::to_string(seconds), kWhite, 0};
    // Centres the number in the width of "59", so one digit sits in the middle of the space for
    // two. If "59" measured 14 and "7" measured 8, the offset would be 3.
    line.x_offset = (text_width("59") - text_width(line.text.c_str())) / 2;
    lines.push_back(std::move(line));
  }
  if (display.showFps) lines.push_back({"FPS: " + std::to_string(renderer.get_fps()), kWhite, 0});
  if (display.showLatency) {
    std::string text = latency_ms < 0 ? "Ping: --" : "Ping: " + std::to_string(latency_ms) + " ms";
    lines.push_back({std::move(text), latency_color(latency_ms), 0});
  }
  return lines;
}

// Rows are placed by their position in the list, so a line that is switched off leaves no gap: the
// lines present go at 140, 159 and 178.
void draw_fps_ping_overlay(qm::shared::render::IRenderer* renderer, std::int32_t latency_ms) {
  if (renderer == nullptr) return;
  const std::vector<OverlayLine> lines = build_fps_ping_lines(*renderer, latency_ms);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    qm::shared::text::TextStyle style;
    style.color = lines[i].color;
    style.opacity = 1.0f;
    style.effect = kShadowEffect;
    style.size = kOverlayTextSize;
    qm::shared::text::draw_text(kOverlayFont, kOverlayX + lines[i].x_offset,
                                kOverlayY + kOverlayLineStep * static_cast<int>(i),
                                lines[i].text.c_str(), &style);
  }
}

std::string format_frame_phases() {
  auto a = [](int phase) { return get_phase_average_ms(phase); };
  // The arguments follow the order of the labels, not the phase numbers: phase 2 is "piso", 11 is
  // "modelos3D" and 0, "logica", comes last. A new label needs its phase at the same position.
  return format(
      "piso %.1f  modelos3D %.1f  objetos %.1f  efectos %.1f  luces %.1f  clima %.1f  chat %.1f  "
      "ventanas %.1f  otros %.1f  limpiar %.1f  flip %.1f  logica %.1f",
      a(2), a(11), a(4), a(5), a(3), a(6), a(7), a(8), a(9), a(1), a(10), a(0));
}

std::string format_render_sections() {
  const int count = g_gpu_sections_listed ? kFrameSectionCount : kFirstGpuSection;
  std::string text;
  for (int i = 0; i < count; ++i) {
    const FrameSectionAverage& s = frame_section_average(i);
    // Each section is formatted on its own and appended, so the buffer limit applies to one
    // section and not to the whole line.
    text += format("%s%s %.2f ms (%.1f/cuadro)", i == 0 ? "" : "   ", frame_section_name(i),
                   s.ms_per_frame, s.calls_per_frame);
  }
  return text;
}

void set_render_sections_gpu_listed(bool on) { g_gpu_sections_listed = on; }

bool render_sections_gpu_listed() { return g_gpu_sections_listed; }
