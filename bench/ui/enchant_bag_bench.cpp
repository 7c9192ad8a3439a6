// One frame of the enchanting bag's fragment grid (18 kinds x 17 levels, 306
// counted cells, each with its count drawn in its colour step) beside 306
// bare rectangle fills on the same renderer. Shapes, pictures and text go to
// back-ends that keep nothing (text at fixed widths), so the figure is the
// window's own work, not a font's or a recorder's. Both run in interleaved
// repetitions and are compared by their medians: on a shared machine one
// long run of each can meet different loads.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/side_by_side.h"
#include "bench/ui/discarding_renderer.h"
#include "bench/ui/discarding_text.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/enchant/dialog_box_enchant.h"
#include "client/windows/items/item.h"
#include "tests/client/ui/hud/hud_test_support.h"

namespace {

// The skin's pictures are discarded too, or the recording of their paths
// would be the figure.
class NullRenderer : public qm::bench::DiscardingRenderer {
 public:
  void draw_image(const char*, float x, float y, float, float, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t, const qm::shared::render::RgbaColor*, bool, bool, const char*, float,
                  float) override {
    sink += static_cast<long>(x + y);
  }
};
constexpr int kCells = enchant::kFragmentKinds * enchant::kFragmentLevels;

struct BagScene {
  qm::test::HudFixture hud;
  qm::bench::DiscardingText texts;
  DialogBox_Enchant* window = nullptr;

  BagScene() {
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.manager.create_all();
    hud.game.item_table.resize(7000);
    auto definition = std::make_unique<CItem>();
    definition->id = 100;
    definition->name = "Sword";
    hud.game.item_table[100] = std::move(definition);
    // Every colour step and the thousands, across the grid.
    const int counts[] = {0, 1, 2, 4, 7, 12, 999, 2500};
    for (int kind = 0; kind < enchant::kFragmentKinds; ++kind) {
      for (int level = 0; level < enchant::kFragmentLevels; ++level) {
        hud.player.fragment_counts[static_cast<std::size_t>(kind)][static_cast<std::size_t>(level)] =
            counts[(kind + level) % 8];
      }
    }
    hud.manager.enable_dialog(DialogBox_Enchant::kId, 0, 0, 0, nullptr);
    window = dynamic_cast<DialogBox_Enchant*>(hud.manager.get_dialog(DialogBox_Enchant::kId));
    if (window == nullptr) return;
    window->main_shown = 0;
    window->bag_tab = enchant::kFragmentFamily;
    window->on_draw();
  }
  ~BagScene() {
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
};

void BM_FragmentGridFrame(benchmark::State& state) {
  BagScene scene;
  if (scene.window == nullptr || !scene.window->enabled) {
    state.SkipWithError("no enchanting window");
    return;
  }
  // The mouse off the bag: the grid alone, no tooltip.
  auto* input = qm::shared::render::get_input();
  input->begin_frame();
  input->feed_mouse_position(0, 599);
  for (auto _ : state) scene.window->on_draw();
  benchmark::DoNotOptimize(scene.texts.sink);
  state.counters["ns_per_cell"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCells,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_BareFills_Baseline(benchmark::State& state) {
  BagScene scene;
  auto* renderer = qm::shared::render::get_renderer();
  const qm::shared::render::RgbaColor colour{60, 70, 55, 160};
  for (auto _ : state) {
    for (int cell = 0; cell < kCells; ++cell) renderer->fill_rect(104 + 22 * (cell % 17), 88 + 18 * (cell / 17), 22, 18, &colour);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(renderer);
}

}  // namespace

BENCHMARK(BM_FragmentGridFrame);
BENCHMARK(BM_BareFills_Baseline);

int main(int argc, char** argv) {
  // Many short repetitions, interleaved, unless the command line says
  // otherwise (a later flag wins): the medians are what is compared.
  std::vector<char*> args(argv, argv + argc);
  char repetitions[] = "--benchmark_repetitions=15";
  char seconds[] = "--benchmark_min_time=0.2";
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.begin() + 1, {repetitions, seconds, interleave, aggregates});
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  return qm::bench::run_side_by_side(count, args.data(), [](const qm::bench::SideBySideReporter& times) {
    const double grid = times.time_of("BM_FragmentGridFrame");
    const double fills = times.time_of("BM_BareFills_Baseline");
    if (grid <= 0.0 || fills <= 0.0) return;
    std::printf("fragment grid frame (306 counted cells) %.0f ns, 306 bare fills %.0f ns, ratio %.2f (goal <= 3)\n",
                grid, fills, grid / fills);
  });
}
