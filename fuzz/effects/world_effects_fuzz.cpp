// The effect target's bytes also as a script of world-effect calls (fissure
// spawns, lightning strikes, fire rings, burning levels, clock jumps) with
// raw float bits, run through the game's world effect pass flat and against
// a scripted 3D ground: every list stays within its caps and nothing reads
// outside its records.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "client/core/game.h"
#include "fuzz/effects/fuzz_bytes.h"
#include "client/base/rand_source.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/effects/world_fx/effect_clock.h"
#include "client/effects/world_fx/fire_ring.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_effects_pass.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_state.h"

namespace {

namespace fx = qm::shared::effects;

// Caps the work one input can ask for; bytes left after the 48th op are ignored.
constexpr int kMaxOps = 48;
constexpr int kFramesPerPass = 3;

using Script = qm::fuzz::ByteReader;

// Milliseconds the effect clock reports. It is not reset between inputs and only moves forward: 48
// steps of at most 69,999,999 ms fall short of 2^32 ms, so a run from zero needs the carry from
// earlier inputs to get past that point.
std::int64_t g_now_ms = 0;

// A ground that answers whatever the bytes last said, and a queue that only
// counts what reaches it.
struct Fake3d {
  float height = 0.0f;
  float value = 0.0f;
  bool abyss = false;
  std::size_t submitted = 0;
  std::vector<fx::WindowPointSet> sets;
};
// Shared by the script and the service closures, which read it when called, so a height set by a
// later op reaches services installed earlier.
Fake3d g_fake;

// Captures in_3d by value because the closures are stored and outlive this call.
fx::WorldFx3d fake_services(bool in_3d) {
  fx::WorldFx3d s;
  s.has_map = [in_3d] { return in_3d; };
  s.disabled = [] { return false; };
  s.map_name = [] { return std::string("fuzz3d"); };
  s.ground_height = [](float, float) { return g_fake.height; };
  s.ground_value = [](float, float) { return g_fake.value; };
  s.has_abyss = [] { return g_fake.abyss; };
  s.ground_is_mesh = [] { return false; };
  s.camera = [in_3d] {
    fx::WorldFxCamera c;
    c.active = in_3d;
    c.x = 400.0f;
    c.y = 300.0f;
    c.z = 600.0f;
    c.focus_x = 400.0f;
    c.focus_y = 300.0f;
    return c;
  };
  // Vertices come in threes, one triangle each; a batch of 7 would leave a partial triangle and
  // aborts.
  s.submit_batch = [](const fx::WorldBatch& b) {
    if (b.vertices.size() % 3 != 0) std::abort();
    ++g_fake.submitted;
  };
  s.window_point_sets = [] { return g_fake.sets; };
  return s;
}

// Aborts rather than returning a result, so the run stops at the op or frame that broke a limit.
void check_bounds() {
  std::size_t plain = 0;
  std::size_t ring = 0;
  // Plain and ring fissures share one list but have separate caps, so they are counted apart by
  // whether appear is zero.
  for (const fx::FissureRecord& f : fx::world_fissures()) {
    (f.appear == 0 ? plain : ring) += 1;
    if (f.particles.size() > fx::kFissureParticleCap) std::abort();
    // The outline is kept as parallel arrays: one index must be valid in all four.
    if (f.upper.size() != f.lower.size() || f.upper.size() != f.centre.size() ||
        f.upper.size() != f.widths.size()) {
      std::abort();
    }
  }
  if (plain > fx::kPlainFissureCap || ring > static_cast<std::size_t>(fx::kRingFissures)) std::abort();
  // A flame may bring its spark and smoke past the cap test.
  if (fx::fire_ring().particles.size() > fx::kFireRingParticleCap + 2) std::abort();
  if (fx::burning_windows().particles.size() > fx::kWindowFireParticleCap + 2) std::abort();
  const fx::LightningState& bolt = fx::lightning_state();
  if (bolt.sparks.size() > static_cast<std::size_t>(fx::kLightningSparks)) std::abort();
}

}  // namespace

// Resets the effects, decodes and runs the ops, then puts back the services and random source it
// replaced.
void fuzz_world_effects(CGame& game, const std::uint8_t* data, std::size_t size) {
  // Runs on the first call only. The closure reads a global and captures nothing, so it stays
  // valid for later calls.
  static const bool clock_set = [] {
    fx::set_effect_clock_source([] {
      return std::chrono::steady_clock::time_point(std::chrono::milliseconds(g_now_ms));
    });
    return true;
  }();
  (void)clock_set;
  std::uint32_t seed = 777;
  // Reseeded for each input, so random draws don't depend on earlier inputs. Results lie in 0 to
  // 32767; the first from seed 777 is 8932. The closure refers to the local seed, so it must be
  // removed before this function returns.
  qm::shared::set_rand_source([&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 16) & 0x7FFF);
  });
  fx::clear_world_particles();
  fx::reset_burning_levels();
  g_fake = Fake3d{};

  Script in(data, size);
  for (int n = 0; n < kMaxOps && !in.done(); ++n) {
    const std::uint32_t op = in.take(1);
    switch (op % 9) {
      case 0: {
        // C++ leaves the order of call arguments open. Reading into locals and leaving a single
        // read inside the call makes the same bytes decode the same way everywhere.
        const float x = in.take_float();
        const float y = in.take_float();
        const float s = in.take_float();
        const float k = in.take_float();
        fx::spawn_fissure(x, y, s, k, in.take(4));
        break;
      }
      case 1: {
        const float x = in.take_float();
        fx::start_lightning_strike(x, in.take_float());
        break;
      }
      case 2: {
        const auto mode = static_cast<std::uint8_t>(in.take(1));
        const float x = in.take_float();
        const float y = in.take_float();
        const float r = in.take_float();
        const float w = in.take_float();
        // Values from 0x80000000 up turn negative: 0xFFFFFFFF becomes -1.
        const auto delay = static_cast<std::int32_t>(in.take(4));
        fx::start_fire_ring(mode, x, y, r, w, delay, static_cast<std::int32_t>(in.take(4)));
        break;
      }
      case 3:
        // Small steps, long stalls and jumps across the 32-bit wrap.
        g_now_ms += static_cast<std::int64_t>(in.take(4)) % 70000000;
        break;
      case 4:
        fx::update_burning_level(in.take(1) % 2 ? "vuzariv" : "zazuvi",
                                 static_cast<std::int32_t>(in.take(4)));
        break;
      case 5:
        g_fake.height = in.take_float();
        g_fake.value = in.take_float();
        g_fake.abyss = (in.take(1) & 1) != 0;
        break;
      case 6: {
        fx::WindowPointSet set;
        set.model_name = in.take(1) % 2 ? "009-hotel|fuzz" : "hut";
        // Braced lists evaluate left to right, so several reads here keep byte order, unlike in
        // call arguments.
        set.size = {in.take_float(), in.take_float(), 1.0f};
        for (int i = 0; i < 16; ++i) set.transform[static_cast<std::size_t>(i)] = in.take_float();
        // Gives 0 to 11 points, so a set with no points occurs too.
        const std::uint32_t count = in.take(1) % 12;
        for (std::uint32_t i = 0; i < count; ++i) {
          set.points.push_back({in.take_float(), in.take_float(), in.take_float(), (in.take(1) & 1) != 0});
        }
        // A ninth set is still read in full before being dropped, which keeps the following ops
        // aligned.
        if (g_fake.sets.size() < 8) g_fake.sets.push_back(std::move(set));
        break;
      }
      case 7:
        fx::clear_world_particles();
        break;
      default: {
        // Remainder 8 leads here and bit 0x10 picks the ground: op 8 runs flat, op 17 runs in 3D.
        const bool in_3d = (op & 0x10) != 0;
        fx::world_fx_3d() = fake_services(in_3d);
        // Takes its byte in 3D only and writes a level of 0 to 8 straight into the state, without
        // going through update_burning_level.
        if (in_3d) fx::world_fx_state().burning_level = static_cast<std::int32_t>(in.take(1) % 9);
        for (int frame = 0; frame < kFramesPerPass; ++frame) {
          g_now_ms += 16;
          game.run_world_effects();
          game.draw_lightning();
          check_bounds();
        }
        break;
      }
    }
    // Also checks after ops that draw no frame, before a later op can clear or shrink an overfull
    // list.
    check_bounds();
  }
  fx::world_fx_3d() = fx::map3d_world_fx();
  fx::clear_world_particles();
  fx::reset_burning_levels();
  // Drops the closure that refers to seed while seed still exists.
  qm::shared::set_rand_source({});
}
