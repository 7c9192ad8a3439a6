// Ice particles around a frozen character: their emission, motion and expiry.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "client/effects/shaders/freeze_fx.h"

namespace freeze_fx {
namespace {

// Creates, moves and expires the particles held in a state_t. While the entry is frozen, update
// adds elapsed time to accumulators and emits a particle for each whole unit; spawn_burst and
// spawn_shatter add theirs at once when freezing or thawing begins. Every emitter reads the
// entry's current position, mount offset and facing, so these must be refreshed first. Kinds 0 to
// 5 are glint, snow, breath, flash, shard and step mark, and the drawing code relies on the same
// numbers.
constexpr float kPi = std::numbers::pi_v<float>;
// Caps per update, so a long pause never floods an entry.
constexpr int kMaxGlints = 10;
constexpr int kMaxSnow = 10;
constexpr int kMaxBreath = 4;
constexpr int kMaxSteps = 4;
// The longest time one update simulates. After a pause of 5 s particles move on by 100 ms only,
// and glints gain at most 0.6 of a unit.
constexpr std::uint32_t kMaxStepMs = 100;

// Pixels to the side of the mouth, by facing 1..8.
float breath_offset(int direction) {
  static constexpr float kOffsets[8] = {0.0f, 6.0f, 8.0f, 7.0f, 1.0f, -7.0f, -8.0f, -6.0f};
  // Facing 2 reads index 1 and gives 6; a facing outside 1..8 gives 0, straight ahead of the
  // body's centre line.
  return direction >= 1 && direction <= 8 ? kOffsets[direction - 1] : 0.0f;
}

// Kind 4 is the one that move subjects to gravity, spin and bouncing.
particle_t shard() {
  particle_t p;
  p.kind = 4;
  return p;
}

void emit_glint(state_t& st) {
  const float off = static_cast<float>(st.rider_offset);
  const float r1 = draw_random();
  const float r2 = draw_random();
  const float r3 = draw_random();
  const float r4 = draw_random();
  particle_t p;
  p.kind = 0;
  p.y = st.y - 6.0f - (off + 56.0f) * r1;
  // r1 chooses both height and width, so the spread follows the silhouette: on foot, r1 0.1 lies
  // near the feet and spreads 12 pixels, higher glints 22. With a mount the lower half is the wide
  // one.
  const float spread = st.mounted != 0 ? (r1 < 0.5f ? 44.0f : 20.0f) : (r1 < 0.15f ? 12.0f : 22.0f);
  p.x = st.x + spread * (r2 - 0.5f);
  p.life_ms = 380.0f + 420.0f * r3;
  p.rotation = 0.8f * r4;
  p.scale = 1.0f;
  p.alpha = 1.0f;
  st.particles.push_back(p);
}

void emit_snowflake(state_t& st) {
  const float off = static_cast<float>(st.rider_offset);
  float r[7];
  for (float& v : r) v = draw_random();
  particle_t p;
  p.kind = 1;
  p.x = st.x + 45.0f * (r[0] - 0.5f);
  p.y = st.y - 75.0f - off - 20.0f * r[1];
  p.vx = 4.0f * (r[2] - 0.5f);
  p.vy = 13.0f + 11.0f * r[3];
  p.life_ms = 2600.0f + 1200.0f * r[4];
  p.scale = 0.45f + 0.7f * r[5];
  p.phase = 6.0f * r[6];
  p.alpha = 1.0f;
  st.particles.push_back(p);
}

void emit_breath(state_t& st) {
  const float o = breath_offset(st.direction);
  particle_t p;
  p.kind = 2;
  p.x = st.x + o;
  p.y = st.y - 59.0f - static_cast<float>(st.rider_offset);
  // The puff drifts towards the side the mouth is on: facing 3 has offset 8, so it moves 12.8
  // pixels a second, about 14 over its life.
  p.vx = 1.6f * o;
  p.vy = -2.0f;
  p.life_ms = 1100.0f;
  p.alpha = 0.8f;
  p.scale = 0.16f + 0.05f * draw_random();
  st.particles.push_back(p);
}

void emit_step(state_t& st) {
  const int s = st.step_side;
  // Flipping the sign puts the next mark under the other foot; this works as long as step_side is
  // never 0.
  st.step_side = -s;
  particle_t p;
  p.kind = 5;
  p.x = st.x - 3.5f * static_cast<float>(s);
  p.y = st.y + 2.0f;
  p.life_ms = 2600.0f;
  p.scale = 1.0f;
  p.alpha = 1.0f;
  st.particles.push_back(p);
}

// Spends whole units of the accumulator, at most `cap` of them.
template <class Emit>
void emit_from(float& acc, int cap, Emit emit) {
  for (int n = 0; acc >= 1.0f && n < cap; ++n) {
    // The fraction stays for the next update: 2.3 emits twice and leaves 0.3. Units beyond the cap
    // also remain.
    acc -= 1.0f;
    emit();
  }
}

void move(particle_t& p, float dt_ms) {
  const float e = dt_ms / 1000.0f;
  p.age_ms += dt_ms;
  p.x += p.vx * e;
  p.y += p.vy * e;
  if (p.kind != 4) return;
  p.vy += 450.0f * e;
  p.rotation += p.spin * e;
  // A shard that sank below its ground line is put back on it and rebounds with a quarter of its
  // speed: 100 down becomes 25 up.
  if (p.y > p.ground_y) {
    p.vy = -0.25f * p.vy;
    p.vx = 0.6f * p.vx;
    p.spin = 0.5f * p.spin;
    p.y = p.ground_y;
  }
}

}  // namespace

void spawn_burst(state_t& st) {
  particle_t flash;
  flash.kind = 3;
  flash.x = st.x;
  flash.y = st.y - 3.0f;
  flash.life_ms = 420.0f;
  flash.alpha = 0.6f;
  flash.scale = 1.0f;
  st.particles.push_back(flash);
  for (int i = 0; i < 6; ++i) {
    float r[7];
    for (float& v : r) v = draw_random();
    particle_t p = shard();
    // y grows downwards, so negative angles point up; the range is about 27 to 153 degrees above
    // the horizontal.
    const float a = -kPi * (0.7f * r[0] + 0.15f);
    p.x = st.x + 10.0f * (r[1] - 0.5f);
    p.y = st.y - 2.0f;
    p.vx = 60.0f * std::cos(a);
    p.vy = 130.0f * std::sin(a);
    p.life_ms = 650.0f;
    p.rotation = 6.0f * r[2];
    p.spin = 12.0f * (r[3] - 0.5f);
    // Draws below 1 pick one of the frames 32..47; 0.5 gives 40.
    p.frame = 32 + static_cast<int>(16.0f * r[4]);
    p.alpha = 0.6f;
    p.scale = 1.0f + 0.5f * r[5];
    p.ground_y = st.y + 3.0f + 5.0f * r[6];
    st.particles.push_back(p);
  }
}

void spawn_shatter(state_t& st) {
  const float off = static_cast<float>(st.rider_offset);
  for (int i = 0; i < 12; ++i) {
    float r[10];
    for (float& v : r) v = draw_random();
    particle_t p = shard();
    p.x = st.x + (r[0] - 0.5f) * (st.mounted != 0 ? 50.0f : 30.0f);
    p.y = st.y - r[1] * (off + 68.0f);
    // Outwards from the middle of the body.
    const float a = std::atan2(p.y - (st.y - 30.0f - off / 2.0f), p.x - st.x) + 0.8f * (r[2] - 0.5f);
    const float speed = 45.0f + 85.0f * r[3];
    p.vx = speed * std::cos(a);
    // The extra 80 upwards makes the pieces leap before gravity pulls them down.
    p.vy = speed * std::sin(a) - 80.0f;
    p.life_ms = 800.0f + 500.0f * r[4];
    p.rotation = 6.0f * r[5];
    p.spin = 14.0f * (r[6] - 0.5f);
    p.frame = 32 + static_cast<int>(16.0f * r[7]);
    p.alpha = 1.0f;
    p.scale = 0.9f + 0.8f * r[8];
    p.ground_y = st.y + 1.0f + 8.0f * r[9];
    st.particles.push_back(p);
  }
}

void update(state_t& st, std::uint32_t now) {
  // Signed 64-bit arithmetic turns a clock that stepped back into a negative gap, not a huge one.
  // The first call only records the time.
  const std::int64_t gap = st.last_step_ms == 0
                               ? 0
                               : static_cast<std::int64_t>(now) - static_cast<std::int64_t>(st.last_step_ms);
  st.last_step_ms = now;
  if (gap <= 0) return;
  const float dt = static_cast<float>(std::min<std::int64_t>(gap, kMaxStepMs));
  const float e = dt / 1000.0f;

  const fade_t f = fade(st, now);
  if (f.frozen) {
    // Scaling by k makes glints and snow set in gradually, up to 6 a second; breath keeps a steady
    // 0.62.
    st.glint_acc += 6.0f * f.k * e;
    st.snow_acc += 6.0f * f.k * e;
    st.breath_acc += 0.62f * e;
    emit_from(st.glint_acc, kMaxGlints, [&st] { emit_glint(st); });
    emit_from(st.snow_acc, kMaxSnow, [&st] { emit_snowflake(st); });
    emit_from(st.breath_acc, kMaxBreath, [&st] { emit_breath(st); });
    if (st.moving != 0) {
      // One mark every 335 ms walking or 185 ms running.
      const float period = (st.running != 0 ? 296.0f : 536.0f) * 1.25f * 0.5f;
      st.step_acc += dt / period;
      emit_from(st.step_acc, kMaxSteps, [&st] { emit_step(st); });
    }
  }

  // Runs after thawing too, so existing particles finish their motion although no new ones are
  // emitted. Expiry comes last, so drawing never meets a particle past its life.
  for (particle_t& p : st.particles) move(p, dt);
  std::erase_if(st.particles, [](const particle_t& p) { return p.age_ms >= p.life_ms; });
}

}  // namespace freeze_fx
