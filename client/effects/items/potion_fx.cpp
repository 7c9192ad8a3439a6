/*
 * Runs the particle burst that follows a confirmed potion use. PotionFx::on_consumed takes the
 * slot's pending use and start resets the one shared state, so a new burst replaces a running one.
 * From then on advance moves the simulation forward in fixed steps, calling emit at each step to
 * add particles. Their birth values come from key curves read at the burst's current time.
 */
#include "client/effects/items/potion_fx.h"

#include <SFML/Graphics/Texture.hpp>

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/static_reset.h"
#include "client/effects/items/item_use_fx.h"

namespace potion_fx {
namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kColourEnd = 0.997436f;

// Takes time and value in turn, keeps at most four pairs and drops an unpaired last number. Times
// must ascend, because evaluate_key_curve stops at the first key not before the asked time.
KeyCurve curve(std::initializer_list<float> pairs) {
  KeyCurve c;
  c.count = static_cast<int>(std::min<std::size_t>(pairs.size() / 2, 4));
  std::copy_n(pairs.begin(), static_cast<std::size_t>(c.count) * 2, c.keys.begin());
  return c;
}

MeshLayer layer(float start, float frame_time, float r, float g, float b, KeyCurve alpha) {
  MeshLayer l;
  l.start = start;
  l.frame_time = frame_time;
  l.r = r;
  l.g = g;
  l.b = b;
  l.alpha = alpha;
  return l;
}

// Each colour channel runs from the given tint to 1, so the tint fades to white by the end of the
// curve.
Variant make_variant(const char* name, MeshLayer a, MeshLayer b, float r, float g, float bl, int texture) {
  Variant v;
  v.name = name;
  v.layers = {a, b};
  v.red = curve({0.0f, r, kColourEnd, 1.0f});
  v.green = curve({0.0f, g, kColourEnd, 1.0f});
  v.blue = curve({0.0f, bl, kColourEnd, 1.0f});
  v.particle_texture = texture;
  return v;
}

// The order red, blue, green must match the variant numbers in PendingUse, which index this table.
const std::array<Variant, 3>& variants() {
  static const std::array<Variant, 3> table = [] {
    const KeyCurve warm0 = curve({0.053333f, 0.0f, 0.133333f, 1.0f, 0.193333f, 0.0f});
    const KeyCurve warm1 = curve({0.073333f, 0.0f, 0.086667f, 1.0f, 0.18f, 0.0f});
    const KeyCurve blue0 = curve({0.026667f, 0.0f, 0.066667f, 1.0f, 0.193333f, 0.0f});
    const KeyCurve blue1 = curve({0.033333f, 0.0f, 0.086667f, 1.0f, 0.2f, 0.0f});
    return std::array<Variant, 3>{
        make_variant("drugup_red", layer(0.0f, 0.018f, 1.0f, 0.286275f, 0.286275f, warm0),
                     layer(0.08f, 0.021f, 1.0f, 0.329412f, 0.329412f, warm1), 1.0f, 0.443137f,
                     0.427451f, 1),
        make_variant("drugup_blue", layer(0.0f, 0.02f, 0.313726f, 0.447059f, 1.0f, blue0),
                     layer(0.08f, 0.02f, 0.317647f, 0.45098f, 1.0f, blue1), 0.427451f, 0.458824f,
                     1.0f, 2),
        make_variant("drugup_green", layer(0.0f, 0.018f, 0.419608f, 1.0f, 0.286275f, warm0),
                     layer(0.08f, 0.021f, 0.113725f, 0.686275f, 0.25098f, warm1), 0.427451f,
                     1.0f, 0.564706f, 1)};
  }();
  return table;
}

}  // namespace

// Linear between keys and flat outside them; an empty curve gives the default. With keys
// (0.133333, 1) and (0.193333, 0), time 0.163333 lies halfway and gives 0.5.
float evaluate_key_curve(const KeyCurve& c, float a, float default_value) {
  if (c.count < 1) return default_value;
  const int n = std::min(c.count, 4);
  if (a <= c.keys[0]) return c.keys[1];
  for (int i = 1; i < n; ++i) {
    const float t0 = c.keys[static_cast<std::size_t>(2 * i - 2)];
    const float t1 = c.keys[static_cast<std::size_t>(2 * i)];
    if (t1 >= a) {
      const float v0 = c.keys[static_cast<std::size_t>(2 * i - 1)];
      const float v1 = c.keys[static_cast<std::size_t>(2 * i + 1)];
      // The lower bound keeps two nearly equal key times from blowing up the quotient.
      return v0 + (v1 - v0) * (a - t0) / std::max(t1 - t0, 1e-6f);
    }
  }
  return c.keys[static_cast<std::size_t>(2 * n - 1)];
}

const Variant& variant(int index) { return variants()[static_cast<std::size_t>(std::clamp(index, 0, 2))]; }

const Emitter& emitter() {
  static const Emitter e = [] {
    Emitter m;
    m.rate = curve({0.0f, 50.0f});
    m.lifetime = curve({0.002857f, 0.386598f, 0.45f, 0.180412f});
    m.speed = curve({0.0f, 7.0f});
    m.vx = curve({0.0f, 0.0f});
    m.vy = curve({0.0f, 0.0f});
    m.vz = curve({0.0f, 45.876289f});
    m.size_a = curve({0.0f, 40.0f});
    m.size_b = curve({0.0f, 40.0f});
    m.width = curve({0.0f, 0.1f, 1.0f, 0.051546f});
    m.height = curve({0.0f, 0.1f, 0.994286f, 0.051546f});
    m.alpha = curve({0.171795f, 1.0f, 1.0f, 0.0f});
    return m;
  }();
  return e;
}

State& state() {
  static State s;
  return s;
}

// The seed must lie in 1..2147483646, since 0 would yield 0 for good. The product is taken in 64
// bits because it exceeds 32.
float next_random(std::uint32_t& seed) {
  seed = static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * 16807u) % 2147483647u);
  return static_cast<float>(static_cast<double>(seed) / 2147483648.0);
}

std::uint8_t unit_to_byte(float v) {
  // Written negated so NaN becomes 0 too.
  if (!(v > 0.0f)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::min(v, 1.0f) * 255.0f));
}

Textures::Textures() = default;
Textures::~Textures() = default;

}  // namespace potion_fx

using namespace potion_fx;

void PotionFx::start(int which, std::uint32_t now_ms) {
  State& s = state();
  s = State{};
  s.active = true;
  s.variant = std::clamp(which, 0, 2);
  s.start_ms = now_ms;
  // Maps any clock value into the generator's valid range, so the seed cannot be 0.
  s.random = now_ms % 2147483646u + 1u;
}

void PotionFx::on_consumed(int slot) {
  const std::optional<PendingUse> use = ItemUseFx::instance().take(slot);
  if (!use) return;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The use is already taken by now, so a late confirmation discards it without a burst. Unsigned
  // subtraction keeps the age right across a clock wrap, and the burst is timed from the
  // confirmation.
  if (now - use->used_ms <= kConfirmWindowMs) start(use->variant, now);
}

void PotionFx::cancel(int slot) { ItemUseFx::instance().clear(slot); }

void PotionFx::emit(float t) {
  if (t < 0.0f || t > emitter().emit_until) return;
  const Emitter& e = emitter();
  State& s = state();
  // The fraction is carried to the next step: at 50 per second, a step of 0.01 s would add 0.5 and
  // so release a particle on every second step.
  s.remainder += evaluate_key_curve(e.rate, t, 0.0f) * kStep;
  const int n = static_cast<int>(std::floor(s.remainder));
  s.remainder -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) {
    // The live count guards the array, while the emitted count caps the whole burst, so dead
    // particles do not make room for more.
    if (s.live >= kMaxParticles || s.emitted >= kMaxParticles) return;
    const float lifetime = evaluate_key_curve(e.lifetime, t, 0.0f);
    if (!(lifetime > 0.0f)) return;
    const float angle = next_random(s.random) * kTwoPi;
    // The square root spreads particles evenly over the disc; without it they would crowd at the
    // centre. A fixed radius draws no random number here.
    const float radius = e.fixed_radius ? e.radius : e.radius * std::sqrt(next_random(s.random));
    const float speed = evaluate_key_curve(e.speed, t, 0.0f);
    Particle& p = s.particles[static_cast<std::size_t>(s.live)];
    p.x = std::cos(angle) * radius + e.centre_x;
    p.y = std::sin(angle) * radius + e.centre_y;
    p.z = e.centre_z;
    p.vx = evaluate_key_curve(e.vx, t, 0.0f) * speed;
    p.vy = evaluate_key_curve(e.vy, t, 0.0f) * speed;
    p.vz = evaluate_key_curve(e.vz, t, 0.0f) * speed;
    p.lifetime = p.remaining = lifetime;
    p.size_a = evaluate_key_curve(e.size_a, t, 0.0f);
    p.size_b = evaluate_key_curve(e.size_b, t, 0.0f);
    ++s.live;
    ++s.emitted;
    // The result is unused, but the draw moves the seed on and so decides where later particles
    // appear.
    next_random(s.random);
  }
}

// Expects the total seconds since the start, not the time since the last call, and catches up in
// whole steps, so the motion does not depend on the frame rate. False means no burst is running.
bool PotionFx::advance(float elapsed) {
  State& s = state();
  if (!s.active) return false;
  if (elapsed > kBurstSeconds) {
    s.active = false;
    return false;
  }
  while (elapsed > s.simulated) {
    // Emitting comes before moving, so new particles already travel and age in the step that
    // creates them.
    emit(s.simulated);
    int kept = 0;
    for (int i = 0; i < s.live; ++i) {
      Particle p = s.particles[static_cast<std::size_t>(i)];
      p.x += p.vx * kStep;
      p.y += p.vy * kStep;
      p.z += p.vz * kStep;
      p.remaining -= kStep;
      // Survivors are packed to the front in order; kept does not pass i, so no unread particle is
      // overwritten.
      if (p.remaining > 0.0f) s.particles[static_cast<std::size_t>(kept++)] = p;
    }
    s.live = kept;
    s.simulated += kStep;
  }
  return true;
}

namespace {
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { state() = State{}; });
}  // namespace
