// The card timer on a real OpenGL context: timestamps come back and the
// 30-second card text reports the frames read.
#include <SFML/OpenGL.hpp>
#include <SFML/Window/Context.hpp>

#include <gtest/gtest.h>

#include "client/core/frame_phase_timer.h"
#include "client/core/perf_report.h"

namespace {

TEST(FramePhaseTimerGl, CardTextCountsFramesRead) {
  sf::Context context;
  ASSERT_NE(sf::Context::getActiveContextId(), 0u);
  ASSERT_TRUE(sf::Context::isExtensionAvailable("GL_ARB_timer_query"));
  set_gpu_timer_gl(GpuTimerGl{});
  set_frame_timer_clock(nullptr);
  frame_timing_reset();
  set_frame_timing_enabled(true);
  // Finishing at every boundary makes each frame's results ready by the next.
  set_gpu_finish_mode(true);
  take_frame_timing_totals();

  for (int i = 0; i < 26; ++i) {
    frame_timing_begin_frame();
    frame_phase_begin(1);
    glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frame_phase_end(1);
    set_frame_captured(true);
    frame_phase_begin(2);
    glClear(GL_COLOR_BUFFER_BIT);
    frame_phase_end(2);
    frame_phase_begin(10);
    frame_phase_end(10);
    frame_timing_end_frame();
  }
  const FrameTimingTotals totals = take_frame_timing_totals();
  set_gpu_finish_mode(false);
  set_frame_timing_enabled(false);
  set_gpu_timer_gl(GpuTimerGl{});

  EXPECT_EQ(get_gpu_timer_state(), 0);  // forgotten by the reset above
  EXPECT_TRUE(totals.gpu_available);
  // Frames 0, 8, 16 and 24 are timed; 24 is read at 25.
  EXPECT_EQ(totals.gpu_frames_read, 4u);
  EXPECT_EQ(totals.gpu_frames_unfinished, 0u);
  EXPECT_EQ(totals.processor_frames, 26u);
  Perf30Window window;
  window.map_key = "middleland";
  const std::string line = format_perf30_card_line(window, totals, PresentTimingTotals{});
  EXPECT_NE(line.find("placa (ms): cuadro "), std::string::npos) << line;
  EXPECT_NE(line.find("(4 leidos, 0 sin terminar)"), std::string::npos) << line;
  EXPECT_EQ(line.find("sin marcas de tiempo"), std::string::npos) << line;
}

}  // namespace
