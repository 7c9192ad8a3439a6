/*
 * Simulates two flame emitters and their sparks in state shared by the whole process.
 * advance_login_fire turns the caller's milliseconds into a bounded step, and update_login_fire
 * uses that step to spawn, move and then drop particles. Fractions of a particle carry over in the
 * accumulators, which keeps the spawn rate independent of the frame rate. Particles hold screen
 * positions, so a changed cover transform moves new ones but not those already alive.
 */
#include "client/ui/frontend/login_look/login_fire.h"

#include <algorithm>
#include <cmath>

#include "client/base/rand_source.h"

namespace {

constexpr LoginFireEmitter kEmitters[kLoginFireEmitterCount] = {
    {67.0f, 557.0f, 16.8f, "sprites/login/fx_patch_left.png", 20.0f, 430.0f},
    {1891.0f, 574.0f, 11.0f, "sprites/login/fx_patch_right.png", 1855.0f, 460.0f},
};

constexpr float kFireScale = 1.2f;

// Keys must be listed in rising t; the tangents are slopes in value per unit of t.
struct HermiteKey {
  float t, value, in_tangent, out_tangent;
};
constexpr HermiteKey kSizeKeys[] = {{0.0f, 0.47f, 0.6f, 0.6f},
                                    {0.9f, 0.92f, 0.6f, 0.6f},
                                    {1.0f, 1.08f, 1.6f, 1.6f}};
constexpr HermiteKey kAlphaKeys[] = {
    {0.0f, 0.01f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.3f, -1.3f}};

// Cubic Hermite interpolation, held at the end values outside the keys. The tangents are
// multiplied by span because u runs 0..1 within each segment. The alpha curve at t = 0.125 has u =
// 0.5 and gives 0.505 + 0.125 = 0.63.
template <std::size_t N>
float hermite(const HermiteKey (&keys)[N], float t) {
  if (t <= keys[0].t) return keys[0].value;
  if (t >= keys[N - 1].t) return keys[N - 1].value;
  for (std::size_t i = 0; i + 1 < N; ++i) {
    const HermiteKey& a = keys[i];
    const HermiteKey& b = keys[i + 1];
    if (t > b.t) continue;
    const float span = b.t - a.t;
    const float u = (t - a.t) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    return (2 * u3 - 3 * u2 + 1) * a.value + (u3 - 2 * u2 + u) * span * a.out_tangent +
           (-2 * u3 + 3 * u2) * b.value + (u3 - u2) * span * b.in_tangent;
  }
  return keys[N - 1].value;
}

float r() {
  return static_cast<float>(qm::shared::rand_value()) / static_cast<float>(qm::shared::kRandMax);
}

LoginFireState g_states[kLoginFireEmitterCount];
LoginFireClock g_clock;

template <typename T>
void drop_finished(std::vector<T>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const T& p) { return p.age >= p.life; }),
             list.end());
}

}  // namespace

// The larger ratio fills both directions and the overflow is split evenly: 1920 x 1080 on 1024 x
// 768 gives scale 0.711, offset_x about -170.7 and offset_y 0. An image without a size leaves the
// identity transform.
CoverTransform cover_transform(float iw, float ih, float w, float h) {
  CoverTransform c;
  if (iw <= 0.0f || ih <= 0.0f) return c;
  c.scale = std::max(w / iw, h / ih);
  c.offset_x = (w - c.scale * iw) / 2.0f;
  c.offset_y = (h - c.scale * ih) / 2.0f;
  return c;
}

const LoginFireEmitter& login_fire_emitter(int i) {
  return kEmitters[std::clamp(i, 0, kLoginFireEmitterCount - 1)];
}

LoginFireState& login_fire_state(int i) {
  return g_states[std::clamp(i, 0, kLoginFireEmitterCount - 1)];
}

LoginFireClock& login_fire_clock() { return g_clock; }

float flame_size_curve(float t) { return hermite(kSizeKeys, t); }
float flame_alpha_curve(float t) { return hermite(kAlphaKeys, t); }

void update_login_fire(const CoverTransform& cover, float dt) {
  // Velocities are in units of 41.5 pixels per second; the fastest flame, at -1.32, rises about 55
  // pixels a second.
  const float k = 41.5f * dt;
  const float root_scale = std::sqrt(kFireScale);
  for (int i = 0; i < kLoginFireEmitterCount; ++i) {
    const LoginFireEmitter& e = kEmitters[i];
    LoginFireState& s = g_states[i];
    const float bx = cover.scale * e.flame_x + cover.offset_x;
    const float by = cover.scale * e.flame_y + cover.offset_y;
    const float spread = cover.scale * e.spread;
    s.flame_accumulator += 110.0f * dt;
    while (s.flame_accumulator >= 1.0f) {
      s.flame_accumulator -= 1.0f;
      // The accumulator is drained even when the list is full, so no backlog bursts out once there
      // is room again. At 1/60 s a step adds 1.83, hence one or two flames.
      if (static_cast<int>(s.flames.size()) >= kMaxFlamesPerEmitter) continue;
      FireFlame f;
      const float a = r();
      const float b = r();
      const float c = r();
      // The sum of three draws maps to -1..1 with most results near 0, which makes the fire
      // densest in the middle.
      const float v = (a + b + c) / 1.5f - 1.0f;
      f.x = bx + v * spread;
      f.y = by - (3.0f * r() + 1.0f);
      // The -0.12 * v part leans outer flames back towards the centre.
      f.vx = (r() - 0.5f) * 0.25f - 0.12f * v;
      f.vy = -(0.6f * r() + 0.5f) * kFireScale;
      f.life = root_scale * (0.25f * r() + 0.3f);
      f.size = (0.05f * r() + 0.6f) * 0.38f * 0.82f * kFireScale;
      f.rotation = (r() - 0.5f) * 0.7f;
      f.frame_offset = qm::shared::rand_value() % 64;
      s.flames.push_back(f);
    }
    s.spark_accumulator += 8.0f * dt;
    while (s.spark_accumulator >= 1.0f) {
      s.spark_accumulator -= 1.0f;
      FireSpark p;
      p.x = bx + (r() - 0.5f) * spread * 1.4f;
      p.y = by - (10.0f * r() + 6.0f) * kFireScale;
      p.vx = (r() - 0.5f) * 0.5f;
      p.vy = -(0.7f * r() + 0.3f);
      p.life = r() + 0.9f;
      p.phase = 6.283f * r();
      s.sparks.push_back(p);
    }
    for (FireFlame& f : s.flames) {
      f.age += dt;
      f.x += k * f.vx;
      f.y += k * f.vy;
    }
    // This factor stays positive only for dt below about 0.83 s; the capped step of 0.05 s gives
    // 0.94.
    const float damping = 1.0f - kFireScale * dt;
    for (FireSpark& p : s.sparks) {
      p.age += dt;
      p.phase += 9.0f * dt;
      p.vx = (p.vx + 3.5f * std::sin(p.phase) * dt) * damping;
      p.vy = (p.vy + 2.0f * std::cos(1.3f * p.phase) * dt) * damping;
      p.x += k * p.vx;
      p.y += k * p.vy;
    }
    // Dropping after ageing leaves each survivor with age below life, so its life fraction stays
    // under 1.
    drop_finished(s.flames);
    drop_finished(s.sparks);
  }
}

void advance_login_fire(const CoverTransform& cover, long long now_ms) {
  if (g_clock.started) {
    const float dt =
        std::min(static_cast<float>(now_ms - g_clock.previous_ms) / 1000.0f, kFireStepCap);
    const float step = std::max(dt, 0.0f);
    g_clock.scene_seconds += step;
    update_login_fire(cover, step);
  } else {
    // Flames live at most about 0.6 s, so one simulated second brings the fire to its steady size
    // before it is first shown.
    for (int i = 0; i < kFireWarmUpSteps; ++i) update_login_fire(cover, 1.0f / 60.0f);
    g_clock.started = true;
  }
  // Set on the first call too, so the second call measures its gap from the warm-up and not from
  // 0.
  g_clock.previous_ms = now_ms;
}

void reset_login_fire() {
  for (LoginFireState& s : g_states) s = LoginFireState{};
  g_clock = LoginFireClock{};
}
