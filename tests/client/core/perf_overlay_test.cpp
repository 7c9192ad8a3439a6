// The FPS/clock/ping column and the window-profiler report: what is drawn
// where and in which colour, when the report closes, and the 30-second text.
#include "client/core/perf_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/core/server_time_sync.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/text/font_table.h"
#include "client/render/text/text_renderer.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/ui_theme.h"
#include "tests/support/net_log_capture.h"
#include "tests/support/recording_backend.h"

// Windows with class names the report shows.
class DialogBox_ProfBank : public DialogBox_Placeholder {
 public:
  // The report prints the class name and the id, as in "DialogBox_ProfBank (id 3)", so renaming
  // one of these classes or changing its id changes the texts expected below.
  DialogBox_ProfBank() : DialogBox_Placeholder(3, nullptr) {}
};
class DialogBox_ProfShop : public DialogBox_Placeholder {
 public:
  DialogBox_ProfShop() : DialogBox_Placeholder(7, nullptr) {}
};
class DialogBox_ProfMail : public DialogBox_Placeholder {
 public:
  DialogBox_ProfMail() : DialogBox_Placeholder(9, nullptr) {}
  // Counts the calls, so a test can tell a window that was drawn once from one that was skipped or
  // drawn twice.
  void on_draw() override { ++draws; }
  int draws = 0;
};

namespace {

using qm::shared::render::RgbaColor;

// Every byte is 7 pixels wide; draws are recorded.
class RecordingFont : public qm::shared::text::ITextRenderer {
 public:
  // Holds its own copy of the text and colour, so a record stays valid after the caller reuses its
  // buffer.
  struct Draw {
    int x;
    int y;
    std::string text;
    RgbaColor color;
    int size;
  };
  std::vector<Draw> draws;
  // Counts measuring apart from drawing, to show that a hidden overlay does not even do the layout
  // work.
  int measures = 0;

  bool load_font(const char*) override { return true; }
  bool load_font_by_name(const char*) override { return true; }
  void set_default_size(int) override {}
  void set_hinting(bool) override {}
  void set_hd_mode(bool) override {}
  bool is_loaded() const override { return true; }
  // The width ignores size and style, which lets tests work out positions by hand: "FPS: 0" has 6
  // bytes and is 42 pixels wide.
  qm::shared::text::TextSize measure(const char* text, int, bool) override {
    ++measures;
    return {static_cast<std::int32_t>(std::strlen(text)) * 7, 14};
  }
  int fit_chars(const char*, int, int) override { return 0; }
  int get_line_height(int) override { return 15; }
  void draw(int x, int y, const char* text, const RgbaColor* color, int size, bool) override {
    draws.push_back({x, y, text, *color, size});
  }
  void draw_in_rect(int, int, int, int, const char*, const RgbaColor*, std::uint8_t, int,
                    bool) override {}
  void batch_begin() override {}
  void batch_end() override {}

  // The text draws, without the black shadow copies.
  std::vector<Draw> texts() const {
    // Colour alone decides what counts as a shadow, whatever its alpha. A text that is itself
    // drawn in pure black would be left out as well.
    std::vector<Draw> out;
    for (const Draw& d : draws) {
      const bool shadow = d.color.r == 0 && d.color.g == 0 && d.color.b == 0;
      if (!shadow) out.push_back(d);
    }
    return out;
  }
};

bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The overlay reads global state: the display settings, the default text renderer and the server
// clocks. The fixture replaces all three and puts them back, so other tests in the process are not
// affected.
class FpsPingOverlayTest : public ::testing::Test {
 protected:
  // The settings are saved before any test changes them. The wall clock is fixed at 45,247,250 ms
  // after midnight, so the second shown is 7 and the extra 250 ms must not alter it.
  void SetUp() override {
    saved_ = ConfigManager::get().display;
    qm::shared::text::set_default_text_renderer(&font);
    reset_server_time_sync();
    // 12:34:07 on the server (no reply yet: the local wall clock).
    set_server_time_clocks({[] { return std::int64_t{1'000'000}; },
                            [] { return std::int64_t{(12 * 3600 + 34 * 60 + 7) * 1000 + 250}; }});
  }
  void TearDown() override {
    ConfigManager::get().display = saved_;
    // The font is a member of this fixture, so the global pointer to it has to be cleared before
    // the fixture is destroyed.
    qm::shared::text::set_default_text_renderer(nullptr);
    set_server_time_clocks({});
    reset_server_time_sync();
  }
  // Writes all three switches on every call, so a test never depends on the user's settings or on
  // an earlier call.
  void show(bool time, bool fps, bool latency) {
    auto& d = ConfigManager::get().display;
    d.showTime = time;
    d.showFps = fps;
    d.showLatency = latency;
  }

  RecordingFont font;
  qm::test::RecordingRenderer renderer{std::make_shared<qm::test::CallRecord>()};

 private:
  ConfigManager::DisplaySection saved_;
};

TEST_F(FpsPingOverlayTest, AllSettingsOffDrawsAndMeasuresNothing) {
  show(false, false, false);
  draw_fps_ping_overlay(&renderer, 50);
  EXPECT_TRUE(font.draws.empty());
  EXPECT_EQ(font.measures, 0);
}

// Lines are 19 pixels apart: 140, 159, 178. A hidden line leaves no gap, which is why the ping
// moves up to 140 when it is shown alone.
TEST_F(FpsPingOverlayTest, LinesStackFromY140InOrderTimeFpsPing) {
  show(false, false, true);
  draw_fps_ping_overlay(&renderer, 40);
  ASSERT_EQ(font.texts().size(), 1u);
  EXPECT_EQ(font.texts()[0].y, 140);
  EXPECT_EQ(font.texts()[0].x, 8);

  // Draws pile up across calls, so the earlier ping line has to go before the next count.
  font.draws.clear();
  show(true, true, true);
  draw_fps_ping_overlay(&renderer, 40);
  const auto texts = font.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].y, 140);
  EXPECT_EQ(texts[1].text, "FPS: 0");
  EXPECT_EQ(texts[1].y, 159);
  EXPECT_EQ(texts[2].text, "Ping: 40 ms");
  EXPECT_EQ(texts[2].y, 178);
  for (const auto& d : texts) EXPECT_EQ(d.size, 13);
  // Each line has its black shadow one pixel down and right.
  ASSERT_EQ(font.draws.size(), 6u);
  // The first recorded draw is the shadow of the first line. The shadow must come before its text,
  // or it would cover it.
  EXPECT_EQ(font.draws[0].x, texts[0].x + 1);
  EXPECT_EQ(font.draws[0].y, 141);
}

// Each limit is tested on both sides. Up to 80 ms is green, 81 to 150 is amber and anything from
// 151 is red. A latency of -1 shows dashes in grey, while 0 is a real reading and stays green.
TEST_F(FpsPingOverlayTest, PingColourByLatency) {
  const RgbaColor green{90, 220, 110, 255}, amber{230, 200, 80, 255}, red{225, 90, 90, 255},
      grey{160, 160, 160, 255};
  struct Case {
    std::int32_t latency;
    const char* text;
    RgbaColor color;
  } cases[] = {{0, "Ping: 0 ms", green},     {80, "Ping: 80 ms", green},
               {81, "Ping: 81 ms", amber},   {150, "Ping: 150 ms", amber},
               {151, "Ping: 151 ms", red},   {2000, "Ping: 2000 ms", red},
               {-1, "Ping: --", grey}};
  show(false, false, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latency);
    font.draws.clear();
    draw_fps_ping_overlay(&renderer, c.latency);
    ASSERT_EQ(font.texts().size(), 1u);
    EXPECT_EQ(font.texts()[0].text, c.text);
    EXPECT_TRUE(same(font.texts()[0].color, c.color));
  }
}

// Two digits take 14 pixels and the single "7" takes 7, so half of the spare width, 3 after
// integer division, is added to the left edge of 8 and the text starts at 11.
TEST_F(FpsPingOverlayTest, SecondsAreCentredInTheWidthOfTwoDigits) {
  show(true, false, false);
  draw_fps_ping_overlay(&renderer, -1);
  ASSERT_EQ(font.texts().size(), 1u);
  EXPECT_EQ(font.texts()[0].text, "7");
  EXPECT_EQ(font.texts()[0].x, 8 + (14 - 7) / 2);
  EXPECT_TRUE(same(font.texts()[0].color, RgbaColor{255, 255, 255, 255}));
}

TEST_F(FpsPingOverlayTest, NoRendererDrawsNothing) {
  show(true, true, true);
  draw_fps_ping_overlay(nullptr, 10);
  EXPECT_TRUE(font.draws.empty());
}

// Each test starts with the profiler on and three registered windows, none of them opened. Tests
// pass in their own times in microseconds, so no real waiting is needed.
class ProfilerReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager.register_dialog(std::make_unique<DialogBox_ProfBank>());
    manager.register_dialog(std::make_unique<DialogBox_ProfShop>());
    manager.register_dialog(std::make_unique<DialogBox_ProfMail>());
    manager.toggle_window_profiler();
  }
  void TearDown() override {
    // Some tests have already switched the profiler off, and a plain toggle would turn it on
    // again. The switch also controls the global listing of GPU sections, which outlives this
    // manager.
    if (manager.profiler_on) manager.toggle_window_profiler();
    UiTheme::set_current(0);
  }

  DialogManager manager{nullptr, nullptr};
};

// The first call only opens the measuring window. A report needs a full 1,000,000 microseconds,
// and the next window starts at the time of the closing call with its frame count at zero. Five
// lines appear even when no dialog was timed; each timed dialog adds one.
TEST_F(ProfilerReportTest, ReportClosesAtOneSecondNotBefore) {
  const std::uint64_t t0 = 5'000'000;
  manager.update_profiler_report(t0);
  manager.update_profiler_report(t0 + 999'999);
  EXPECT_TRUE(manager.profiler_report_lines.empty());
  manager.update_profiler_report(t0 + 1'000'000);
  EXPECT_EQ(manager.profiler_report_lines.size(), 5u);
  EXPECT_EQ(manager.profiler_window_start_us, t0 + 1'000'000);
  EXPECT_EQ(manager.profiler_frame_count, 0u);
}

// Worked through with 100 frames of 10 ms. The three draw times add up to 250,000 microseconds, or
// 2.50 ms per frame, which is 25 % of the frame and leaves 7.50 ms for the rest. The 300 recolours
// become 3 per frame. Window 3 has 150,000 / 100 = 1.500 ms, and an id with no dialog is listed as
// "?".
TEST_F(ProfilerReportTest, ReportLinesFromTheCounters) {
  UiTheme::set_current(3);
  const std::uint64_t t0 = 5'000'000;
  manager.update_profiler_report(t0);
  for (int i = 0; i < 300; ++i) UiTheme::count_recolor();
  manager.add_window_draw_time(3, 150'000);
  manager.add_window_draw_time(7, 50'000);
  manager.add_window_draw_time(42, 50'000);  // no window under 42
  // The opening call above is not counted as a frame, so these 100 calls give exactly 100 frames,
  // and the last one reaches the full second.
  for (int k = 1; k <= 100; ++k) manager.update_profiler_report(t0 + 10'000 * k);
  const auto& lines = manager.profiler_report_lines;
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "FPS 100  (10.00 ms/cuadro)   tema: Frost (3)");
  EXPECT_EQ(lines[1], "Ventanas: 2.50 ms/cuadro (25 %)   colores traducidos: 3/cuadro");
  EXPECT_EQ(lines[2], "Resto del cuadro (mapa, personajes, monturas, HUD): 7.50 ms");
  // Searching backwards from position 0 can only match at the start of the line, so this checks
  // the fixed beginning and leaves the measured values after it open.
  EXPECT_EQ(lines[3].rfind("ms/cuadro (cada etapa espera a la placa: incluye la GPU; los FPS "
                           "bajan solo con /perf): piso ",
                           0),
            0u);
  EXPECT_EQ(lines[4].rfind("dentro de objetos: jugadores ", 0), 0u);
  EXPECT_EQ(lines[5], "   1. DialogBox_ProfBank (id 3): 1.500 ms");
  // Equal times: the larger id first.
  EXPECT_EQ(lines[6], "   2. ? (id 42): 0.500 ms");
  EXPECT_EQ(lines[7], "   3. DialogBox_ProfShop (id 7): 0.500 ms");
  // The per-window times are emptied with each report, so the next second starts from nothing.
  EXPECT_TRUE(manager.profiler_report_table.empty());
}

// The section text comes from a free function, yet it follows the manager's switch through shared
// state. With the profiler off, the GPU part disappears and the processor sections remain.
TEST_F(ProfilerReportTest, CardSectionsAreListedOnlyWhileTheProfilerIsOn) {
  EXPECT_NE(format_render_sections().find("GPU profundidad"), std::string::npos);
  manager.toggle_window_profiler();
  const std::string off = format_render_sections();
  EXPECT_EQ(off.find("GPU"), std::string::npos);
  EXPECT_EQ(off.rfind("jugadores ", 0), 0u);
  EXPECT_NE(off.find("   efectos Vover2 "), std::string::npos);
}

TEST_F(ProfilerReportTest, PerfLineEveryFifthReport) {
  qm::test::LogCapture log;
  std::uint64_t now = 1'000'000;
  manager.update_profiler_report(now);
  // Each pass adds two frames 500 ms apart and so closes one report, which explains the "fps=2
  // cuadro=500.00ms" below. The integer division expects no log line up to report 4, one from 5 to
  // 9 and two at 10.
  for (int report = 1; report <= 10; ++report) {
    now += 500'000;
    manager.update_profiler_report(now);
    now += 500'000;
    manager.update_profiler_report(now);
    EXPECT_EQ(log.count("[PERF] mapa="), static_cast<std::size_t>(report / 5)) << report;
  }
  EXPECT_EQ(log.count("fps=2 cuadro=500.00ms | piso "), 2u);
}

// Times are divided by the frame count passed in: 9000 microseconds over 10 frames is 0.90 ms.
// Windows 9 and 7 tie at 0.30, and the larger id comes first. The text holds three entries, so
// window 42 does not appear.
TEST_F(ProfilerReportTest, CostliestWindowsOfTheLongPeriod) {
  manager.toggle_window_profiler();  // the long-period table fills either way
  manager.add_window_draw_time(3, 9000);
  manager.add_window_draw_time(7, 3000);
  manager.add_window_draw_time(9, 3000);
  manager.add_window_draw_time(42, 100);
  EXPECT_TRUE(manager.profiler_report_table.empty());
  EXPECT_EQ(manager.take_costliest_windows_text(10),
            "DialogBox_ProfBank 0.90 DialogBox_ProfMail 0.30 DialogBox_ProfShop 0.30");
  // Taking the text also empties the table. A second call finds nothing, and each period covers
  // only its own draws.
  EXPECT_EQ(manager.take_costliest_windows_text(10), "");
}

// With no frames there is nothing to divide by, so the text is empty. The table is cleared all the
// same; otherwise these 9 ms would be counted in the following period.
TEST_F(ProfilerReportTest, ZeroFramesGiveEmptyTextAndStillClear) {
  manager.add_window_draw_time(3, 9000);
  EXPECT_EQ(manager.take_costliest_windows_text(0), "");
  EXPECT_TRUE(manager.long_period_table.empty());
}

TEST_F(ProfilerReportTest, ToggleClearsTheCountersAndSwitchesFinishMode) {
  manager.update_profiler_report(1'000'000);
  // One microsecond past the full second, so a finished report exists for the toggle to clear.
  manager.update_profiler_report(2'000'001);
  manager.add_window_draw_time(3, 10);
  ASSERT_FALSE(manager.profiler_report_lines.empty());
  manager.toggle_window_profiler();
  EXPECT_FALSE(manager.profiler_on);
  EXPECT_FALSE(render_sections_gpu_listed());
  EXPECT_TRUE(manager.profiler_report_lines.empty());
  EXPECT_TRUE(manager.profiler_report_table.empty());
  EXPECT_EQ(manager.profiler_window_start_us, 0u);
  EXPECT_EQ(manager.profiler_last_frame_us, 0u);
  EXPECT_EQ(manager.profiler_windows_draw_us, 0u);
  // The long-period table is the exception: it is filled whether the profiler is on or off, so the
  // entry for window 3 survives the switch.
  EXPECT_EQ(manager.long_period_table.size(), 1u);
}

TEST_F(ProfilerReportTest, DrawAllTimesOpenWindowsAndDrawsTheReportPanel) {
  // The record is shared with the maker, so the test can still read the calls after the renderer
  // has been handed over to the global backend.
  auto record = std::make_shared<qm::test::CallRecord>();
  qm::shared::render::install_renderer_maker(
      [record] { return std::make_unique<qm::test::RecordingRenderer>(record); });
  ASSERT_TRUE(qm::shared::render::create_renderer(0));
  RecordingFont font;
  qm::shared::text::set_default_text_renderer(&font);
  manager.enable_dialog(9, 0, 0, 0, "");

  manager.draw_all();  // starts the report window: nothing to show yet
  auto* mail = static_cast<DialogBox_ProfMail*>(manager.get_dialog(9));
  EXPECT_EQ(mail->draws, 1);
  EXPECT_EQ(manager.long_period_table.count(9), 1u);
  EXPECT_EQ(manager.long_period_table.count(3), 0u);  // closed windows are not drawn
  EXPECT_EQ(record->find("renderer.fill_rect"), nullptr);

  // Must not be 0, because that marks a measuring window that has not been started, and the next
  // draw would then open one instead of reporting.
  manager.profiler_window_start_us = 1;  // long ago: the next draw reports
  manager.draw_all();
  const auto& lines = manager.profiler_report_lines;
  ASSERT_EQ(lines.size(), 6u);
  std::size_t widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, line.size());
  // The panel is sized from the longest line at 7 pixels per byte plus 6 on each side, and from
  // six lines of 15 plus 4 above and below, so 98 high. With its corner at 4,4 the text therefore
  // starts at 10,8.
  const std::string panel = "renderer.fill_rect 4,4 " + std::to_string(widest * 7 + 12) + "x" +
                            std::to_string(15 * 6 + 8) + " a200";
  EXPECT_NE(record->find(panel), nullptr) << panel;
  // Six draws for six lines: unlike the overlay column, the report has no shadow copies.
  ASSERT_EQ(font.draws.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(font.draws[i].x, 10);
    EXPECT_EQ(font.draws[i].y, 8 + 15 * static_cast<int>(i));
    EXPECT_EQ(font.draws[i].text, lines[i]);
    EXPECT_TRUE(same(font.draws[i].color, RgbaColor{120, 255, 140, 255}));
  }

  // The font is local to this test, so the global pointer is cleared before it goes out of scope.
  // The renderer and its maker are global as well and would otherwise stay in place for later
  // tests.
  qm::shared::text::set_default_text_renderer(nullptr);
  qm::shared::render::destroy_renderer();
  qm::shared::render::install_renderer_maker({});
}

// Valid indices run from 0 to 7. Both 8 and -1 give the first theme's name, and setting them makes
// 0 current, so a bad stored index can never be read back.
TEST(UiThemeTest, NamesAndCurrentFallBackToTheFirstTheme) {
  struct Case {
    int index;
    const char* name;
    int current;
  } cases[] = {{0, "Oathmere (Legacy)", 0}, {3, "Frost", 3}, {7, "Arcane", 7},
               {8, "Oathmere (Legacy)", 0}, {-1, "Oathmere (Legacy)", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_STREQ(UiTheme::name(c.index), c.name);
    UiTheme::set_current(c.index);
    EXPECT_EQ(UiTheme::current(), c.current);
  }
  UiTheme::set_current(0);
}

}  // namespace
