// Six wanted posters a frame with their portrait canvases kept, beside the
// same posters with the canvases made anew every frame (the baseline). The
// end of the run prints both and the ratio against the goal of at least 3x.
// Needs an X display (run under xvfb-run).
// Under Xvfb's software GL the cost lies in the switches between a canvas and
// the back buffer (each hands a scene to the rasterizer threads), not in
// making the textures: a kept canvas that still shows its outlaw is not
// painted again, so a steady board never leaves the back buffer, while the
// baseline paints all six portraits into new canvases every frame.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/bounties/wanted_entry.h"
#include "client/windows/bounties/wanted_poster.h"
#include "client/windows/bounties/wanted_poster_kit.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::SFMLRenderer;

constexpr int kPosters = 6;
constexpr double kGoalRatio = 3.0;

class Fixture {
 public:
  Fixture() {
    renderer_ = std::make_unique<SFMLRenderer>();
    if (!renderer_->create_render_textures()) return;
    game_.renderer = renderer_.get();
    for (int i = 0; i < kPosters; ++i) {
      WantedEntry& e = entries_[i];
      e = empty_wanted_entry();
      const std::string name = "Outlaw" + std::to_string(i);
      name.copy(e.name, 10);
      e.town = static_cast<std::uint8_t>(i % 3);
      e.wanted_level = static_cast<std::uint8_t>(i);
      e.gold = 1000u * static_cast<std::uint32_t>(i + 1);
      e.item_flag = static_cast<std::uint8_t>(i % 2);
    }
    ok_ = true;
  }
  ~Fixture() {
    release_wanted_poster_canvases();
    game_.renderer = nullptr;
    renderer_.reset();
  }
  bool ok() const { return ok_; }

  void frame(bool fresh_canvases) {
    if (fresh_canvases) release_wanted_poster_canvases();
    for (int j = 0; j < kPosters; ++j) {
      draw_wanted_poster(game_, j, entries_[j], 166.0f + 160.0f * static_cast<float>(j % 3),
                         123.0f + 172.0f * static_cast<float>(j / 3), 146.0f, 160.0f,
                         wanted_poster_tilt(entry_name(entries_[j]), j), -1, -1);
    }
    // Waits for the GPU so the frame's work counts.
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

 private:
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  WantedEntry entries_[kPosters];
  bool ok_ = false;
};

Fixture& fixture() {
  static auto* f = new Fixture();  // kept to the end: its textures outlive the run
  return *f;
}

void run_frames(benchmark::State& state, bool fresh_canvases) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  f.frame(fresh_canvases);
  for (auto _ : state) f.frame(fresh_canvases);
  state.SetItemsProcessed(state.iterations() * kPosters);
}

void BM_KeptCanvases(benchmark::State& state) { run_frames(state, false); }
void BM_FreshCanvases_Baseline(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_KeptCanvases)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshCanvases_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double kept = times.time_of("BM_KeptCanvases");
    const double fresh = times.time_of("BM_FreshCanvases_Baseline");
    if (kept <= 0.0 || fresh <= 0.0) return;
    std::printf("\n%d posters a frame: kept canvases %.1f us, canvases made each frame %.1f us (x%.1f faster); "
                "goal at least x%.0f: %s\n",
                kPosters, kept, fresh, fresh / kept, kGoalRatio, fresh / kept >= kGoalRatio ? "met" : "missed");
  });
}
