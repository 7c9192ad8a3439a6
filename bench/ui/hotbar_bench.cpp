// One hotbar frame (placement, hit test, values and every draw call into a
// renderer that discards them) beside one frame of the classic bottom bar.
//
// The classic side is a stand-in: the classic HUD panel window is not in this
// tree, so BM_ClassicBarStandIn does the classic bar's per-frame work (the
// sprite-64 gauges: capped values, gauge widths, clipped frame draws and the
// value texts) with the same null renderer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "client/ui/hud/bar_pieces.h"
#include "client/ui/hud/button_bar.h"
#include "client/ui/hud/button_bar_draw.h"
#include "client/ui/hud/hotbar_layout.h"
#include "tests/client/ui/hud/button_bar_art.h"
#include "tests/support/recording_backend.h"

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

// Stand-in for the classic bar's frame (see the file comment).
void BM_ClassicBarStandIn_Baseline(benchmark::State& state) {
  BarScene scene;
  NullRenderer renderer;
  const qm::shared::render::RgbaColor white{255, 255, 255, 255};
  const char* sprite = "sprites/interface/64.png";
  const int W = 800, H = 600, ox = 0;
  std::size_t text_sink = 0;
  std::int64_t now = 100000;
  for (auto _ : state) {
    now += 16;
    const auto v = scene.host.vitals();
    renderer.draw_image(sprite, 0, static_cast<float>(H - 53), 800, 53, 0, 0, 800, 53, &white, false, false, nullptr,
                        0, 0);
    const auto gauge = [&](int value, int max, int width, int x, int y, int frame_y) {
      const int capped = std::min(value, max);
      const int f = max > 0 ? capped * width / max : 0;
      const int empty = std::clamp(width - f, 0, width);
      if (empty > 0) {
        renderer.draw_image(sprite, static_cast<float>(x), static_cast<float>(y), static_cast<float>(empty), 12, 0,
                            frame_y, empty, 12, &white, false, false, nullptr, 0, 0);
      }
      char text[16];
      std::snprintf(text, sizeof text, "%d", capped);
      text_sink += std::string(text).size();
    };
    gauge(v.hp, v.max_hp, 101, ox + 23, H - 43, 53);
    gauge(v.mp, v.max_mp, 101, ox + 23, H - 21, 53);
    gauge(v.sp, v.max_sp, 167, ox + 150, H - 45, 65);
    const std::int64_t need = std::max<std::int64_t>(v.next_level_exp, 0);
    const int exp_width = need > 0 ? static_cast<int>(v.experience * W / need) : 0;
    renderer.draw_image(sprite, 0, static_cast<float>(H - 53), static_cast<float>(std::min(W, std::max(exp_width, 0))),
                        3, 0, 80, W, 3, &white, false, false, nullptr, 0, 0);
    // Hover test of the six window buttons against the mouse.
    for (int b = 0; b < 6; ++b) text_sink += (380 > ox + 400 + b * 30 && 380 < ox + 428 + b * 30) ? 1u : 0u;
    benchmark::DoNotOptimize(now);
  }
  benchmark::DoNotOptimize(renderer.sink);
  benchmark::DoNotOptimize(text_sink);
}

}  // namespace

BENCHMARK(BM_HotbarFrame);
BENCHMARK(BM_ClassicBarStandIn_Baseline);
BENCHMARK_MAIN();
