// The turning 3D minimap on the real renderer (run under Xvfb): its draw per
// frame beside one sprite draw of the same image (goal at most 3x), and the
// main thread's time to a texture with the loader started ahead beside
// decoding on the main thread. GL work is drained every kFramesPerDrain
// frames so queued draws stay bounded.
#include "bench/ui/minimap3d_bench.h"

#include <GL/gl.h>
#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Sprite.hpp>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

#include "client/map3d/view/camera.h"
#include "client/map3d/view/switch_state.h"
#include "client/render/backend.h"
#include "client/render/backend_internal.h"
#include "client/render/sfml_renderer.h"
#include "client/windows/minimap/minimap3d/minimap_draw.h"
#include "client/windows/minimap/minimap3d/minimap_images.h"
#include "client/windows/minimap/minimap3d/minimap_view.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "tests/client/game_fixture.h"

namespace {

namespace mm = qm::client::minimap3d;

constexpr int kFramesPerDrain = 256;
constexpr double kGoalRatio = 3.0;
constexpr unsigned kImageSide = 1280;  // a 128-tile map at ten pixels a tile
constexpr const char* kMapKey = "benchturn3d";

// One scene shared by the five benchmarks below: a renderer, a game with a 128 x 128 map and a
// player, and a picture saved under kMapKey. ok_ turns true only in the last step of the
// constructor, so each early return leaves it false. The benchmarks must check ok() before calling
// start() or a draw, because renderer_ may be null.
class Fixture {
 public:
  Fixture() {
    // A renderer that already exists is taken as it is. Only one created here gets
    // create_render_textures(), and if that fails the pointer goes back to null so the check below
    // ends the setup.
    renderer_ = qm::shared::render::sfml_renderer();
    if (renderer_ == nullptr && qm::shared::render::create_renderer(0)) {
      renderer_ = qm::shared::render::sfml_renderer();
      if (renderer_ != nullptr && !renderer_->create_render_textures()) renderer_ = nullptr;
    }
    if (renderer_ == nullptr) return;
    std::filesystem::create_directories("mapdata");
    sf::Image image;
    image.create(kImageSide, kImageSide);
    for (unsigned y = 0; y < kImageSide; ++y) {
      for (unsigned x = 0; x < kImageSide; ++x) {
        image.setPixel(x, y, sf::Color(static_cast<sf::Uint8>(x / 10 * 3), static_cast<sf::Uint8>(y / 10 * 2),
                                       static_cast<sf::Uint8>((x ^ y) & 0xff)));
      }
    }
    // The file name carries the same key that game_.map_key and the cache calls use, so a change
    // to one must reach them all. The path is relative to the working directory.
    if (!image.saveToFile(std::string("mapdata/") + kMapKey + ".mm.jpg")) return;
    game_.renderer = renderer_;
    game_.map_key = kMapKey;
    game_.map_data = std::make_unique<CMapData>(nullptr);
    game_.map_data->map_size_x = 128;
    game_.map_data->map_size_y = 128;
    player_.tile_x = 64;
    player_.tile_y = 64;
    game_.player = &player_;
    // At 32 pixels a tile the player's tile starts at 2048, 2048. The camera lands at 1648, 1744,
    // which leaves the player 400 pixels right of it and 304 below.
    game_.camera.x = (64 - 12) * 32 - 16;
    game_.camera.y = (64 - 9) * 32 - 16;
    map3d::switch_state().on = true;
    // Asking for the texture once here makes a missing picture skip the benchmarks with an error,
    // where they would otherwise time draws with no image.
    ok_ = mm::minimap_texture(game_) != nullptr;
  }
  bool ok() const { return ok_; }
  CGame& game() { return game_; }
  // Must run once before a benchmark's first draw. From then on drain() presents the frame and
  // opens the next.
  void start() { renderer_->begin_frame(); }
  // The count carries on from one benchmark to the next, so the first drain of a run may come
  // before its 256th frame. The wait in glFinish() falls inside the timed loop, for the minimap
  // and the sprite alike.
  void drain() {
    if (++frames_ % kFramesPerDrain == 0) {
      renderer_->present();
      glFinish();
      renderer_->begin_frame();
    }
  }
  void draw_minimap(bool turning) {
    game_.now_ms += 16;
    // Moves by one each frame and wraps after 359 (frame 361 gives 1), so no two frames in a row
    // share a yaw. drain() advances frames_, so it has to follow every draw.
    if (turning) map3d::view_state().yaw = static_cast<float>(frames_ % 360);
    mm::draw_minimap3d(game_, 600, 20, 0, 0);
    drain();
  }
  // The baseline: the same image as one sprite over the square's place.
  void draw_sprite() {
    // Looked up every frame, so the baseline's time includes the lookup as well as the sprite.
    const sf::Texture* texture = mm::minimap_texture(game_);
    sf::RenderTarget* target = renderer_->current_target();
    if (texture != nullptr && target != nullptr) {
      sf::Sprite sprite(*texture);
      sprite.setPosition(621.0f, 20.0f);
      // The scale multiplies the texture's own size: 150 / 1280 is about 0.117, which brings the
      // 1280-pixel image to 150 pixels a side.
      sprite.setScale(150.0f / kImageSide, 150.0f / kImageSide);
      target->draw(sprite);
    }
    drain();
  }

 private:
  long frames_ = 0;
  // Declared ahead of game_, so it is built before the game and destroyed after it.
  qm::test::SettingsHome home_;
  qm::test::TestGame game_;
  CPlayer player_;
  // Borrowed from the render back-end; the fixture never deletes it.
  qm::shared::render::SFMLRenderer* renderer_ = nullptr;
  bool ok_ = false;
};

// Built on the first call, not at program start, so a run that filters these benchmarks out sets
// up no renderer.
Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_Minimap3dDraw(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or minimap image");
    return;
  }
  f.start();
  for (auto _ : state) f.draw_minimap(false);
}
BENCHMARK(BM_Minimap3dDraw)->Unit(benchmark::kMicrosecond);

// While the camera turns the square is turned afresh every frame.
void BM_Minimap3dDrawTurning(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or minimap image");
    return;
  }
  f.start();
  for (auto _ : state) f.draw_minimap(true);
  // The view state is shared beyond this benchmark, so the yaw is put back or later draws would
  // start from the last angle.
  map3d::view_state().yaw = 0.0f;
}
BENCHMARK(BM_Minimap3dDrawTurning)->Unit(benchmark::kMicrosecond);

void BM_Minimap3dSprite_Baseline(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or minimap image");
    return;
  }
  f.start();
  for (auto _ : state) f.draw_sprite();
}
BENCHMARK(BM_Minimap3dSprite_Baseline)->Unit(benchmark::kMicrosecond);

// The main thread's share when the 3D map code started the loader ahead:
// only the upload (the worker's decode runs while the timer is paused).
void BM_Minimap3dTextureLoaderAhead(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or minimap image");
    return;
  }
  mm::MinimapImageCache& cache = mm::minimap_image_cache();
  for (auto _ : state) {
    state.PauseTiming();
    cache.reset();
    // The wait that follows spins until nothing is pending, so the decode is over before the timer
    // resumes and refresh() does not have to share the measurement with it.
    cache.start_loader(kMapKey);
    while (cache.load_pending(kMapKey)) std::this_thread::yield();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.refresh(kMapKey));
  }
}
BENCHMARK(BM_Minimap3dTextureLoaderAhead)->Unit(benchmark::kMillisecond);

// Differs from the benchmark above only in leaving out start_loader() and the wait, so the gap
// between the two times is what loading ahead saves.
void BM_Minimap3dTextureMainThread_Baseline(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.ok()) {
    state.SkipWithError("no renderer or minimap image");
    return;
  }
  mm::MinimapImageCache& cache = mm::minimap_image_cache();
  for (auto _ : state) {
    state.PauseTiming();
    cache.reset();
    state.ResumeTiming();
    benchmark::DoNotOptimize(cache.refresh(kMapKey));
  }
}
BENCHMARK(BM_Minimap3dTextureMainThread_Baseline)->Unit(benchmark::kMillisecond);

}  // namespace

namespace qm::bench {

// Looks the times up by benchmark name, so renaming a BM_ function means changing its string here
// too. Each line is printed only if both its times are above zero, which also keeps zero out of
// the divisions. A draw of 25 us beside a sprite of 10 us prints ratio 2.50 and "met".
void print_minimap3d_summary(const SideBySideReporter& times) {
  const double draw = times.time_of("BM_Minimap3dDraw");
  const double sprite = times.time_of("BM_Minimap3dSprite_Baseline");
  if (draw > 0 && sprite > 0) {
    std::printf("\n3D minimap draw %.1f us, one sprite of its image %.1f us, ratio %.2f (goal <= %.0f: %s)\n", draw,
                sprite, draw / sprite, kGoalRatio, draw / sprite <= kGoalRatio ? "met" : "missed");
  }
  const double turning = times.time_of("BM_Minimap3dDrawTurning");
  if (turning > 0 && sprite > 0) {
    std::printf("3D minimap draw while the camera turns %.1f us, ratio %.2f to the sprite\n", turning,
                turning / sprite);
  }
  const double ahead = times.time_of("BM_Minimap3dTextureLoaderAhead");
  const double main = times.time_of("BM_Minimap3dTextureMainThread_Baseline");
  if (ahead > 0 && main > 0) {
    std::printf("Minimap texture on the main thread: loader ahead %.2f ms, decoded there %.2f ms (%.1fx less)\n",
                ahead, main, main / ahead);
  }
}

}  // namespace qm::bench
