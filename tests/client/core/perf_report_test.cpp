/*
 * Checks the wording and rounding of the 30-second performance lines by filling the totals by hand
 * and formatting them, so no timer or graphics card is involved. Two tests cover the card line,
 * without and with card times, and the last covers the line of sections, phases and sprite sheets.
 * That last test also goes through the shared section counters, which it has to clear before and
 * after use.
 */
#include "client/core/perf_report.h"

#include <gtest/gtest.h>

#include "client/core/frame_sections.h"

namespace {

// 1500 frames in 30 seconds are 50 per second, or 20.00 ms each. The two phases total 6000 ms, so
// 4.00 per frame, and 16.00 remain unmeasured. The present times are divided by the 1500 presents:
// 300 becomes 0.20.
TEST(Perf30, CardLineWithoutCardTimer) {
  FrameTimingTotals totals;
  totals.processor_frames = 1500;
  totals.processor_phase_ms[0] = 1500.0;   // 1 ms of logic per frame
  totals.processor_phase_ms[4] = 4500.0;   // 3 ms of objects per frame
  PresentTimingTotals present{300.0, 150.0, 0.0, 1500.0, 1500};
  Perf30Window window;
  window.map_key = "aresden";
  window.focus_seconds = 28;
  window.window_width = 1024;
  window.window_height = 768;
  EXPECT_EQ(format_perf30_card_line(window, totals, present),
            "[PERF30 placa] mapa=aresden fps30=50 cuadro=20.00ms (procesador 4.00, logica 1.00, "
            "sin medir 16.00) flush=si foco=28/30s ventana=1024x768 | flip: cerrar 0.20 componer 0.10 "
            "texto 0.00 display 1.00 | placa (ms): sin marcas de tiempo | ventanas mas caras (ms): ninguna");
}

// Each total has its own divisor. Card times use the 2 frames read, so 10.0 becomes 5.00, while
// the lags use the single frame with an offset. Zero presents print as 0.00 instead of dividing by
// zero.
TEST(Perf30, CardLineWithCardTimesAndNoPresents) {
  FrameTimingTotals totals;
  totals.processor_frames = 30;
  totals.gpu_available = true;
  totals.gpu_frames_read = 2;
  totals.gpu_frames_unfinished = 1;
  totals.gpu_frame_ms = 10.0;
  totals.gpu_phase_ms[2] = 4.0;
  totals.gpu_frames_with_offset = 1;
  totals.gpu_start_lag_ms = 0.5;
  totals.gpu_flip_lag_ms = 3.25;
  Perf30Window window;
  window.map_key = "x";
  window.costliest_windows = "Inventory 3.1";
  const std::string line = format_perf30_card_line(window, totals, PresentTimingTotals{});
  EXPECT_NE(line.find("flip: cerrar 0.00 componer 0.00 texto 0.00 display 0.00"), std::string::npos);
  EXPECT_NE(line.find("placa (ms): cuadro 5.00 (2 leidos, 1 sin terminar) | piso 2.00 modelos3D 0.00"),
            std::string::npos) << line;
  EXPECT_NE(line.find(" | la placa empieza el cuadro +0.50 ms y llega al flip +3.25 ms despues del procesador"),
            std::string::npos);
  EXPECT_NE(line.find("ventanas mas caras (ms): Inventory 3.1"), std::string::npos);
}

TEST(Perf30, SectionsPhasesAndSheets) {
  average_frame_sections(0);
  // Times are added in nanoseconds: 3,000,000 over one frame shows as 3.00 ms.
  frame_section_add(0, 3'000'000);
  average_frame_sections(1);
  std::array<double, kFramePhaseCount> averages{};
  averages[2] = 1.25;
  averages[0] = 0.5;
  SpriteLoadSummary sheets{3, 12.4, 7.6, " interface 2/9ms", 5};
  const std::string line = format_perf30_line("middleland", 60, averages, false, sheets);
  EXPECT_EQ(line.rfind("[PERF30] mapa=middleland fps=60 | piso 1.2  modelos3D 0.0  objetos 0.0", 0), 0u)
      << line;
  EXPECT_NE(line.find("flip 0.0  logica 0.5 | jugadores 3.00 ms (1.0/cuadro)   NPC/monstruos 0.00 ms"),
            std::string::npos) << line;
  EXPECT_NE(line.find("efectos Vover2 0.00 ms (0.0/cuadro) | hojas: 3 en el cuadro (12 ms, max 8: interface 2/9ms), 5 de fondo"),
            std::string::npos) << line;
  EXPECT_EQ(line.find("GPU piso3D"), std::string::npos);
  EXPECT_NE(format_perf30_line("m", 0, averages, true, sheets).find("GPU profundidad"), std::string::npos);
  average_frame_sections(0);
}

}  // namespace
