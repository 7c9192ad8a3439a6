// The war bar's cost on the real renderer (run under Xvfb): a banner frame
// with 10 and with 200 mana segments, and the mana bar's row gradient as one
// vertex array beside one fill call per pixel row (the baseline). Goals: the
// vertex array at least 4x faster, 200 segments at most 25x the cost of 10.
#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/crusade/crusade_hud.h"

namespace {

using qm::shared::render::IRenderer;

IRenderer* renderer_once() {
  static IRenderer* r = (qm::shared::render::create_renderer(0) &&
                         qm::shared::render::sfml_renderer()->create_render_textures())
                            ? qm::shared::render::get_renderer()
                            : nullptr;
  return r;
}

void war_with(int needed) {
  CrusadeHudState& s = crusade_hud_state();
  CrusadeHud::reset(s);
  CrusadeHud::update(s, 600, 6, 7, static_cast<std::uint16_t>(needed * 2 / 3),
                     static_cast<std::uint16_t>(needed / 2), static_cast<std::uint16_t>(needed), 1, 2,
                     30, 40);
}

void BM_BannerFrame(benchmark::State& state) {
  IRenderer* r = renderer_once();
  if (r == nullptr) {
    state.SkipWithError("no renderer");
    return;
  }
  ConfigManager::get().display.crusadeProgressBarStyle = 2;
  war_with(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    r->begin_frame();
    CrusadeHud::render(crusade_hud_state(), r);
    r->present();
    glFinish();
  }
  state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BannerFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// One bar of 10 filled segments, 8 rows each, as the banner's track would be.
std::vector<ManaSpan> spans() {
  std::vector<ManaSpan> out;
  for (int i = 0; i < 10; ++i) out.push_back({100.0f + 16.0f * static_cast<float>(i), 14.0f});
  return out;
}

template <bool kVertexArray>
void BM_ManaRows(benchmark::State& state) {
  IRenderer* r = renderer_once();
  if (r == nullptr) {
    state.SkipWithError("no renderer");
    return;
  }
  const std::vector<ManaSpan> bar = spans();
  for (auto _ : state) {
    r->begin_frame();
    for (int row = 0; row < 40; ++row) {
      if (kVertexArray) {
        fill_mana_rows(r, bar.data(), bar.size(), 10 + row * 10, 8, row & 1);
      } else {
        fill_mana_rows_per_call(r, bar.data(), bar.size(), 10 + row * 10, 8, row & 1);
      }
    }
    r->present();
    glFinish();
  }
}
BENCHMARK_TEMPLATE(BM_ManaRows, true)->Name("BM_ManaRowsVertexArray")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ManaRows, false)->Name("BM_ManaRowsFillPerRow")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    const double few = r.time_of("BM_BannerFrame/10");
    const double many = r.time_of("BM_BannerFrame/200");
    const double array = r.time_of("BM_ManaRowsVertexArray");
    const double rows = r.time_of("BM_ManaRowsFillPerRow");
    if (few > 0 && many > 0) {
      std::printf("200 segments cost %.2fx of 10 (goal at most 25x)\n", many / few);
    }
    if (array > 0 && rows > 0) {
      std::printf("vertex array %.2fx faster than a fill per row (goal at least 4x)\n", rows / array);
    }
  });
}
