// The war bar's drawing cost on the real renderer (run under Xvfb): a banner
// frame with 10 and with 200 mana segments, and the mana bar's row gradient
// as one vertex array beside one fill call per pixel row (the baseline).
// Goals: the vertex array at least 4x faster, 200 segments at most 25x the
// cost of 10.
//
// What is timed is the processor's side: building the draws and handing them
// to GL. The target is presented and the GPU waited for only once every
// kFramesPerDrain iterations; doing it every iteration lets the software
// rasteriser's present dominate both variants alike and hides the difference
// being measured (the pixels each variant colours are the same). The mana
// rows are timed twice: handed to GL, and with the renderer's sprite batch
// dropped before GL sees it, which leaves our code and the batch alone (both
// variants end in the same batch with the same quads, so the driver's share
// is the same for both).
#include <GL/gl.h>
#include <SFML/Graphics/Image.hpp>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/core/settings/config_manager.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/renderer.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/crusade/crusade_hud.h"
#include "tests/support/temp_dir.h"

namespace {

using qm::shared::render::IRenderer;

constexpr int kFramesPerDrain = 256;

// Hands the frame's pending quads to GL (or drops them), and presents, waits
// for the GPU and starts the next frame every kFramesPerDrain calls, so
// queued GL work stays bounded.
class Drain {
 public:
  explicit Drain(IRenderer* r, bool to_gl = true) : r_(r), to_gl_(to_gl) { r_->begin_frame(); }
  ~Drain() { drain(); }
  void tick() {
    if (to_gl_) {
      r_->get_impl()->flush_sprites();
    } else {
      r_->get_impl()->sprite_batch().discard();
    }
    if (++frames_ % kFramesPerDrain == 0) {
      drain();
      r_->begin_frame();
    }
  }

 private:
  void drain() {
    r_->present();
    glFinish();
  }
  IRenderer* r_;
  bool to_gl_;
  long frames_ = 0;
};

// The icon atlas in a scratch game folder, every cell filled: without it the
// bar skips its icons, pips included, and the segment count would not show.
bool write_atlas(const std::filesystem::path& folder) {
  constexpr unsigned kCell = 44;
  sf::Image atlas;
  atlas.create(5 * kCell, 5 * kCell);
  for (unsigned y = 0; y < 5 * kCell; ++y) {
    for (unsigned x = 0; x < 5 * kCell; ++x) {
      atlas.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(40 * (x / kCell)),
                                     static_cast<sf::Uint8>(40 * (y / kCell)), 200, 255));
    }
  }
  const std::filesystem::path dir = folder / "sprites" / "interface";
  std::filesystem::create_directories(dir);
  return atlas.saveToFile((dir / "crusade_bar.png").string());
}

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
  Drain drain(r);
  for (auto _ : state) {
    CrusadeHud::render(crusade_hud_state(), r);
    drain.tick();
  }
  state.counters["segments"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_BannerFrame)->Arg(10)->Arg(200)->Unit(benchmark::kMicrosecond);

// A bar of 10 filled segments; each iteration draws 40 of them, 8 rows high.
std::vector<ManaSpan> spans() {
  std::vector<ManaSpan> out;
  for (int i = 0; i < 10; ++i) out.push_back({100.0f + 16.0f * static_cast<float>(i), 14.0f});
  return out;
}

template <bool kVertexArray, bool kToGl>
void BM_ManaRows(benchmark::State& state) {
  IRenderer* r = renderer_once();
  if (r == nullptr) {
    state.SkipWithError("no renderer");
    return;
  }
  const std::vector<ManaSpan> bar = spans();
  Drain drain(r, kToGl);
  for (auto _ : state) {
    for (int row = 0; row < 40; ++row) {
      if (kVertexArray) {
        fill_mana_rows(r, bar.data(), bar.size(), 10 + row * 10, 8, row & 1);
      } else {
        fill_mana_rows_per_call(r, bar.data(), bar.size(), 10 + row * 10, 8, row & 1);
      }
    }
    drain.tick();
  }
}
BENCHMARK_TEMPLATE(BM_ManaRows, true, false)->Name("BM_ManaRowsVertexArray")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ManaRows, false, false)->Name("BM_ManaRowsFillPerRow")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ManaRows, true, true)->Name("BM_ManaRowsVertexArrayToGl")->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_ManaRows, false, true)->Name("BM_ManaRowsFillPerRowToGl")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qm::test::TempDir folder;
  qm::test::ScopedWorkingDir in_folder(folder.path());
  if (!write_atlas(folder.path())) std::fputs("no icon atlas: the bar draws without icons\n", stderr);
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    const double few = r.time_of("BM_BannerFrame/10");
    const double many = r.time_of("BM_BannerFrame/200");
    const double array = r.time_of("BM_ManaRowsVertexArray");
    const double rows = r.time_of("BM_ManaRowsFillPerRow");
    if (few > 0 && many > 0) {
      std::printf("200 segments cost %.2fx of 10 (goal at most 25x)\n", many / few);
    }
    if (array > 0 && rows > 0) {
      std::printf("vertex array %.2fx faster than a fill per row before GL (goal at least 4x)\n",
                  rows / array);
    }
    const double array_gl = r.time_of("BM_ManaRowsVertexArrayToGl");
    const double rows_gl = r.time_of("BM_ManaRowsFillPerRowToGl");
    if (array_gl > 0 && rows_gl > 0) {
      std::printf("vertex array %.2fx faster than a fill per row handed to GL\n", rows_gl / array_gl);
    }
  });
}
