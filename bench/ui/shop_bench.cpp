// One frame of the shop's classic list (every catalogue price measured for
// the price column, the visible rows drawn), for a shop of 140 goods beside
// one of 10. The cost per good should hardly grow with the number of goods.
// Text goes to the recording text back-end (fixed widths), so the figure is
// the window's own work, not a font's.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/item.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/npc/dialog_box_shop.h"
#include "tests/client/ui/hud/hud_test_support.h"
#include "bench/side_by_side.h"
#include "bench/ui/discarding_renderer.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_text.h"
#include "tests/support/shop_messages.h"

namespace {

using NullRenderer = qm::bench::DiscardingRenderer;

struct ShopScene {
  qm::test::HudFixture hud;
  qm::test::RecordingText texts;
  DialogBox_Shop* shop = nullptr;

  explicit ShopScene(int goods) {
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.manager.create_all();
    hud.game.item_table.resize(7000);
    std::vector<qm::test::ShopGood> list;
    for (int i = 0; i < goods; ++i) {
      const int id = 100 + i;
      auto d = std::make_unique<CItem>();
      d->id = static_cast<std::int16_t>(id);
      d->name = "Good number " + std::to_string(i);
      d->price = 10 + 37 * i;
      hud.game.item_table[static_cast<std::size_t>(id)] = std::move(d);
      list.push_back({static_cast<std::int16_t>(id), 0});
    }
    ShopCatalog::instance().set_game(&hud.game);
    const auto message = qm::test::shop_list_message(list, {{0, "Weapons"}, {5, "Armour"}});
    ShopCatalog::instance().set_list(message.data(), message.size());
    hud.manager.enable_dialog(DialogBox_Shop::kId, 1, 0, 0, "Keeper");
    shop = dynamic_cast<DialogBox_Shop*>(hud.manager.get_dialog(DialogBox_Shop::kId));
    if (shop != nullptr) shop->grid_view = false;
  }
  ~ShopScene() {
    ShopCatalog::instance().clear();
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
};

void shop_frame(benchmark::State& state) {
  const int goods = static_cast<int>(state.range(0));
  ShopScene scene(goods);
  if (scene.shop == nullptr || !scene.shop->enabled) {
    state.SkipWithError("no shop window");
    return;
  }
  auto* input = qm::shared::render::get_input();
  // The mouse rests on the third row, so a row is hovered and its tooltip shown.
  const int mx = scene.shop->x + 100;
  const int my = scene.shop->y + 72 + 22 * 2 + 10;
  for (auto _ : state) {
    input->begin_frame();
    input->feed_mouse_position(mx, my);
    scene.shop->on_draw();
    scene.texts.draws.clear();
  }
  state.counters["ns_per_good"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * goods,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ShopListFrame_140Goods(benchmark::State& state) { shop_frame(state); }
void BM_ShopListFrame_10Goods_Baseline(benchmark::State& state) { shop_frame(state); }

}  // namespace

BENCHMARK(BM_ShopListFrame_140Goods)->Arg(140);
BENCHMARK(BM_ShopListFrame_10Goods_Baseline)->Arg(10);

// Both sides and the ratio of their costs per good, printed in one run.
int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double many = times.time_of("BM_ShopListFrame_140Goods/140") / 140;
    const double few = times.time_of("BM_ShopListFrame_10Goods_Baseline/10") / 10;
    if (many <= 0.0 || few <= 0.0) return;
    std::printf("shop list frame per good: 140 goods %.1f ns, 10 goods %.1f ns, ratio %.2f (goal <= 1.5)\n", many, few,
                many / few);
  });
}
