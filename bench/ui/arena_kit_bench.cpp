// The arena HUD's four fighter portraits a frame, drawn into their cached
// render textures, beside the same portraits with the textures made anew
// every frame (the baseline). The end of the run prints both and the ratio
// against the goal of at least 5x.
// Needs an X display (run under xvfb-run).
// Under Xvfb's software GL the two arms come out close: each switch between a
// canvas and the back buffer hands a scene to the rasterizer threads and the
// circle's texture read waits for it (about 0.6 ms a switch, two a portrait),
// while making a texture costs tens of microseconds. Both arms pay the
// switches alike; the gap the cache closes shows on a driver where creating
// render targets is dear.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/OpenGL.hpp>

#include <cstdio>
#include <memory>

#include "bench/side_by_side.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/arena/arena_portrait.h"
#include "client/windows/arena/arena_records.h"
#include "tests/client/game_fixture.h"

namespace {

using qm::shared::render::SFMLRenderer;

constexpr int kPortraits = 4;
constexpr float kDiameter = 64.0f;
constexpr double kGoalRatio = 5.0;

class Fixture {
 public:
  Fixture() {
    renderer_ = std::make_unique<SFMLRenderer>();
    if (!renderer_->create_render_textures()) return;
    game_.renderer = renderer_.get();
    for (int i = 0; i < kPortraits; ++i) {
      members_[i] = empty_arena_member();
      members_[i].occupied = 1;
      members_[i].alive = static_cast<std::uint8_t>(i % 2);
    }
    ok_ = true;
  }
  ~Fixture() {
    release_arena_portrait_canvases();
    game_.renderer = nullptr;
    renderer_.reset();
  }
  bool ok() const { return ok_; }

  void frame(bool fresh_canvases) {
    now_ += 16;
    if (fresh_canvases) release_arena_portrait_canvases();
    for (int i = 0; i < kPortraits; ++i) {
      draw_fighter_portrait(game_, members_[i], i, 60.0f + 80.0f * static_cast<float>(i), 60.0f, kDiameter,
                            0xFFE25C48, now_, now_);
    }
    // Waits for the GPU so the frame's work counts.
    sf::RenderTexture* buffer = renderer_->back_buffer();
    if (buffer != nullptr && buffer->setActive(true)) glFinish();
  }

 private:
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  std::unique_ptr<SFMLRenderer> renderer_;
  ArenaMemberRecord members_[kPortraits];
  std::uint32_t now_ = 1000;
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
  state.SetItemsProcessed(state.iterations() * kPortraits);
}

void BM_CachedPortraits(benchmark::State& state) { run_frames(state, false); }
void BM_FreshPortraits_Baseline(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_CachedPortraits)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FreshPortraits_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qm::bench::run_side_by_side(argc, argv, [](const qm::bench::SideBySideReporter& times) {
    const double cached = times.time_of("BM_CachedPortraits");
    const double fresh = times.time_of("BM_FreshPortraits_Baseline");
    if (cached <= 0.0 || fresh <= 0.0) return;
    std::printf("\n%d portraits a frame: cached textures %.1f us, textures made each frame %.1f us (x%.1f faster); "
                "goal at least x%.0f: %s\n",
                kPortraits, cached, fresh, fresh / cached, kGoalRatio, fresh / cached >= kGoalRatio ? "met" : "missed");
  });
}
