// The guide map's crusade layer per frame on the real renderer (run under
// Xvfb): 10 and 300 structures on the minimap, with the projection, the
// downward sort, the hover pick under the mouse and the markers' drawing.
// Goal: 300 structures cost at most 40x of 10. GL work is drained every
// kFramesPerDrain frames so queued draws stay bounded.
#include <GL/gl.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/side_by_side.h"
#ifdef QM_BENCH_MINIMAP3D
#include "bench/ui/minimap3d_bench.h"
#endif
#include "client/assets/clock.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/ui/hud/minimap_projection.h"
#include "client/windows/crusade/guide_map_crusade_layer.h"
#include "client/world/screen/screen_on_game.h"
#include "tests/client/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// One fixture, made on first use, serves both structure counts. For each run war_with replaces the
// structures and the projection, start opens a render frame, and frame then advances a made-up
// clock and draws the layer once. The program first enters a temporary folder holding the marker
// pictures, then compares the two times after the runs.
constexpr int kFramesPerDrain = 256;
constexpr double kGoalRatio = 40.0;

// Small opaque marker pictures, so the markers draw as in the game.
bool write_pictures(const std::filesystem::path& folder) {
  const std::filesystem::path dir = folder / "sprites" / "effects";
  std::filesystem::create_directories(dir);
  sf::Image picture;
  picture.create(24, 28, sf::Color(220, 200, 120, 255));
  // Kinds 40 to 42 are the ones war_with hands out.
  for (int kind = 40; kind <= 42; ++kind) {
    if (!picture.saveToFile((dir / ("mm_crusade_" + std::to_string(kind) + ".png")).string())) return false;
  }
  return true;
}

// Sets up the renderer, its textures and the game screen in turn. Any early return leaves ok_
// false, and callers must check ok() before war_with or frame, since renderer_ may be null.
class Fixture {
 public:
  Fixture() {
    // The clock source captures this, so the fixture must stay at one address while the source is
    // installed.
    qm::shared::set_time_ms_source([this] { return now_; });
    if (!qm::shared::render::create_renderer(0)) return;
    renderer_ = qm::shared::render::sfml_renderer();
    if (renderer_ == nullptr || !renderer_->create_render_textures()) return;
    qm::test::make_current(game_, "Screen_OnGame", [](CGame* g) { return std::make_unique<Screen_OnGame>(g); });
    Screen_OnGame* screen = get_game_screen();
    if (screen == nullptr) return;
    screen->crusade_active = 1;
    game_.renderer = renderer_;
    game_.map_key = "2ndmiddle";
    ok_ = true;
  }
  bool ok() const { return ok_; }

  // `count` structures spread over a 250-tile map shown on the 128-pixel view.
  void war_with(int count) {
    std::vector<CrusadeStructure> list;
    for (int i = 0; i < count; ++i) {
      // Structure 7 lands at x = 9 (259 % 250) and y = 150 (650 % 250). Positions repeat only
      // after 250 structures, so with 300 the last 50 share tiles with the first 50.
      const auto x = static_cast<std::int16_t>((i * 37) % 250);
      const auto y = static_cast<std::int16_t>((i * 91 + 13) % 250);
      list.push_back({static_cast<std::uint8_t>(40 + i % 3), x, y, static_cast<std::uint8_t>(1 + i % 2)});
    }
    // The store outlives a run, so it is emptied before the next count goes in.
    clear_crusade_structures();
    store_crusade_structures("2ndmiddle", 0, list.data(), count, true);
    // This gives 0.512 pixels a tile, so the 250 tiles fill the 128-pixel view exactly.
    const float scale = 128.0f / 250.0f;
    set_minimap_projection({true, 671, 0, 128, 128, 671.0f, 0.0f, scale, scale});
  }
  void frame() {
    now_ += 16;
    // The point is the centre of the view: 671 + 64 across and 64 down.
    draw_guide_map_crusade_layer(game_, 735, 64);
    // frames_ is not reset between runs, so a run's first drain can come before its 256th frame.
    // The drain is inside the timed loop, its cost spread over the frames.
    if (++frames_ % kFramesPerDrain == 0) {
      renderer_->flush_sprites();
      renderer_->present();
      // Blocks until the queued GL work is done; the next frame opens only after that.
      glFinish();
      renderer_->begin_frame();
    }
  }
  void start() { renderer_->begin_frame(); }

 private:
  std::int64_t now_ = 100000;
  long frames_ = 0;
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  qm::shared::render::SFMLRenderer* renderer_ = nullptr;
  bool ok_ = false;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_CrusadeLayer(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or game screen");
    return;
  }
  f.war_with(static_cast<int>(state.range(0)));
  f.start();
  for (auto _ : state) f.frame();
  state.counters["structures"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CrusadeLayer)->Arg(10)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qm::test::TempDir folder;
  // Destroyed before folder, as locals go in reverse order.
  qm::test::ScopedWorkingDir in_folder(folder.path());
  if (!write_pictures(folder.path())) std::fputs("no marker pictures: markers draw their bases only\n", stderr);
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& r) {
    // The library appends the argument to the name, hence "/10" and "/300".
    const double few = r.time_of("BM_CrusadeLayer/10");
    const double many = r.time_of("BM_CrusadeLayer/300");
    if (few > 0 && many > 0) {
      std::printf("300 structures cost %.2fx of 10 (goal at most %.0fx)\n", many / few, kGoalRatio);
    }
#ifdef QM_BENCH_MINIMAP3D
    qm::bench::print_minimap3d_summary(r);
#endif
  });
}
