// A gravestone's engraved face, worked out and uploaded once per look and
// stage, beside a plain 300 x 300 blit onto the same composition canvas: the
// face must stay within 30 ms, the time a stone may hold one frame back the
// first time it shows. Needs an X display (run under xvfb-run).
//
// The monsters' smoke at its caps (420 puffs and 320 glows in a slot) beside
// a slot of 10 particles: stepping and drawing, so the summary can say
// whether a full slot costs more per particle than a nearly empty one (goal:
// at most 1.1 times). Joined to the HUD markers program, which has the GL
// context and prints the summary. Needs an X display (run under xvfb-run).

#include "bench/client/world_extras_bench.h"

#include <benchmark/benchmark.h>

#include <SFML/Graphics/RenderTexture.hpp>
#include <SFML/Window/Context.hpp>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "client/base/static_reset.h"
#include "client/effects/shaders/mob_fx.h"
#include "client/windows/graves/grave_markers.h"
#include "client/windows/graves/grave_portrait.h"
#include "client/effects/world_fx/mob_smoke.h"
#include "tests/client/game_fixture.h"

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
  if (!MobFx::puff_texture().generated_ok) {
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

namespace {

constexpr double kPortraitGoalMs = 30.0;

// One frame w x h of an even colour standing on its pivot at the bottom middle.
grave::SheetImage fixture_sheet(int frames, int w, int h, int pivot_y, std::uint8_t shade) {
  grave::SheetImage s;
  s.width = w * frames;
  s.height = h;
  s.rgba.resize(static_cast<std::size_t>(s.width * h * 4));
  for (std::size_t i = 0; i < s.rgba.size(); i += 4) {
    s.rgba[i] = shade;
    s.rgba[i + 1] = static_cast<std::uint8_t>(shade - 40);
    s.rgba[i + 2] = static_cast<std::uint8_t>(shade - 80);
    s.rgba[i + 3] = 255;
  }
  for (int f = 0; f < frames; ++f) {
    s.frames.push_back({static_cast<std::uint16_t>(f * w), 0, static_cast<std::uint16_t>(w),
                        static_cast<std::uint16_t>(h), static_cast<std::int16_t>(-w / 2),
                        static_cast<std::int16_t>(pivot_y)});
  }
  return s;
}

struct PortraitSheets {
  grave::SheetImage body = fixture_sheet(3, 24, 60, -60, 200);
  grave::SheetImage head = fixture_sheet(1, 14, 14, -70, 220);
  grave::SheetImage hair = fixture_sheet(4, 16, 8, -74, 250);
  const grave::SheetImage* of(int n) const {
    if (n == 200) return &body;
    if (n == 219) return &head;
    if (n == 218) return &hair;
    return nullptr;
  }
};

void BM_GravePortrait(benchmark::State& state) {
  qm::shared::reset_process_statics();
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  // The game uploads on the window's context; without one each upload would
  // make and drop a context of its own.
  sf::Context context;
  const PortraitSheets sheets;
  grave::set_portrait_sheet_source([&sheets](int n) { return sheets.of(n); });
  grave::GraveMarker marker;
  marker.variant = 1;
  marker.body = 2;
  marker.hair = 1;
  if (grave::generate_grave_portrait(game, marker, 3) == nullptr) {
    state.SkipWithError("no face: no OpenGL context for the upload");
    qm::shared::reset_process_statics();
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<sf::Texture> face = grave::generate_grave_portrait(game, marker, 3);
    benchmark::DoNotOptimize(face.get());
  }
  qm::shared::reset_process_statics();
}

void BM_PlainCanvasBlit(benchmark::State& state) {
  const grave::SheetImage full = fixture_sheet(1, grave::kCanvasSize, grave::kCanvasSize, 0, 180);
  grave::SheetImage placed = full;
  // The frame's pivot puts it on the canvas' top-left corner.
  placed.frames[0].pivot_x = -171;
  placed.frames[0].pivot_y = -261;
  grave::FloatImage canvas(grave::kCanvasSize, grave::kCanvasSize);
  for (auto _ : state) {
    grave::blit_sprite_frame_to_canvas(canvas, placed, 0, nullptr);
    benchmark::DoNotOptimize(canvas.px.data());
  }
}

BENCHMARK(BM_GravePortrait)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainCanvasBlit)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace qm::bench {

void print_world_extras_summary(const SideBySideReporter& reporter) {
  print_mob_smoke_summary(reporter);
  const double face = reporter.time_of("BM_GravePortrait/real_time");
  const double blit = reporter.time_of("BM_PlainCanvasBlit/real_time");
  if (face <= 0.0 || blit <= 0.0) return;
  std::printf(
      "\nGrave portrait: %.3f ms a look and stage (goal <= %.0f ms: %s), a plain 300 x 300 blit %.3f ms "
      "(x%.1f)\n",
      face, kPortraitGoalMs, face <= kPortraitGoalMs ? "met" : "MISSED", blit, face / blit);
}

}  // namespace qm::bench
