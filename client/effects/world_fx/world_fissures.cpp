// The world fissure list, its creators and limit, the curves of a fissure's
// life and its fire particles. The shape itself is in fissure_shape.cpp.
#include "client/effects/world_fx/world_fissures.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client/base/rand_source.h"
#include "client/base/static_reset.h"

namespace qm::shared::effects {
namespace {

[[maybe_unused]] const bool kReset =
    qm::shared::register_static_reset([] { world_fissures().clear(); });

constexpr float kPositionLimit = 16777216.0f;  // 2^24
constexpr float kUnitsPerSecond = 41.5f;

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

float ease_out_cubic(float t) {
  const float u = 1.0f - clamp01(t);
  return 1.0f - u * u * u;
}

// Signed difference of two clock readings, modulo 2^32.
float signed_ms(std::uint32_t now, std::uint32_t then) {
  return static_cast<float>(static_cast<std::int32_t>(now - then));
}

float opening_of(float e) { return ease_out_cubic((e - 40.0f) / 300.0f); }

// Rising glow between 150 and 600 ms, shared by plain and timed fissures;
// false once it is full and the fissure's own tail applies.
bool burn_rising(std::uint32_t age, float e, float& burn) {
  if (age < 150) {
    burn = 0.0f;
    return true;
  }
  if (age < 600) {
    burn = (e - 150.0f) / 450.0f;
    return true;
  }
  return false;
}

// One frame's phase step as a rotation, the same for every spark.
struct SwayTurn {
  float step = 0.0f;
  float cos_1 = 1.0f;
  float sin_1 = 0.0f;
  float cos_13 = 1.0f;
  float sin_13 = 0.0f;
};

SwayTurn sway_turn(float step) {
  // Every list of a frame turns by the same step, and frames of a steady
  // rate repeat it: the last turn is kept for a step of the same bits.
  // Main thread only.
  static SwayTurn last;
  static bool kept = false;
  if (!kept || std::bit_cast<std::uint32_t>(last.step) != std::bit_cast<std::uint32_t>(step)) {
    last = {step, std::cos(step), std::sin(step), std::cos(1.3f * step), std::sin(1.3f * step)};
    kept = true;
  }
  return last;
}

// sin and cos of a spark's phase and of 1.3 times it.
struct Sway {
  float sin_1 = 0.0f;
  float cos_1 = 1.0f;
  float sin_13 = 0.0f;
  float cos_13 = 1.0f;
};

// Out of line: a spark takes its sines afresh once, then turns them.
[[gnu::noinline]] Sway fresh_sway(float phase) {
  return {std::sin(phase), std::cos(phase), std::sin(1.3f * phase), std::cos(1.3f * phase)};
}

inline void keep_sway(FireParticle& p, const Sway& s) {
  p.sin_1 = s.sin_1;
  p.cos_1 = s.cos_1;
  p.sin_13 = s.sin_13;
  p.cos_13 = s.cos_13;
}

// The frame's turn laid out for four lanes of (sin 1, cos 1, sin 1.3,
// cos 1.3) at once: each lane does the very sums and products of the scalar
// rotation below, a difference as the sum with the negated term, so the
// bits are the same.
struct SwayLanes {
#if defined(__SSE2__)
  __m128 cos_pairs;    // C1 C1 C13 C13
  __m128 sin_pairs;    // S1 S1 S13 S13
  __m128 sin_signed;   // S1 -S1 S13 -S13
  __m128 cos_signed;   // C1 -C1 C13 -C13
#endif
};

SwayLanes sway_lanes(const SwayTurn& turn) {
  SwayLanes lanes;
#if defined(__SSE2__)
  lanes.cos_pairs = _mm_setr_ps(turn.cos_1, turn.cos_1, turn.cos_13, turn.cos_13);
  lanes.sin_pairs = _mm_setr_ps(turn.sin_1, turn.sin_1, turn.sin_13, turn.sin_13);
  lanes.sin_signed = _mm_setr_ps(turn.sin_1, -turn.sin_1, turn.sin_13, -turn.sin_13);
  lanes.cos_signed = _mm_setr_ps(turn.cos_1, -turn.cos_1, turn.cos_13, -turn.cos_13);
#else
  (void)turn;
#endif
  return lanes;
}

#if defined(__SSE2__)
static_assert(offsetof(FireParticle, cos_1) == offsetof(FireParticle, sin_1) + 4 &&
                  offsetof(FireParticle, sin_13) == offsetof(FireParticle, sin_1) + 8 &&
                  offsetof(FireParticle, cos_13) == offsetof(FireParticle, sin_1) + 12,
              "the four kept sines are read and written as one group");
#endif

// The phase one step on, with its sines: turned from the kept ones while
// they belong to the phase, taken afresh otherwise (a new spark, or a phase
// set from outside). Over a spark's life of about a hundred steps the turned
// sines stay within a few float roundings of the library's.
inline void advance_sway(FireParticle& p, const SwayTurn& turn, const SwayLanes& lanes) {
  const float phase = p.phase + turn.step;
  if (p.swayed == p.phase) [[likely]] {
    // The sum rounds the step a little differently for each phase: turned
    // by what the phase really moved, to first order in the difference, the
    // sines keep to the phase instead of drifting from it frame by frame.
    const float e = (phase - p.phase) - turn.step;
    const float e13 = 1.3f * e;
#if defined(__SSE2__)
    const __m128 step = _mm_setr_ps(e, e, e13, e13);
    // c1 c1 c13 c13, and s1 -s1 s13 -s13.
    const __m128 c = _mm_sub_ps(lanes.cos_pairs, _mm_mul_ps(lanes.sin_pairs, step));
    const __m128 s = _mm_add_ps(lanes.sin_signed, _mm_mul_ps(lanes.cos_signed, step));
    float* kept = &p.sin_1;
    const __m128 v = _mm_loadu_ps(kept);                           // S1 C1 S13 C13
    const __m128 w = _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1));  // C1 S1 C13 S13
    _mm_storeu_ps(kept, _mm_add_ps(_mm_mul_ps(v, c), _mm_mul_ps(w, s)));
#else
    (void)lanes;
    const float c1 = turn.cos_1 - turn.sin_1 * e;
    const float s1 = turn.sin_1 + turn.cos_1 * e;
    const float c13 = turn.cos_13 - turn.sin_13 * e13;
    const float s13 = turn.sin_13 + turn.cos_13 * e13;
    keep_sway(p, {p.sin_1 * c1 + p.cos_1 * s1, p.cos_1 * c1 - p.sin_1 * s1, p.sin_13 * c13 + p.cos_13 * s13,
                  p.cos_13 * c13 - p.sin_13 * s13});
#endif
  } else {
    keep_sway(p, fresh_sway(phase));
  }
  p.phase = phase;
  p.swayed = phase;
}

// Ages, moves and sways the particles (`push` turns a spark's sines into its
// new velocity) and drops the spent ones, keeping the order. The sparks are
// listed first and swayed on their own, so neither loop branches on the kind
// of particle, which in a mixed list the processor cannot foresee. A kept
// particle is moved down before it is updated there, not after: the copy
// then reads what the last frame wrote and never waits on the update's own
// stores.
template <class Push>
void advance_particles(std::vector<FireParticle>& list, float dt, const Push& push) {
  const float step = kUnitsPerSecond * dt;
  FireParticle* data = list.data();
  const std::size_t n = list.size();
  // Main thread only; as long as the longest list, which has its cap.
  static std::vector<std::uint32_t> sparks;
  if (sparks.size() < n) sparks.resize(n);
  std::size_t count = 0;
  for (std::size_t i = 0; i < n; ++i) {
    sparks[count] = static_cast<std::uint32_t>(i);
    count += data[i].kind == FireParticle::kSpark ? 1 : 0;
  }
  const SwayTurn turn = sway_turn(9.0f * dt);
  const SwayLanes lanes = sway_lanes(turn);
  for (std::size_t k = 0; k < count; ++k) {
    FireParticle& p = data[sparks[k]];
    advance_sway(p, turn, lanes);
    push(p);
  }
  static_assert(std::is_trivially_copyable_v<FireParticle>);
  // Run by run of survivors: a run is moved down in one block, then moved
  // on where it landed, so the block copy reads what the last frame wrote
  // and never waits on this update's stores.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n;) {
    std::size_t end = i;
    // The same sum as the update's below: spent now, dropped unmoved.
    while (end < n && !(data[end].age + dt >= data[end].life)) ++end;
    const std::size_t run = end - i;
    if (run != 0 && kept != i) std::memmove(data + kept, data + i, run * sizeof(FireParticle));
    for (FireParticle* p = data + kept; p != data + kept + run; ++p) {
      p->age += dt;
      p->x += step * p->vx;
      p->z += step * p->vz;
    }
    kept += run;
    i = end + 1;
  }
  list.resize(kept);
}

bool spawn_particle(FissureRecord& f, int kind, float g) {
  const std::size_t n = f.upper.size();
  const std::size_t points = std::max<std::size_t>(n >= 4 ? n - 4 : 0, 1);
  const auto r = static_cast<std::uint32_t>(qm::shared::rand_value());
  // The same remainder in 32 bits, a far cheaper division, for any real edge.
  const std::size_t j =
      (points <= UINT32_MAX ? r % static_cast<std::uint32_t>(points) : r % points) + 2;
  // A record not made by make_fissure may have short edges: nothing to
  // spawn from, rather than reading past them.
  if (j >= n || j >= f.lower.size() || j >= f.centre.size() || j >= f.widths.size()) return false;
  const float v = 0.6f * qm::shared::rand_fraction() + 0.2f;
  const FissurePoint& up = f.upper[j];
  const FissurePoint& low = f.lower[j];
  const FissurePoint& mid = f.centre[j];
  float px = up.x + (low.x - up.x) * v;
  float py = up.y + (low.y - up.y) * v;
  px = mid.x + (px - mid.x) * 0.83f;
  py = mid.y + (py - mid.y) * 0.83f;

  FireParticle p;
  p.kind = kind;
  p.x = f.x + px * g;
  p.y = f.y + py * g;
  p.z = -f.depth * g * f.widths[j] * (0.4f * qm::shared::rand_fraction() + 0.55f);
  p.phase = 6.283f * qm::shared::rand_fraction();
  const float a = qm::shared::rand_fraction() - 0.5f;
  p.age = 0.0f;
  switch (kind) {
    case FireParticle::kFlame: {
      p.vx = 0.3f * a;
      p.vz = 1.4f * qm::shared::rand_fraction() + 2.0f;
      p.life = 0.45f * qm::shared::rand_fraction() + 0.8f;
      p.size = (0.05f * qm::shared::rand_fraction() + 0.6f) * 0.38f * 0.82f * 2.6f * std::sqrt(std::max(f.scale, 0.25f));
      p.angle = 0.4f * (qm::shared::rand_fraction() - 0.5f);
      p.cell = qm::shared::rand_value() % 64;
      break;
    }
    case FireParticle::kSpark:
      p.vx = 0.6f * a;
      p.vz = qm::shared::rand_fraction() + 2.0f;
      p.life = qm::shared::rand_fraction() + 1.2f;
      break;
    default:
      p.vx = 0.1f * a;
      p.vz = 0.8f * qm::shared::rand_fraction() + 1.4f;
      p.life = 0.3f * qm::shared::rand_fraction() + 0.5f;
      p.size = (0.06f * qm::shared::rand_fraction() + 0.08f) * 0.82f;
      break;
  }
  f.particles.push_back(p);
  return true;
}

}  // namespace

std::vector<FissureRecord>& world_fissures() {
  static std::vector<FissureRecord> list;
  return list;
}

bool usable_world_position(float x, float y) {
  return std::isfinite(x) && std::isfinite(y) && std::fabs(x) <= kPositionLimit &&
         std::fabs(y) <= kPositionLimit;
}

void spawn_fissure(float x, float y, float size, float strength, std::uint32_t duration) {
  if (!usable_world_position(x, y)) return;
  FissureRecord f = make_fissure(x, y, 2.0f * size, 1.0f);
  f.strength = strength * 1.3f;
  f.duration = std::max<std::uint32_t>(duration, 1500);
  world_fissures().push_back(std::move(f));
  trim_world_fissures();
}

void trim_world_fissures() {
  auto& list = world_fissures();
  const auto plain = [](const FissureRecord& f) { return f.appear == 0; };
  std::size_t count = static_cast<std::size_t>(std::count_if(list.begin(), list.end(), plain));
  while (count > kPlainFissureCap) {
    list.erase(std::find_if(list.begin(), list.end(), plain));
    --count;
  }
}

FissureState fissure_state_at(const FissureRecord& fissure, std::uint32_t now) {
  FissureState st;
  st.age = now - fissure.created;
  const float e = static_cast<float>(st.age);
  if (fissure.appear != 0) {
    const float a = signed_ms(now, fissure.appear);
    const float o = ease_out_cubic(a / 450.0f);
    const float f = signed_ms(now, fissure.ring_end) / 600.0f;
    st.open = (1.0f - clamp01(f)) * o;
    if (a > 0.0f) {
      st.burn = 0.55f * clamp01(a / 1200.0f);
      if (signed_ms(now, fissure.ring_start) >= 0.0f) st.burn += 0.45f;
    }
    st.alpha = clamp01(1.0f - f);
    return st;
  }
  st.open = opening_of(e);
  if (fissure.duration != 0) {
    const float d = static_cast<float>(fissure.duration);
    if (!burn_rising(st.age, e, st.burn)) st.burn = clamp01(1.0f - (e - (d - 1800.0f)) / 1200.0f);
    st.alpha = clamp01(1.0f - (e - (d - 1200.0f)) / 1200.0f);
    return st;
  }
  if (!burn_rising(st.age, e, st.burn)) {
    st.burn = st.age < 12000 ? 1.0f : clamp01(1.0f - (e - 12000.0f) / 1500.0f);
  }
  st.alpha = clamp01(1.0f - (e - 25500.0f) / 1500.0f);
  return st;
}

void update_fissure_particles(FissureRecord& fissure, const FissureState& state, float dt) {
  // The rate's size factor, kept while the scale stays (NaN never matches).
  if (std::bit_cast<std::uint32_t>(fissure.rate_key_scale) != std::bit_cast<std::uint32_t>(fissure.scale)) {
    fissure.rate_key_scale = fissure.scale;
    fissure.rate_k = std::pow(std::max(fissure.scale, 0.2f), 0.7f);
  }
  const float k = fissure.rate_k;
  const float base = fissure.strength * state.burn * k;
  const float rates[3] = {150.0f * base, 130.0f * base, 110.0f * base};
  const int kinds[3] = {FireParticle::kFlame, FireParticle::kSpark, FireParticle::kGlow};
  const float g = state.alpha * state.open;
  for (int i = 0; i < 3; ++i) {
    float& owed = fissure.spawn_owed[static_cast<std::size_t>(i)];
    owed += dt * rates[i];
    while (owed >= 1.0f) {
      owed -= 1.0f;
      if (g <= 0.0f || fissure.particles.size() >= kFissureParticleCap ||
          !spawn_particle(fissure, kinds[i], g)) {
        owed = 0.0f;
        break;
      }
    }
  }

  const float drag_x = 1.0f - 1.2f * dt;
  const float drag_z = 1.0f - 0.6f * dt;
  advance_particles(fissure.particles, dt, [dt, drag_x, drag_z](FireParticle& p) {
    p.vx = (3.5f * p.sin_1 * dt + p.vx) * drag_x;
    p.vz = (p.vz - 2.0f * p.cos_13 * dt) * drag_z;
  });
}

void update_fire_particles(std::vector<FireParticle>& particles, float dt) {
  advance_particles(particles, dt, [dt](FireParticle& p) { p.vx += 3.5f * p.sin_1 * dt; });
}

float hash01(std::uint32_t key) {
  std::uint32_t h = key;
  h ^= h >> 13;
  h *= 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFFFFu) / 65535.0f;
}

}  // namespace qm::shared::effects
