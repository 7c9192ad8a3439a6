// The shock look on characters: 10 against 200 shocked players a frame, each
// composed in the one shared canvas and laid on the scene through the shader,
// so the cost per character shows whether the canvas scales; and a body's
// opaque points taken from the cache against found afresh every frame.
#include <benchmark/benchmark.h>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Graphics/Shader.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "bench/side_by_side.h"
#include "client/assets/clock.h"
#include "client/assets/null_sprite.h"
#include "client/assets/sfml_sprite.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/opaque_points.h"
#include "client/effects/sprite_fx/sprite_shader_fx.h"
#include "client/render/sfml_renderer.h"
#include "client/world/render/entity_render_state.h"

namespace {

// Times two pairs of cases with Google Benchmark and prints each pair as a ratio. ShockScene holds
// a game, a renderer and 200 started effects under a fixed clock, and its frame method draws the
// first so many of those players. OvalSheet stands in for a body sheet, so the two opaque point
// cases need no renderer. The summary function runs on finished times and finds them by benchmark
// name.
constexpr int kFew = 10;
constexpr int kMany = 200;
constexpr std::int64_t kStart = 100000;

struct ShockScene {
  ShockScene() : game(0, 0) {
    renderer = std::make_unique<qm::shared::render::SFMLRenderer>();
    // The shader check runs only once the render textures exist. If either fails, the clock and
    // the game's renderer pointer stay untouched, and the caller must test ready before drawing.
    ready = renderer->create_render_textures() && sf::Shader::isAvailable();
    if (!ready) return;
    renderer->begin_frame();
    game.renderer = renderer.get();
    qm::shared::set_time_ms_source([] { return kStart; });
    for (int i = 0; i < kMany; ++i) SpriteShaderFx::start(static_cast<std::uint16_t>(i + 1));
    // The clock now stands still 1500 ms after every start, so each timed frame draws the effects
    // at the same age however long the run lasts.
    qm::shared::set_time_ms_source([] { return kStart + 1500; });
  }
  ~ShockScene() {
    qm::shared::set_time_ms_source(nullptr);
    // Members are destroyed in reverse order, so the renderer goes before the game; clearing the
    // raw pointer keeps the game from holding a dead one.
    game.renderer = nullptr;
  }

  // One frame of `characters` shocked players.
  void frame(int characters) {
    SpriteShaderFx::begin_frame();
    // The torso is centred on x and stands on y. The target is looked up at each call, so the body
    // lands on whichever one is current then.
    const SpriteShaderFx::BodyDraw body = [this](int x, int y, const CEntityRenderState&) {
      sf::RectangleShape torso({24.0f, 60.0f});
      torso.setFillColor(sf::Color(128, 128, 128));
      torso.setPosition(static_cast<float>(x - 12), static_cast<float>(y - 60));
      renderer->current_target()->draw(torso);
    };
    CEntityRenderState state;
    state.owner_type = 1;
    state.direction = 5;
    for (int i = 0; i < characters; ++i) {
      // Ids run from 1 to match those started in the constructor, so characters must not exceed
      // kMany.
      state.object_id = static_cast<std::uint16_t>(i + 1);
      // Twenty to a row: i = 199 gives column 19 and row 9, so x = 610 and y = 440.
      SpriteShaderFx::draw_player(game, state, 40 + (i % 20) * 30, 80 + (i / 20) * 40, false,
                                  body, [] {});
    }
    renderer->back_buffer()->display();
  }

  CGame game;
  std::unique_ptr<qm::shared::render::SFMLRenderer> renderer;
  bool ready = false;
};

void BM_ShockPlayers(benchmark::State& state) {
  ShockScene scene;
  if (!scene.ready) {
    state.SkipWithError("no render textures or shaders (run under Xvfb)");
    return;
  }
  const int characters = static_cast<int>(state.range(0));
  scene.frame(characters);  // the shader and canvas are made outside the timing
  for (auto _ : state) scene.frame(characters);
  state.counters["characters"] = characters;
}

// A body sheet whose frames are a 48 x 80 oval, with the sheets' own pixel test.
class OvalSheet final : public qm::shared::sprite::NullSprite {
 public:
  OvalSheet() {
    image_.create(48, 80, sf::Color::Transparent);
    for (unsigned y = 0; y < 80; ++y) {
      for (unsigned x = 0; x < 48; ++x) {
        const float dx = (static_cast<float>(x) - 24.0f) / 24.0f;
        const float dy = (static_cast<float>(y) - 40.0f) / 40.0f;
        // Keeps points within the ellipse centred on (24, 40): (0, 40) gives 1 and is filled, (0,
        // 0) gives 2 and stays transparent.
        if (dx * dx + dy * dy <= 1.0f) image_.setPixel(x, y, sf::Color(128, 128, 128));
      }
    }
    rect_ = {0, 0, 48, 80, -24, -80};
  }
  int frame_count() const override { return 8; }
  qm::shared::sprite::FrameRect frame_rect(int) const override { return rect_; }
  bool hit_test(int x, int y, int frame, int px, int py) override {
    if (frame < 0 || frame >= frame_count()) return false;
    // Taking off the draw point and the pivot gives image coordinates: drawn at (100, 200), the
    // point (100, 160) becomes (24, 40), the oval's middle.
    return qm::shared::sprite::hit_test_pixels(image_, rect_, 1, px - x - rect_.pivot_x,
                                               py - y - rect_.pivot_y);
  }

 private:
  sf::Image image_;
  qm::shared::sprite::FrameRect rect_;
};

void BM_OpaquePointsRecomputed(benchmark::State& state) {
  OvalSheet sheet;
  for (auto _ : state) {
    std::vector<ShockPoint> points = collect_opaque_points(sheet, 3);
    benchmark::DoNotOptimize(points.data());
  }
}

void BM_OpaquePointsCached(benchmark::State& state) {
  OvalSheet sheet;
  // Looked up once before timing, so the loop doesn't include the first search.
  opaque_points_of_frame(&sheet, 3);
  for (auto _ : state) {
    const std::vector<ShockPoint>& points = opaque_points_of_frame(&sheet, 3);
    benchmark::DoNotOptimize(points.data());
  }
}

// Each Arg becomes part of the benchmark's name, as in BM_ShockPlayers/10; the summary looks up
// these exact names, so changing a count means changing its string too.
BENCHMARK(BM_ShockPlayers)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaquePointsRecomputed)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpaquePointsCached)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

void character_shader_summary(const SideBySideReporter& times) {
  const double few = times.time_of("BM_ShockPlayers/10");
  const double many = times.time_of("BM_ShockPlayers/200");
  // A pair is reported only when both times are positive, which also keeps the divisions from
  // meeting zero.
  if (few > 0.0 && many > 0.0) {
    const double per_few = few / kFew;
    const double per_many = many / kMany;
    // With 50 us for 10 and 900 us for 200, this prints 5.00, 4.50 and 0.90x; lower is better
    // here, while in the cache ratio below higher is better.
    std::printf("shocked players through the one canvas, %d against %d: %.2f us and %.2f us a "
                "character, %.2fx (goal <= 1.3x)\n",
                kFew, kMany, per_few, per_many, per_many / per_few);
  }
  const double recomputed = times.time_of("BM_OpaquePointsRecomputed");
  const double cached = times.time_of("BM_OpaquePointsCached");
  if (recomputed > 0.0 && cached > 0.0) {
    std::printf("opaque points: found every frame %.3f us, cached %.3f us: %.1fx (goal >= 5x)\n",
                recomputed, cached, recomputed / cached);
  }
}

}  // namespace qm::bench
