// The hero aura's step for 10 berserk characters against 200, each with its
// own particles and the same body (the quads built without drawing): the
// cost per character should not grow with their number. And the cached
// silhouette against analysing the frame every time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "client/assets/null_sprite.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"

namespace {

namespace effects = qm::shared::effects;

constexpr int kFew = 10;
constexpr int kMany = 200;
constexpr int kBodySprite = 5;
constexpr std::uint32_t kFrameMs = 16;

// A 64 x 96 body: a capsule standing on its draw point.
class CapsuleBody final : public qm::shared::sprite::NullSprite {
 public:
  int frame_count() const override { return 1; }
  qm::shared::sprite::FrameRect frame_rect(int) const override { return {0, 0, 64, 96, -32, -96}; }
  bool hit_test(int x, int y, int frame, int px, int py) override {
    if (frame != 0) return false;
    const float dx = static_cast<float>(px - x) + 0.5f;
    float dy = static_cast<float>(py - y) + 0.5f + 48.0f;  // from the middle
    if (dx < -32.0f || dx > 32.0f || dy < -48.0f || dy > 48.0f) return false;
    dy = dy > 16.0f ? dy - 16.0f : dy < -16.0f ? dy + 16.0f : 0.0f;
    return dx * dx + dy * dy <= 32.0f * 32.0f;
  }
};

// The sprite set as a loaded one looks to the builder; no atlas texture,
// so nothing is drawn.
void fill_sprite_set() {
  effects::HeroAura::reset_sprite_set(true);
  effects::HeroAuraSpriteSet& set = effects::HeroAura::sprite_set();
  set.loaded = true;
  for (int n = 0; n < effects::kAtlasFrames; ++n) {
    set.atlas_rects[static_cast<std::size_t>(n)] = {static_cast<std::uint16_t>(64 * n), 0, 64, 64, 0, 0};
  }
}

struct Crowd {
  explicit Crowd(int count) : game(0, 0), states(static_cast<std::size_t>(count)) {
    fill_sprite_set();
    game.sprites.set(kBodySprite, new CapsuleBody);
    // Two seconds first, so every list has reached its steady size.
    for (int i = 0; i < 125; ++i) frame();
  }
  ~Crowd() { effects::HeroAura::reset_sprite_set(true); }
  void frame() {
    now += kFrameMs;
    for (std::size_t i = 0; i < states.size(); ++i) {
      const int x = 40 + static_cast<int>(i % 20) * 36;
      const int y = 120 + static_cast<int>(i / 20) * 48;
      effects::HeroAura::step(game, states[i], 1, 1.0f, true, x, y, kBodySprite, 0, now, 1.0f, 0.0f);
    }
  }
  std::size_t particles() const {
    std::size_t n = 0;
    for (const effects::AuraState& s : states) {
      for (const auto& list : s.particles.lists) n += list.size();
    }
    return n;
  }
  CGame game;
  std::vector<effects::AuraState> states;
  std::uint32_t now = 100000;
};

void BM_HeroAuraStep(benchmark::State& state) {
  const int characters = static_cast<int>(state.range(0));
  Crowd crowd(characters);
  for (auto _ : state) {
    crowd.frame();
    benchmark::ClobberMemory();
  }
  state.counters["characters"] = characters;
  state.counters["particles_each"] = static_cast<double>(crowd.particles()) / characters;
}

void BM_AuraShapeBuilt(benchmark::State& state) {
  CapsuleBody body;
  for (auto _ : state) {
    effects::AuraShape shape = effects::HeroAura::build_shape(body, 0);
    benchmark::DoNotOptimize(shape.outline.data());
  }
}

void BM_AuraShapeCached(benchmark::State& state) {
  CapsuleBody body;
  effects::HeroAura::shape_for(&body, 0);
  for (auto _ : state) {
    const effects::AuraShape* shape = effects::HeroAura::shape_for(&body, 0);
    benchmark::DoNotOptimize(shape);
  }
}

BENCHMARK(BM_HeroAuraStep)->Arg(kFew)->Arg(kMany)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AuraShapeBuilt)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AuraShapeCached)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace qm::bench {

void hero_aura_summary(const SideBySideReporter& times) {
  const double few = times.time_of("BM_HeroAuraStep/10");
  const double many = times.time_of("BM_HeroAuraStep/200");
  if (few > 0.0 && many > 0.0) {
    const double per_few = few / kFew;
    const double per_many = many / kMany;
    std::printf("hero aura step, %d against %d characters: %.2f us and %.2f us a character, %.2fx "
                "(goal <= 1.3x)\n",
                kFew, kMany, per_few, per_many, per_many / per_few);
  }
  const double built = times.time_of("BM_AuraShapeBuilt");
  const double cached = times.time_of("BM_AuraShapeCached");
  if (built > 0.0 && cached > 0.0) {
    std::printf("aura silhouette of a 64 x 96 body: built every frame %.3f us, cached %.3f us: %.1fx "
                "(goal >= 20x)\n",
                built, cached, built / cached);
  }
}

}  // namespace qm::bench
