// The ground rift in the 3D view with its batches cached against rebuilding
// them every frame (particles included in both), and the caster's frame
// step with one record against twenty, each breathing and with a volley in
// flight: the cost per record should not grow with their number.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/effects/walk_path_bench.h"
#include "client/assets/clock.h"
#include "client/core/game.h"
#include "client/effects/sprite_fx/caster_fx.h"
#include "client/effects/sprite_fx/viderid_rift.h"
#include "client/effects/sprite_fx/viderid_rift_3d.h"
#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/effects/world_fx/world_fx_map3d.h"

namespace {

namespace fx = qm::client::viderid_fx;
namespace effects = qm::shared::effects;

constexpr int kFewCasters = 1;
constexpr int kManyCasters = 20;
constexpr std::uint32_t kFrameMs = 16;

std::int64_t g_now = 100000;
std::size_t g_submitted = 0;

void use_bench_clock() {
  qm::shared::set_time_ms_source([] { return g_now; });
}

// A gently sloped 3D ground and a queue that only counts.
void use_fake_3d() {
  effects::WorldFx3d s = effects::map3d_world_fx();
  s.ground_height = [](float x, float y) { return 0.01f * x + 0.02f * y; };
  s.ground_value = [](float, float) { return 0.0f; };
  s.camera = [] {
    effects::WorldFxCamera c;
    c.active = true;
    c.x = 1000.0f;
    c.y = 1600.0f;
    c.z = 700.0f;
    c.right_x = 1.0f;
    c.right_y = 0.0f;
    return c;
  };
  s.submit_batch = [](const effects::WorldBatch& b) { g_submitted += b.vertices.size(); };
  effects::world_fx_3d() = s;
}

// The atlas as a loaded one looks to the builders; its texture is never read.
fx::RiftAtlas bench_atlas() {
  static int stand_in = 0;
  fx::RiftAtlas a;
  a.tried = true;
  a.texture = reinterpret_cast<const sf::Texture*>(&stand_in);
  a.texture_width = 256.0f;
  a.texture_height = 256.0f;
  a.embers = {0.0f, 0.0f, 128.0f, 128.0f};
  a.sparks = {128.0f, 0.0f, 64.0f, 64.0f};
  a.shafts = {128.0f, 128.0f, 64.0f, 64.0f};
  a.dust = {0.0f, 128.0f, 64.0f, 64.0f};
  return a;
}

// A fully open, glowing rift whose particle lists have reached their
// steady size.
void open_rift() {
  fx::stop_rift();
  fx::RiftState& s = fx::rift_state();
  s.active = true;
  s.kind = fx::kRiftOpen;
  s.origin_x = 960.0f;
  s.origin_y = 960.0f;
  s.profile = fx::build_profile(30, 30);
  // A second into the opening: dust and debris still fly.
  s.envelope = fx::envelope_for(s, fx::kRiftOpen, 1.0f);
  for (int i = 0; i < 120; ++i) fx::update_particles(0.016f);
}

void run_rift_3d(benchmark::State& state, bool rebuild) {
  use_fake_3d();
  open_rift();
  const fx::RiftAtlas atlas = bench_atlas();
  fx::RiftState& s = fx::rift_state();
  const fx::RiftEnvelope envelope = s.envelope;
  const std::uint32_t now = 200000;
  fx::draw_rift_3d(envelope, now, atlas);
  for (auto _ : state) {
    if (rebuild) s.mesh_built_crack = -1.0f;
    fx::draw_rift_3d(envelope, now, atlas);
    benchmark::ClobberMemory();
  }
  state.counters["particles"] =
      static_cast<double>(s.embers.size() + s.sparks.size() + s.dust.size() + s.debris.size());
  fx::stop_rift();
  effects::world_fx_3d() = effects::map3d_world_fx();
}

void BM_Rift3dRebuiltEveryFrame(benchmark::State& state) { run_rift_3d(state, true); }
void BM_Rift3dCached(benchmark::State& state) { run_rift_3d(state, false); }

std::unique_ptr<CGame>& caster_game() {
  static std::unique_ptr<CGame> game = [] {
    auto g = std::make_unique<CGame>(0, 0);
    g->map_key = "bench";
    return g;
  }();
  return game;
}

// Each caster breathes towards a tile three to the east and keeps a volley
// of eight orbs going; both start again once they are over.
struct Casters {
  explicit Casters(int count) : count(count) {
    use_bench_clock();
    fx::caster_fx() = fx::CasterFxMap{};
    g_now = 100000;
    breathe();
    volley();
    // Two seconds first, so the lists have reached their steady sizes.
    for (int i = 0; i < 125; ++i) frame();
  }
  ~Casters() {
    fx::caster_fx() = fx::CasterFxMap{};
    qm::shared::set_time_ms_source(nullptr);
  }
  std::int16_t tile_x(int i) const { return static_cast<std::int16_t>(20 + 6 * (i % 5)); }
  std::int16_t tile_y(int i) const { return static_cast<std::int16_t>(20 + 6 * (i / 5)); }
  void breathe() {
    breath_ms = static_cast<std::uint32_t>(g_now);
    for (int i = 0; i < count; ++i) {
      fx::BreathNotice n;
      n.object_id = static_cast<std::uint16_t>(1000 + i);
      n.x = tile_x(i);
      n.y = tile_y(i);
      n.target_x = static_cast<std::int16_t>(n.x + 3);
      n.target_y = n.y;
      n.direction = 3;
      fx::on_breath_notify(n, breath_ms);
    }
  }
  void volley() {
    volley_ms = static_cast<std::uint32_t>(g_now);
    for (int i = 0; i < count; ++i) {
      fx::VolleyNotice n;
      n.object_id = static_cast<std::uint16_t>(1000 + i);
      n.x = tile_x(i);
      n.y = tile_y(i);
      for (int k = 0; k < static_cast<int>(fx::kVolleyTargetCap); ++k) {
        n.targets.push_back({static_cast<std::int16_t>(n.x + k % 3 - 1), static_cast<std::int16_t>(n.y + k / 3 - 1)});
      }
      fx::on_volley_notify(n, volley_ms);
    }
  }
  void frame() {
    g_now += kFrameMs;
    const auto now = static_cast<std::uint32_t>(g_now);
    if (now - breath_ms >= fx::kBreathMs) breathe();
    if (now - volley_ms >= fx::kRingMs) volley();
    fx::update_casters(*caster_game());
  }
  std::size_t particles() const {
    std::size_t n = 0;
    for (const auto& [id, r] : fx::caster_fx().records) {
      n += r.spray.size() + r.tongues.size() + r.sparks.size() + r.smoke.size() + r.scorches.size();
    }
    return n;
  }
  int count;
  std::uint32_t breath_ms = 0;
  std::uint32_t volley_ms = 0;
};

void BM_CasterStep(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Casters casters(count);
  for (auto _ : state) {
    casters.frame();
    benchmark::ClobberMemory();
  }
  // The lists swell and shrink with each breath: average them over a whole
  // volley, untimed.
  std::size_t particles = 0;
  const int frames = static_cast<int>(fx::kRingMs / kFrameMs);
  for (int i = 0; i < frames; ++i) {
    casters.frame();
    particles += casters.particles();
  }
  state.counters["casters"] = count;
  state.counters["particles_each"] = static_cast<double>(particles) / frames / count;
}

}  // namespace

BENCHMARK(BM_Rift3dRebuiltEveryFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rift3dCached)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CasterStep)->Arg(kFewCasters)->Arg(kManyCasters)->Unit(benchmark::kMicrosecond);

namespace qm::bench {

void rift_summary(const SideBySideReporter& times) {
  const double rebuilt = times.time_of("BM_Rift3dRebuiltEveryFrame");
  const double cached = times.time_of("BM_Rift3dCached");
  if (rebuilt > 0.0 && cached > 0.0) {
    std::printf("3D rift: rebuilt every frame %.2f us, cached batches resubmitted %.2f us: %.1fx (goal >= 5x)\n",
                rebuilt, cached, rebuilt / cached);
  }
  const double few = times.time_of("BM_CasterStep/1");
  const double many = times.time_of("BM_CasterStep/20");
  if (few > 0.0 && many > 0.0) {
    const double per_few = few / kFewCasters;
    const double per_many = many / kManyCasters;
    std::printf("caster step, %d against %d records: %.2f us and %.2f us a record, %.2fx (goal <= 1.3x)\n",
                kFewCasters, kManyCasters, per_few, per_many, per_many / per_few);
  }
}

}  // namespace qm::bench
