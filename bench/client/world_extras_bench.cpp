// The monsters' smoke at its caps (420 puffs and 320 glows in a slot) beside
// a slot of 10 particles: stepping and drawing, so the summary can say
// whether a full slot costs more per particle than a nearly empty one (goal:
// at most 1.1 times). Joined to the HUD markers program, which has the GL
// context and prints the summary. Needs an X display (run under xvfb-run).
#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "bench/side_by_side.h"
#include "client/effects/sprite_fx/mob_fx.h"
#include "client/windows/hud/mob_smoke.h"

namespace {

constexpr int kFewParticles = 10;
constexpr int kCapParticles = static_cast<int>(kMobSmokeCap + kMobGlowCap);

// A slot holding `count` particles in the caps' proportion of puffs to
// glows, half-way through a life long enough that none dies while measured.
MobSmokeSlot filled_slot(int count) {
  MobSmokeSlot slot;
  mob_smoke_slot_init(slot);
  const int smoke = count == kCapParticles ? static_cast<int>(kMobSmokeCap) : count * 6 / 10;
  for (int i = 0; i < count; ++i) {
    MobSmokeParticle p;
    p.x = 200.0f + static_cast<float>(i % 40) * 9.0f;
    p.y = 300.0f - static_cast<float>(i % 23) * 7.0f;
    p.vx = static_cast<float>(i % 7) - 3.0f;
    p.vy = -12.0f;
    p.size = 0.3f + static_cast<float>(i % 5) * 0.07f;
    p.spin = 0.2f;
    p.life = 1e9f;
    p.age = 0.5e9f;
    p.spawn_y = 310.0f;
    (i < smoke ? slot.smoke : slot.glows).push_back(p);
  }
  slot.last_ms = 1000;
  return slot;
}

void BM_MobSmokeAdvance(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  MobSmokeSlot slot = filled_slot(count);
  for (auto _ : state) {
    mob_smoke_advance(slot, 1.0f / 60.0f);
    benchmark::DoNotOptimize(slot.smoke.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MobSmokeAdvance)->Arg(kFewParticles)->Arg(kCapParticles)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MobSmokeDraw(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  sf::RenderTexture target;
  if (!target.create(1024, 768)) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  MobFx::load_smoke_texture();
  if (!MobFx::smoke_texture().generated_ready) {
    state.SkipWithError("no puff texture");
    return;
  }
  MobSmokeSlot slot = filled_slot(count);
  for (auto _ : state) {
    // The same millisecond each time: the slot is drawn, not stepped.
    mob_smoke_draw(slot, kLavaSmoke, target, 0.0f, 0.0f, slot.last_ms);
    mob_glow_draw(slot, kLavaSmoke, target, 0.0f, 0.0f, slot.last_ms);
    target.display();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_MobSmokeDraw)->Arg(kFewParticles)->Arg(kCapParticles)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

namespace qm::bench {

// `time_of`: a run's real time by its benchmark name ("BM_x/740/real_time"),
// -1 when it did not run; a SideBySideReporter's time_of fits as it is.
void print_mob_smoke_summary(const std::function<double(const std::string&)>& time_of) {
  std::printf("\nMonster smoke, per particle at the caps (%d) beside %d particles:\n", kCapParticles,
              kFewParticles);
  for (const char* name : {"BM_MobSmokeAdvance", "BM_MobSmokeDraw"}) {
    const double few = time_of(std::string(name) + "/" + std::to_string(kFewParticles) + "/real_time");
    const double caps = time_of(std::string(name) + "/" + std::to_string(kCapParticles) + "/real_time");
    if (few <= 0.0 || caps <= 0.0) continue;
    const double few_each = few * 1000.0 / kFewParticles;
    const double caps_each = caps * 1000.0 / kCapParticles;
    const double ratio = caps_each / few_each;
    std::printf("  %s: %.1f ns a particle at the caps, %.1f ns at %d (x%.2f, goal <= 1.1: %s)\n", name, caps_each,
                few_each, kFewParticles, ratio, ratio <= 1.1 ? "met" : "missed");
  }
}

void print_mob_smoke_summary(const SideBySideReporter& reporter) {
  print_mob_smoke_summary([&reporter](const std::string& name) { return reporter.time_of(name); });
}

}  // namespace qm::bench
