// One hotbar frame (placement, hit test, values and every draw call into a
// renderer that discards them) beside one frame of the classic HUD panel in
// style 0 (the sprite-64 bar, its gauges, texts and effects, drawn through
// sheets that discard their draws).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/ui/discarding_sheet.h"
#include "client/core/settings/config_manager.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/dialog_box_hud_panel.h"
#include "client/ui/hud/hotbar_layout.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/client/ui/hud/hud_test_support.h"
#include "tests/support/recording_backend.h"
#include "tests/support/recording_sprite.h"

namespace {

// Takes every call and keeps nothing.
class NullRenderer : public qm::test::RecordingRenderer {
 public:
  NullRenderer() : RecordingRenderer(std::make_shared<qm::test::CallRecord>()) {}
  void draw_image(const char*, float x, float y, float w, float h, std::int32_t, std::int32_t, std::int32_t,
                  std::int32_t, const qm::shared::render::RgbaColor*, bool, bool, const char*, float,
                  float) override {
    sink += x + y + w + h;
  }
  void fill_rect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h,
                 const qm::shared::render::RgbaColor*) override {
    sink += static_cast<float>(x + y + w + h);
  }
  float sink = 0.0f;
};

// Texts and vertex arrays are built, then dropped.
class NullOutput : public qm::hud::BarOutput {
 public:
  void text(qm::shared::render::IRenderer&, const std::string& t, float x, float, int, int,
            const qm::shared::render::RgbaColor&) override {
    sink += t.size() + static_cast<std::size_t>(x);
  }
  void vertices(qm::shared::render::IRenderer&, qm::hud::BarPrimitive, const std::vector<qm::hud::BarVertex>& v,
                const qm::hud::BarTexture*, bool) override {
    sink += v.size();
  }
  void tooltip(const std::string& t, float, float) override { sink += t.size(); }
  std::size_t sink = 0;
};

struct BarScene {
  qm::test::BarArtFolder folder;
  qm::test::FakeBarHost host;
  BarScene() {
    qm::test::write_bar_art(folder, true);
    qm::hud::button_bar_pieces_loaded();
    qm::hud::reset_hotbar_layout();
    qm::hud::hotbar_layout("Bench");
    qm::hud::set_hotbar_small(false);
    qm::hud::set_hotbar_slot_count(10);
    host.items[200] = {true, "Red Potion", 1, 4};
    host.items[201] = {true, "Blue Potion", 1, 5};
    host.items[300] = {true, "Arrow", 2, 0};
    host.inventory[0] = {200, 12};
    host.inventory[1] = {201, 7};
    host.inventory[2] = {300, 1500};
    for (int i = 0; i < 10; i += 2) qm::hud::set_hotbar_spell(i, i + 1);
    for (int i = 1; i < 10; i += 2) qm::hud::set_hotbar_item(i, 300);
    host.cooldown_fraction[3] = 0.4f;
  }
  ~BarScene() { qm::hud::reset_hotbar_layout(); }
};

void BM_HotbarFrame(benchmark::State& state) {
  BarScene scene;
  NullRenderer renderer;
  NullOutput out;
  qm::hud::BarFrameInput in;
  in.mouse_x = 380;
  in.mouse_y = 555;
  std::int64_t now = 100000;
  int rect[4];
  for (auto _ : state) {
    in.now = (now += 16);
    benchmark::DoNotOptimize(qm::hud::draw_button_bar(renderer, scene.host, in, out, rect));
  }
  benchmark::DoNotOptimize(renderer.sink);
  benchmark::DoNotOptimize(out.sink);
}

// A sheet of the right frame sizes whose draws go nowhere.
class DiscardSheet : public qm::bench::DiscardingSheet {
 public:
  DiscardSheet() : DiscardingSheet(20, 101, 12) {}
};

// The classic HUD panel's frame, with the game, player and windows of the
// HUD tests and a discarding sheet as sprite 64.
void BM_ClassicHudPanelFrame_Baseline(benchmark::State& state) {
  qm::test::HudFixture hud;
  hud.manager.create_all();
  hud.manager.reset();
  auto* panel = dynamic_cast<DialogBox_HudPanel*>(hud.manager.get_dialog(dialog_id::kHudPanel));
  if (panel == nullptr) {
    state.SkipWithError("no HUD panel");
    return;
  }
  auto* sheet = new DiscardSheet;
  hud.game.sprites.set(qm::hud::kClassicBarSprite, sheet);
  ConfigManager::get().set_hud_style(0);
  hud.player.hp = 70;
  hud.player.mp = 40;
  hud.player.sp = 55;
  qm::test::HudFixture::mouse(380, 555);
  for (auto _ : state) {
    hud.now += 16;
    panel->on_draw();
    qm::hud::clear_hud_overlays();
  }
  benchmark::DoNotOptimize(sheet->sink);
}

}  // namespace

BENCHMARK(BM_HotbarFrame);
BENCHMARK(BM_ClassicHudPanelFrame_Baseline);
BENCHMARK_MAIN();
