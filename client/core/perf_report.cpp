/*
 * Builds the two periodic performance lines as plain text; it writes no log and resets no totals.
 * The card line starts from sums over a window and divides each group by its own count: processor
 * frames, card frames read back, or presents. The other line prints averages that are already
 * worked out and adds the section averages and the sprite loading summary. Both append long or
 * variable parts straight to the string, because the local format helper holds at most 511
 * characters.
 */
#include "client/core/perf_report.h"

#include <cstdio>

#include "client/core/frame_sections.h"

namespace {

template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), pattern, args...);
  return buffer;
}

// The card time per phase, in the order the line lists them.
constexpr int kCardPhases[] = {2, 11, 4, 5, 3, 6, 7, 8, 9, 1, 10};

std::string card_text(const FrameTimingTotals& totals) {
  // Returning here also keeps the divisions by the number of frames read away from zero.
  if (!totals.gpu_available || totals.gpu_frames_read == 0) return "sin marcas de tiempo";
  const double n = totals.gpu_frames_read;
  std::string text = format("cuadro %.2f (%u leidos, %u sin terminar) |", totals.gpu_frame_ms / n,
                            totals.gpu_frames_read, totals.gpu_frames_unfinished);
  // Paired by position with kCardPhases: names[1], "modelos3D", takes phase 11. Both lists hold 11
  // entries, as the loop expects, and phase 0 is in neither.
  const char* names[] = {"piso",   "modelos3D", "objetos", "efectos", "luces", "clima",
                         "chat",   "ventanas",  "otros",   "limpiar", "flip"};
  for (int i = 0; i < 11; ++i) {
    text += format(" %s %.2f", names[i], totals.gpu_phase_ms[kCardPhases[i]] / n);
  }
  // The offsets are averaged over the frames that have one, a separate count from the frames read.
  if (totals.gpu_frames_with_offset > 0) {
    const double k = totals.gpu_frames_with_offset;
    text += format(" | la placa empieza el cuadro +%.2f ms y llega al flip +%.2f ms despues del procesador",
                   totals.gpu_start_lag_ms / k, totals.gpu_flip_lag_ms / k);
  }
  return text;
}

}  // namespace

// With 1800 frames in 30 seconds and phases adding up to 12000 ms, the rate is 60, the frame time
// 16.67 ms and the processor share 6.67 ms, which leaves 10.00 ms as "sin medir". The logic time
// is phase 0 and is already part of the processor share.
std::string format_perf30_card_line(const Perf30Window& window, const FrameTimingTotals& totals,
                                    const PresentTimingTotals& present) {
  const double frames = totals.processor_frames;
  // A window of zero seconds counts as one, so the rate is never divided by zero.
  const double seconds = window.seconds > 0 ? window.seconds : 1;
  double processor_ms = 0.0;
  for (double ms : totals.processor_phase_ms) processor_ms += ms;
  const double frame_ms = seconds * 1000.0 / frames;
  const double per_frame_processor = processor_ms / frames;
  const double per_frame_logic = totals.processor_phase_ms[0] / frames;
  // With no presents counted, the present totals are printed undivided.
  const double divisor = present.count > 0 ? present.count : 1;
  std::string line = "[PERF30 placa] mapa=" + std::string(window.map_key);
  line += format(" fps30=%.0f cuadro=%.2fms (procesador %.2f, logica %.2f, sin medir %.2f) flush=%s "
                 "foco=%u/%.0fs ventana=%dx%d | flip: cerrar %.2f componer %.2f texto %.2f display %.2f",
                 frames / seconds, frame_ms, per_frame_processor, per_frame_logic,
                 frame_ms - per_frame_processor, get_flush_after_phases() ? "si" : "no",
                 window.focus_seconds, seconds, window.window_width, window.window_height,
                 present.finish_ms / divisor, present.compose_ms / divisor, present.hd_text_ms / divisor,
                 present.display_ms / divisor);
  line += " | placa (ms): " + card_text(totals);
  line += " | ventanas mas caras (ms): ";
  line += window.costliest_windows.empty() ? std::string("ninguna") : std::string(window.costliest_windows);
  return line;
}

std::string format_perf30_line(std::string_view map_key, std::uint32_t fps,
                               const std::array<double, kFramePhaseCount>& a,
                               bool include_gpu_sections, const SpriteLoadSummary& sprites) {
  std::string line = "[PERF30] mapa=" + std::string(map_key) + " fps=" + std::to_string(fps) + " | ";
  // The values are picked by phase number to match the labels, in the same order as
  // format_frame_phases.
  line += format("piso %.1f  modelos3D %.1f  objetos %.1f  efectos %.1f  luces %.1f  clima %.1f  "
                 "chat %.1f  ventanas %.1f  otros %.1f  limpiar %.1f  flip %.1f  logica %.1f",
                 a[2], a[11], a[4], a[5], a[3], a[6], a[7], a[8], a[9], a[1], a[10], a[0]);
  line += " | ";
  const int last_section = include_gpu_sections ? kFrameSectionCount : 19;
  for (int i = 0; i < last_section; ++i) {
    if (i > 0) line += "   ";
    const FrameSectionAverage& s = frame_section_average(i);
    line += format("%s %.2f ms (%.1f/cuadro)", frame_section_name(i), s.ms_per_frame, s.calls_per_frame);
  }
  // The parenthesis stays open so that the folder list, whose length varies, can be appended
  // outside the fixed buffer; the last call closes it.
  line += format(" | hojas: %u en el cuadro (%.0f ms, max %.0f:", sprites.sync_count, sprites.sync_total_ms,
                 sprites.sync_max_ms);
  line += sprites.folders;
  line += format("), %u de fondo", sprites.background_count);
  return line;
}
