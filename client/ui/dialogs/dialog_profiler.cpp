// The window profiler: per-window draw times, the once-a-second report shown
// in a panel at the top left, and the costliest windows of the 30-second line.
#include <cxxabi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <typeinfo>
#include <utility>

#include "client/base/logger.h"
#include "client/core/frame_phase_timer.h"
#include "client/core/game.h"
#include "client/core/perf_overlay.h"
#include "client/render/backend.h"
#include "client/render/color_rules.h"
#include "client/render/renderer.h"
#include "client/render/text/styled_text.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/ui_theme.h"
#include "client/world/screen/screen_on_game.h"

namespace {

// The test is "not more than", so a report needs at least 1,000,000 microseconds to have passed.
constexpr std::uint64_t kReportWindowUs = 999'999;
constexpr std::size_t kReportWindows = 6;
constexpr std::size_t kCostliestWindows = 3;
constexpr std::uint32_t kPerfLogEvery = 5;
constexpr qm::shared::render::RgbaColor kPanelColor{0, 0, 0, 200};
constexpr qm::shared::render::RgbaColor kReportTextColor{120, 255, 140, 255};

// A steady clock never runs backwards, so the unsigned differences taken from it cannot wrap to
// huge values.
std::uint64_t steady_us() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// Text beyond 511 characters is cut. The arguments go straight to snprintf, so they must match the
// pattern and strings must be passed as char pointers. The long phase and section texts are joined
// with + instead, which keeps them whole.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  char buffer[512];
  std::snprintf(buffer, sizeof(buffer), pattern, args...);
  return buffer;
}

// Largest first; equal times put the larger id first.
std::vector<std::pair<std::uint64_t, int>> by_cost(const std::map<int, std::uint64_t>& table) {
  std::vector<std::pair<std::uint64_t, int>> list;
  list.reserve(table.size());
  for (const auto& [id, us] : table) list.emplace_back(us, id);
  std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a > b; });
  return list;
}

std::string current_map_key() {
  Screen_OnGame* screen = get_game_screen();
  if (screen == nullptr || screen->owner() == nullptr) return {};
  return screen->owner()->map_key;
}

}  // namespace

std::string DialogManager::window_class_name(int id) const {
  const IDialogBox* dialog = get_dialog(id);
  if (dialog == nullptr) return "?";
  // Dereferencing makes typeid report the derived class of the window rather than IDialogBox.
  const char* mangled = typeid(*dialog).name();
  int status = 0;
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && plain != nullptr ? plain : mangled;
  // __cxa_demangle allocates its result with malloc and the caller must free it. The name has been
  // copied by now, and freeing null after a failure does nothing.
  std::free(plain);
  if (name.rfind("class ", 0) == 0) name.erase(0, 6);
  return name;
}

void DialogManager::add_window_draw_time(int id, std::uint64_t microseconds) {
  // Collected even while the profiler is off, because take_costliest_windows_text reads this table
  // independently of the on-screen report.
  long_period_table[id] += microseconds;
  if (!profiler_on) return;
  profiler_report_table[id] += microseconds;
  profiler_windows_draw_us += microseconds;
}

void DialogManager::draw_all() {
  Screen_OnGame* screen = get_game_screen();
  if (screen != nullptr && screen->observer_mode != 0 && game != nullptr &&
      !game->check_view_restriction()) {
    return;
  }
  // Comes before the windows draw, so a report covers completed frames only: after k measured
  // intervals the table holds the draw times of the same k frames. This frame's times then go into
  // the next period.
  if (profiler_on) update_profiler_report(steady_us());
  // Layer 0 comes first and layer 2 last, so higher layers cover lower ones.
  for (const auto& order : draw_order_) {
    // A window may open or close others while it draws; walk a copy.
    const std::vector<std::uint8_t> ids = order;
    for (std::uint8_t id : ids) {
      // Looked up afresh for each id, so a window closed by one drawn earlier is skipped. A window
      // opened into the layer being walked is missing from the copy and first draws next frame.
      IDialogBox* dialog = get_dialog(id);
      if (dialog == nullptr || !dialog->enabled) continue;
      RecolorScope recolor(window_uses_theme_colours(id));
      const std::uint64_t start = steady_us();
      dialog->on_draw();
      // Uses the id instead of the dialog pointer, so timing does not depend on what on_draw did
      // to the window.
      add_window_draw_time(id, steady_us() - start);
    }
  }
  draw_profiler_box();
}

void DialogManager::draw_profiler_box() const {
  qm::shared::render::IRenderer* renderer = qm::shared::render::get_renderer();
  if (!profiler_on || profiler_report_lines.empty() || renderer == nullptr) return;
  int line_height = qm::shared::text::get_line_height(0, 0);
  if (line_height < 14) line_height = 13;
  std::int32_t widest = 0;
  for (const std::string& line : profiler_report_lines) {
    // The width is taken from the low 32 bits of the measured value; the mask drops the upper
    // half.
    const auto width = static_cast<std::int32_t>(
        qm::shared::text::measure_text(0, line.c_str(), 0, false) & 0xFFFFFFFFu);
    widest = std::max(widest, width);
  }
  const auto count = static_cast<std::int32_t>(profiler_report_lines.size());
  // The panel starts at 4 and the text at x 10, so the extra 12 leaves 6 pixels on either side of
  // the widest line. Five lines of 16 pixels give a height of 88, with 4 pixels free above and
  // below.
  renderer->fill_rect(4, 4, widest + 12, line_height * count + 8, &kPanelColor);
  qm::shared::text::TextStyle style;
  style.color = kReportTextColor;
  style.opacity = 1.0f;
  style.effect = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    qm::shared::text::draw_text(0, 10, 8 + i * line_height, profiler_report_lines[i].c_str(),
                                &style);
  }
}

void DialogManager::toggle_window_profiler() {
  profiler_on = !profiler_on;
  set_gpu_finish_mode(profiler_on);
  set_render_sections_gpu_listed(profiler_on);
  profiler_report_counter = 0;
  // Zero in the period start and the last frame time means "not started". The next update
  // therefore opens a new period, and the time spent switched off is not counted as one very long
  // frame.
  profiler_window_start_us = 0;
  profiler_last_frame_us = 0;
  profiler_frame_interval_sum_us = 0;
  profiler_frame_count = 0;
  profiler_windows_draw_us = 0;
  profiler_report_table.clear();
  profiler_report_lines.clear();
  profiler_recolor_baseline = UiTheme::recolor_count();
}

void DialogManager::update_profiler_report(std::uint64_t now) {
  // The first frame has no predecessor, so it adds neither an interval nor a frame.
  if (profiler_last_frame_us != 0) {
    profiler_frame_interval_sum_us += now - profiler_last_frame_us;
    ++profiler_frame_count;
  }
  profiler_last_frame_us = now;
  if (profiler_window_start_us == 0) {
    profiler_window_start_us = now;
    profiler_recolor_baseline = UiTheme::recolor_count();
    return;
  }
  // Also guarantees that the divisions by the frame count below never divide by zero.
  if (now - profiler_window_start_us <= kReportWindowUs || profiler_frame_count == 0) return;

  // 60 frames in 1,000,000 microseconds give 60 FPS and 16.67 ms per frame. With 300,000
  // microseconds of window drawing, the windows take 5.00 ms or 30 %, and 11.67 ms remain for the
  // rest.
  const double frames = profiler_frame_count;
  const double fps = frames * 1e6 / static_cast<double>(now - profiler_window_start_us);
  const double frame_ms = static_cast<double>(profiler_frame_interval_sum_us) / frames / 1000.0;
  const double windows_ms = static_cast<double>(profiler_windows_draw_us) / frames / 1000.0;
  const double windows_share = frame_ms > 0.0 ? windows_ms * 100.0 / frame_ms : 0.0;
  // Held at zero in case the measured window time exceeds the frame time.
  const double rest_ms = frame_ms - windows_ms > 0.0 ? frame_ms - windows_ms : 0.0;
  const double recolors =
      static_cast<double>(UiTheme::recolor_count() - profiler_recolor_baseline) / frames;
  const int theme = UiTheme::current();
  const std::string phases = format_frame_phases();
  const std::string sections = format_render_sections();

  // The lines stay in place until the next report replaces them, so the panel shows the same
  // figures for about a second.
  profiler_report_lines.clear();
  profiler_report_lines.push_back(format("FPS %.0f  (%.2f ms/cuadro)   tema: %s (%d)", fps, frame_ms,
                                         UiTheme::name(theme), theme));
  profiler_report_lines.push_back(
      format("Ventanas: %.2f ms/cuadro (%.0f %%)   colores traducidos: %.0f/cuadro", windows_ms,
             windows_share, recolors));
  profiler_report_lines.push_back(
      format("Resto del cuadro (mapa, personajes, monturas, HUD): %.2f ms", rest_ms));
  profiler_report_lines.push_back(
      "ms/cuadro (cada etapa espera a la placa: incluye la GPU; los FPS bajan solo con /perf): " +
      phases);
  profiler_report_lines.push_back("dentro de objetos: " + sections);
  const auto windows = by_cost(profiler_report_table);
  for (std::size_t i = 0; i < windows.size() && i < kReportWindows; ++i) {
    const auto [us, id] = windows[i];
    profiler_report_lines.push_back(format("  %2d. %s (id %d): %.3f ms", static_cast<int>(i + 1),
                                           window_class_name(id).c_str(), id,
                                           static_cast<double>(us) / frames / 1000.0));
  }

  ++profiler_report_counter;
  // The counter has already been raised, so the log gets the 5th, 10th and 15th report after
  // switching on, roughly one line every five seconds.
  if (profiler_report_counter % kPerfLogEvery == 0 && qm::logger::is_enabled(qm::logger::log)) {
    std::string line = "[PERF] mapa=" + current_map_key();
    line += format(" fps=%.0f cuadro=%.2fms | ", fps, frame_ms);
    line += phases + " | " + sections;
    qm::logger::write(0, qm::logger::log, line);
  }

  // Starts the next period at this same instant. profiler_last_frame_us is kept, so the interval
  // to the next frame is counted and no time is lost between periods.
  profiler_window_start_us = now;
  profiler_frame_count = 0;
  profiler_frame_interval_sum_us = 0;
  profiler_windows_draw_us = 0;
  profiler_report_table.clear();
  profiler_recolor_baseline = UiTheme::recolor_count();
}

std::string DialogManager::take_costliest_windows_text(std::uint32_t frames) {
  const auto windows = by_cost(long_period_table);
  // Emptied before the check for zero frames, so such a call discards the collected times and
  // returns an empty text.
  long_period_table.clear();
  std::string text;
  if (frames == 0) return text;
  for (std::size_t i = 0; i < windows.size() && i < kCostliestWindows; ++i) {
    if (!text.empty()) text += ' ';
    text += window_class_name(windows[i].second);
    // 90,000 microseconds over 1,800 frames are printed as 0.05.
    text += format(" %.2f", static_cast<double>(windows[i].first) / frames / 1000.0);
  }
  return text;
}
