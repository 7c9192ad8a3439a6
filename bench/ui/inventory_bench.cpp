// One frame of the bag: its draw (with the hover hit test over every item)
// and a press that ring-tests every item, for a bag of 50 items beside one
// of 10. The cost per item should hardly grow with the number of items.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/input.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/bag/dialog_box_inventory.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_sprite_metadata.h"
#include "client/world/commands/mouse_cursor.h"
#include "tests/client/ui/hud/hud_test_support.h"
#include "bench/side_by_side.h"
#include "bench/ui/discarding_renderer.h"
#include "bench/ui/discarding_sheet.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kFrame = 20;

using NullRenderer = qm::bench::DiscardingRenderer;

// An opaque item sheet whose draws go nowhere.
class DiscardSheet : public qm::bench::DiscardingSheet {
 public:
  DiscardSheet() : DiscardingSheet(8, kFrame, kFrame) {
    // A round picture: the corners are see-through, as item art mostly is.
    std::vector<bool> mask(kFrame * kFrame);
    for (int y = 0; y < kFrame; ++y) {
      for (int x = 0; x < kFrame; ++x) mask[y * kFrame + x] = (x - 10) * (x - 10) + (y - 10) * (y - 10) <= 81;
    }
    for (int f = 0; f < 8; ++f) set_opacity_mask(f, mask);
  }
};

struct BagScene {
  qm::test::HudFixture hud;
  qm::test::TempDir folder;
  DiscardSheet* sheet = new DiscardSheet;
  DialogBox_Inventory* bag = nullptr;

  explicit BagScene(int items) {
    qm::shared::render::install_renderer_maker([] { return std::make_unique<NullRenderer>(); });
    qm::shared::render::create_renderer(0);
    hud.manager.create_all();
    hud.manager.reset();
    bag = dynamic_cast<DialogBox_Inventory*>(hud.manager.get_dialog(DialogBox_Inventory::kId));
    hud.game.item_sprites.set(2, sheet);
    std::ofstream(folder.path() / "meta.json") << R"([{"id": 1, "inventory_frame_index": 0},
      {"id": 2, "inventory_frame_index": 1}, {"id": 3, "inventory_frame_index": 2}])";
    ItemSpriteMetadata::load(ItemSpriteMetadata::instance(), (folder.path() / "meta.json").string());
    hud.game.item_table.resize(7000);
    for (int id = 100; id < 103; ++id) {
      auto d = std::make_unique<CItem>();
      d->id = static_cast<std::int16_t>(id);
      d->name = "Thing";
      d->display_id = static_cast<std::int16_t>(id - 99);
      hud.game.item_table[static_cast<std::size_t>(id)] = std::move(d);
    }
    hud.game.item_order.fill(-1);
    // Items in rows across the bag, overlapping a little as bags fill up.
    for (int slot = 0; slot < items; ++slot) {
      auto item = std::make_unique<CItem>();
      item->id = static_cast<std::int16_t>(100 + slot % 3);
      item->count = 1;
      item->x = static_cast<std::int16_t>(-10 + (slot % 10) * 17);
      item->y = static_cast<std::int16_t>(-20 + (slot / 10) * 26);
      hud.player.inventory[static_cast<std::size_t>(slot)] = std::move(item);
      hud.game.item_order[static_cast<std::size_t>(slot)] = static_cast<std::int8_t>(slot);
    }
  }
  ~BagScene() {
    ItemSpriteMetadata::instance().clear();
    qm::shared::render::destroy_renderer();
    qm::shared::render::install_renderer_maker({});
  }
};

void bag_frame(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  BagScene scene(items);
  if (scene.bag == nullptr) {
    state.SkipWithError("no bag window");
    return;
  }
  auto* input = qm::shared::render::get_input();
  // The mouse rests over an item (the hover test stops there); the press
  // lands between items, so every item is ring-tested.
  const int over_x = scene.bag->x + 32 + 20;
  const int over_y = scene.bag->y + 44 + 5;
  const int gap_x = scene.bag->x + scene.bag->w - 4;
  const int gap_y = scene.bag->y + scene.bag->h - 4;
  for (auto _ : state) {
    input->begin_frame();
    input->feed_mouse_position(over_x, over_y);
    scene.bag->on_draw();
    input->feed_mouse_position(gap_x, gap_y);
    benchmark::DoNotOptimize(scene.bag->on_press());
    mouse_cursor::clear_selection();
  }
  state.counters["ns_per_item"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * items,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  benchmark::DoNotOptimize(scene.sheet->sink);
}

void BM_BagFrame_50Items(benchmark::State& state) { bag_frame(state); }
void BM_BagFrame_10Items_Baseline(benchmark::State& state) { bag_frame(state); }

}  // namespace

BENCHMARK(BM_BagFrame_50Items)->Arg(50);
BENCHMARK(BM_BagFrame_10Items_Baseline)->Arg(10);

// Both sides and the ratio of their costs per item, printed in one run.
int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double many = times.time_of("BM_BagFrame_50Items/50") / 50;
    const double few = times.time_of("BM_BagFrame_10Items_Baseline/10") / 10;
    if (many <= 0.0 || few <= 0.0) return;
    std::printf("bag frame per item: 50 items %.1f ns, 10 items %.1f ns, ratio %.2f (goal <= 1.3)\n", many, few,
                many / few);
  });
}
