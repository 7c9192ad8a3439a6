// The window manager's per-frame drawing over 40 open windows, under a
// recolouring theme beside the plain one. No renderer is installed: each
// window passes its colours through the same preparation a real draw does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "client/render/color_rules.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/ui_theme.h"

namespace {

// Each benchmark builds its own manager and fills it with ColourWindow dialogs before the timed
// loop, so only draw_all is measured. That call reaches each window's on_draw, which adds its
// prepared colours to g_sink, the value that keeps the work from being optimised away. The theme
// is set through a static call and is therefore shared state.
constexpr int kOpenWindows = 40;
constexpr int kColoursPerWindow = 12;

std::uint32_t g_sink = 0;

class ColourWindow : public DialogBox_Placeholder {
 public:
  using DialogBox_Placeholder::DialogBox_Placeholder;
  void on_draw() override {
    for (int i = 0; i < kColoursPerWindow; ++i) {
      // Red runs from 20 to 119 (20 + 11 * 9), so the cast never wraps within twelve colours.
      const qm::shared::render::RgbaColor colour{static_cast<std::uint8_t>(20 + i * 9),
                                                 static_cast<std::uint8_t>(id), 22, 255};
      const auto drawn = qm::shared::render::prepare_color(&colour, true);
      g_sink += drawn.r + drawn.g + drawn.b;
    }
  }
};

void run_draw_all(benchmark::State& state, int theme) {
  UiTheme::set_current(theme);
  DialogManager manager(nullptr, nullptr);
  manager.create_all();
  int opened = 0;
  // The ids may run out before 40 windows are open, so the counter reports opened, not
  // kOpenWindows.
  for (int id = dialog_id::kFirst; id <= dialog_id::kLast && opened < kOpenWindows; ++id) {
    if (!dialog_id_in_use(id)) continue;
    auto window = std::make_unique<ColourWindow>(id, nullptr);
    window->set_rect(static_cast<std::int16_t>(id * 5), 100, 200, 150);
    manager.register_dialog(std::move(window));
    manager.enable_dialog(id, 0, 0, 0, nullptr);
    ++opened;
  }
  for (auto _ : state) {
    manager.draw_all();
    benchmark::DoNotOptimize(g_sink);
  }
  state.counters["windows"] = opened;
  // The theme outlives this manager, so it goes back to 0 for whatever runs next.
  UiTheme::set_current(0);
}

void BM_DrawAll_Theme3(benchmark::State& state) { run_draw_all(state, 3); }
void BM_DrawAll_Theme0_Baseline(benchmark::State& state) { run_draw_all(state, 0); }

}  // namespace

BENCHMARK(BM_DrawAll_Theme3);
BENCHMARK(BM_DrawAll_Theme0_Baseline);
BENCHMARK_MAIN();
