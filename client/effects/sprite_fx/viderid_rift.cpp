/*
 * Runs a timed ground rift from notification to last frame. on_rift_notify starts a script or
 * turns an open rift into its return or closing script; an envelope function per script maps
 * seconds to crack width, glow, shake, spawn rates and the boss's pose. render_rift evaluates that
 * envelope each frame, then moves the particles, kicks the camera, draws in 3D or flat and adds
 * lights. All of it shares the one stored RiftState, and the envelope must be fresh before the
 * particles are updated, as the spawners read it.
 */
#include "client/effects/sprite_fx/viderid_rift.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "client/assets/clock.h"
#include "client/assets/sprite.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/sprite_fx/viderid_resources.h"
#include "client/effects/sprite_fx/viderid_rift_3d.h"
#include "client/effects/sprite_fx/viderid_rift_draw.h"
#include "client/map3d/scene/gpu_memory_tier.h"
#include "client/map3d/view/switch_state.h"
#include "client/media/audio_manager.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"

namespace qm::client::viderid_fx {
namespace {

constexpr float kPi = 3.1415927f;
constexpr float kMaxStep = 0.05f;
constexpr int kFirstBossSprite = 20976;
constexpr int kBossSprites = 56;
constexpr int kHandoverReach = 3;
constexpr char kRiseSound[] = "viderid/viderid_rise.mp3";

RiftState& stored_state() {
  static RiftState state;
  return state;
}
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset([] { stored_state() = RiftState{}; });

// Eases from 0 to 1, flat at both ends: 0.25 gives 0.156, 0.5 gives 0.5. The clamp lets the
// scripts below write smooth((t - start) / length) for a ramp that holds 0 before its start and 1
// after its end; one minus such a ramp fades out.
float smooth(float v) {
  const float u = std::clamp(v, 0.0f, 1.0f);
  return u * u * (3.0f - 2.0f * u);
}

// Gives n strictly between a and b, else 0, so a sum of these makes separate bursts.
float inside(float a, float t, float b, float n) { return a < t && t < b ? n : 0.0f; }

// Runs from 0 to 1 provided rand_value stays within 0..32767.
float unit() { return static_cast<float>(qm::shared::rand_value()) / 32767.0f; }

int valid_direction(int direction) { return direction >= 1 && direction <= 8 ? direction : 5; }

// Splits a running frame number: 6.25 becomes frame 6 and fraction 0.25. Callers cap f just below
// the next whole number so that the frame stays within its clip.
void set_frame(RiftEnvelope& e, float f) {
  e.frame = static_cast<std::int32_t>(std::floor(f));
  e.frame_fraction = f - static_cast<float>(e.frame);
}

// Four frames a second over a loop of eight, so it repeats every 2 s; t = 2.3 gives 9 % 8 = 1.
int walk_frame(float t) { return static_cast<int>(std::floor(4.0f * t)) % 8; }

RiftEnvelope rise(float t) {
  // The script enters its timeline at 1.2 s, so it is done after 8.8 s of real time. The limits
  // below are all in x.
  const float x = t + 1.2f;
  RiftEnvelope e;
  e.done = x > 10.0f;
  e.crack = smooth((x - 1.8f) / 1.4f) * (1.0f - smooth((x - 6.3f) / 1.3f));
  e.glow = smooth(x - 2.1f) * (1.0f - smooth((x - 6.3f) / 1.2f));
  // Three shakes: a rumble from 1.2 to 4.2, a jolt peaking at 9 when x is 5.6, and a last one as
  // the crack closes.
  e.shake = 7.0f * smooth((x - 1.2f) / 0.6f) * (1.0f - smooth((x - 3.4f) / 0.8f)) +
            (x > 5.2f ? 9.0f * std::max(0.0f, 1.0f - std::abs(x - 5.6f) / 0.4f) : 0.0f) +
            5.0f * smooth((x - 6.3f) / 0.3f) * (1.0f - smooth(2.0f * (x - 7.6f)));
  e.dust_rate = inside(1.8f, x, 3.2f, 110.0f) + inside(6.6f, x, 7.8f, 90.0f);
  e.debris_rate = inside(1.9f, x, 3.4f, 50.0f);
  if (x >= 3.0f && x < 5.4f) {
    e.pose = 5;
    e.clip = 1;
    // One eased value drives both height and frame, keeping the climb and its animation in step:
    // at x = 4.2, s is 0.5, sink is 105 and the frame is 2.5.
    const float s = smooth((x - 3.0f) / 2.4f);
    e.sink = (1.0f - s) * 210.0f;
    set_frame(e, std::min(5.0f * s, 4.999f));
  } else if (x >= 5.4f && x < 6.1f) {
    e.pose = 5;
    e.clip = 1;
    // Carries on from frame 5 at 0.23 s a frame; the cap holds frame 7 until the next phase begins
    // at 6.1.
    set_frame(e, std::min((x - 5.4f) / 0.23f + 5.0f, 7.999f));
  } else if (x >= 6.1f && x < 8.6f) {
    e.pose = 0;
    e.frame = static_cast<int>(std::floor((x - 6.1f) * 4.0f)) % 8;
    // From here render_rift looks for the real boss on the map. Clipping ends at 6.3, just as the
    // crack starts to close.
    e.handover = 1;
    e.clip = x < 6.3f;
  }
  return e;
}

// The boss walks on the spot, is clipped from 1.6 s and goes down between 2.0 and 5.4 s. The crack
// starts closing only at 6.0, after the pose has ended.
RiftEnvelope sink(float t) {
  RiftEnvelope e;
  e.done = t > 9.0f;
  e.crack = smooth((t - 1.0f) / 1.6f) * (1.0f - smooth((t - 6.0f) / 2.0f));
  e.glow = 0.6f * smooth((t - 1.3f) / 1.2f) * (1.0f - smooth((t - 5.4f) / 1.6f));
  e.shake = 2.5f * smooth(2.0f * (t - 1.0f)) * (1.0f - smooth((t - 2.6f) / 0.6f)) +
            2.5f * smooth((t - 6.0f) / 0.4f) * (1.0f - smooth((t - 8.0f) / 0.6f));
  e.dust_rate = inside(1.0f, t, 2.6f, 60.0f) + inside(6.4f, t, 8.0f, 60.0f);
  e.debris_rate = inside(1.2f, t, 2.6f, 25.0f);
  e.ring_progress = smooth((t - 1.6f) / 3.6f);
  if (t < 5.4f) {
    e.pose = 0;
    e.frame = walk_frame(t);
    e.clip = t > 1.6f;
    e.sink = 235.0f * smooth((t - 2.0f) / 3.4f);
  }
  return e;
}

// The crack opens in 1.6 s and has no closing term: it stays open until a notification changes the
// script or 150 s have passed.
RiftEnvelope open(float t) {
  RiftEnvelope e;
  e.done = t > 150.0f;
  e.crack = smooth(t / 1.6f);
  e.glow = 0.6f * smooth((t - 0.3f) / 1.2f);
  e.shake = 2.5f * smooth(2.0f * t) * (1.0f - smooth((t - 1.6f) / 0.6f));
  e.dust_rate = t < 1.6f ? 60.0f : 0.0f;
  e.debris_rate = inside(0.2f, t, 1.6f, 25.0f);
  return e;
}

RiftEnvelope walk_back(const RiftState& s, float t) {
  const float T = s.return_time;
  // Negative while the boss walks back to the rift, then the seconds since it arrived; the sinking
  // and closing below are timed from arrival.
  const float e_t = t - T;
  RiftEnvelope e;
  e.done = e_t > 7.0f;
  e.crack = 1.0f - smooth((e_t - 4.0f) / 2.0f);
  e.glow = 0.6f * (1.0f - smooth((e_t - 3.4f) / 1.6f));
  e.shake = 2.5f * smooth((e_t - 4.0f) / 0.4f) * (1.0f - smooth((e_t - 6.0f) / 0.6f));
  e.dust_rate = inside(4.4f, e_t, 6.0f, 60.0f);
  e.ring_progress = smooth(t / (T + 3.6f));
  if (e_t < 3.4f) {
    e.pose = 0;
    e.frame = walk_frame(t);
    if (e_t < 0.0f) {
      // Shrinks the offset from the boss's tile to nothing: with T = 1 and return_dx = 64, t = 0.5
      // leaves 32. It reaches 0 on arrival, so the sinking starts without a jump.
      const float k = 1.0f - smooth(T > 0.0f ? t / T : 1.0f);
      e.offset_x = k * s.return_dx;
      e.offset_y = k * s.return_dy;
    } else {
      e.clip = 1;
      e.sink = 235.0f * smooth(e_t / 3.4f);
    }
  }
  return e;
}

// Starts from a full crack and glow, which fits a rift that has finished opening.
RiftEnvelope close(float t) {
  RiftEnvelope e;
  e.done = t > 3.0f;
  e.crack = 1.0f - smooth(t / 2.0f);
  e.glow = 0.6f * (1.0f - smooth(t / 1.2f));
  e.shake = 2.5f * smooth(t / 0.3f) * (1.0f - smooth(2.0f * (t - 2.0f)));
  e.dust_rate = inside(0.4f, t, 2.0f, 60.0f);
  return e;
}

// The map is compared because a notification can come after a map change but before render_rift
// has stopped the old rift.
bool same_open_rift(const CGame& game) {
  const RiftState& s = stored_state();
  return s.active && s.kind == kRiftOpen && game.map_key == s.map_name;
}

// Asks early for sprites 20976..21031, so they can load while the script runs; skipped on the
// lowest memory tier.
void preload_boss_sprites(CGame& game) {
  if (map3d::gpu_memory_tier() < 1) return;
  const bool shown = map3d::is_active();
  for (int i = 0; i < kBossSprites; ++i) {
    if (qm::shared::sprite::ISprite* sprite = game.sprites.get(static_cast<std::uint64_t>(kFirstBossSprite + i))) {
      sprite->load_async(shown);
    }
  }
}

void start_rift(CGame& game, int type, int x, int y, int direction, std::uint32_t now) {
  // Clears the particles, the spawn remainders and the handover flag of an earlier rift, which
  // would otherwise carry over.
  stop_rift();
  preload_boss_sprites(game);
  start_base_job();
  RiftState& s = stored_state();
  s.active = true;
  s.kind = type == 1 ? kRiftSink : type == 2 ? kRiftOpen : kRiftRise;
  s.script_start_ms = now;
  s.last_update_ms = now;
  s.tile_x = x;
  s.tile_y = y;
  s.direction = valid_direction(direction);
  s.origin_x = static_cast<float>(x) * 32.0f;
  s.origin_y = static_cast<float>(y) * 32.0f;
  s.map_name = game.map_key;
  s.profile = build_profile(x, y);
  // Needs `kind` set above, since envelope_at picks the script from the stored state.
  s.envelope = envelope_at(0.0f);
  if (s.kind == kRiftRise && game.player != nullptr) {
    // The larger of the two tile distances, divided by 3 in whole numbers: 10 tiles away gives 3.
    const int distance = std::max(std::abs(game.player->tile_x - x), std::abs(game.player->tile_y - y)) / 3;
    AudioManager::instance().play_named_sound(kRiseSound, distance, 0);
  }
}

// Spawns from `acc`; `spawn` returns false when no sample was found.
template <typename Spawn>
void run_spawner(std::vector<RiftParticle>& list, std::size_t cap, float& acc, float rate, float dt, Spawn spawn) {
  // The fraction carries over between frames: rate 90 at dt 0.05 adds 4.5, so four particles spawn
  // and 0.5 is kept.
  acc += rate * dt;
  while (acc >= 1.0f) {
    acc -= 1.0f;
    RiftParticle p;
    if (list.size() >= cap || !spawn(p)) {
      // With a full list or no usable sample the backlog is dropped, so it cannot burst out later.
      acc = 0.0f;
      return;
    }
    list.push_back(p);
  }
}

void drop_dead(std::vector<RiftParticle>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const RiftParticle& p) { return p.age >= p.life; }),
             list.end());
}

// Searches the 7 x 7 cells around the rift for the boss and latches boss_present when found. Until
// then render_rift repeats the search on each frame of the handover phase.
void hand_over(CGame& game, RiftState& s) {
  if (game.map_data == nullptr) return;
  for (int dx = -kHandoverReach; dx <= kHandoverReach; ++dx) {
    for (int dy = -kHandoverReach; dy <= kHandoverReach; ++dy) {
      const MapCell* cell = game.map_data->cell_at(s.tile_x + dx, s.tile_y + dy);
      if (cell != nullptr && cell->object_type == kBossType) {
        s.boss_present = true;
        return;
      }
    }
  }
}

float pulse(const RiftState& s, std::uint32_t now) {
  const float t = static_cast<float>(now);
  // The flicker stays between 0.70 and 1.00 of the glow; origin_x shifts its phase from rift to
  // rift.
  return (0.15f * std::sin(t / 55.0f + s.origin_x) * std::sin(t / 23.0f) + 0.85f) * s.envelope.glow;
}

void push_rift_lights(CGame& game, const RiftState& s, std::uint32_t now) {
  const float m = pulse(s, now);
  if (m <= 0.05f || !is_current_map_dark(&game)) return;
  // A quarter, half and three quarters of the way along the crack, as samples 0 and 64 are its two
  // ends.
  for (const int k : {16, 32, 48}) {
    push_projected_light(s.origin_x + rift_sample_x(k) - static_cast<float>(game.camera.x),
                         s.origin_y + s.profile.centre[static_cast<std::size_t>(k)] - static_cast<float>(game.camera.y),
                         60.0f, static_cast<int>(m * 60.0f * s.envelope.crack), 255, 140, 60, 0.0f, 1.0f);
  }
}

}  // namespace

RiftState& rift_state() { return stored_state(); }

float rift_sample_x(int i) { return static_cast<float>(i) * kRiftLength / 64.0f - kRiftLength / 2.0f; }

// At most 43.75, with the crack at 1 in the middle, where taper is 1. At crack 0 both lips meet on
// the centre line.
float rift_half_width(const RiftProfile& profile, float crack, int i) {
  return crack * 87.5f * 0.5f * profile.taper[static_cast<std::size_t>(i)];
}

// y grows downwards, so the upper lip has the smaller y.
float rift_upper_lip(const RiftProfile& profile, float crack, int i) {
  const auto k = static_cast<std::size_t>(i);
  return profile.centre[k] - rift_half_width(profile, crack, i) * profile.upper[k];
}

float rift_lower_lip(const RiftProfile& profile, float crack, int i) {
  const auto k = static_cast<std::size_t>(i);
  return profile.centre[k] + rift_half_width(profile, crack, i) * profile.lower[k];
}

// Only the return script reads the state, for its walking time and offset; the others depend on t
// alone.
RiftEnvelope envelope_for(const RiftState& state, std::int32_t kind, float t) {
  switch (kind) {
    case kRiftRise: return rise(t);
    case kRiftSink: return sink(t);
    case kRiftOpen: return open(t);
    case kRiftReturn: return walk_back(state, t);
    case kRiftClose: return close(t);
    default: return RiftEnvelope{};
  }
}

RiftEnvelope envelope_at(float t) { return envelope_for(stored_state(), stored_state().kind, t); }

RiftProfile build_profile(int x, int y) {
  // The seed comes from the tile alone, so a rift on the same tile has the same shape each time.
  // Unsigned arithmetic lets the products wrap and takes negative tiles too.
  std::uint32_t s = (static_cast<std::uint32_t>(x) * 73856093u) ^ (static_cast<std::uint32_t>(y) * 19349663u) ^
                    176872717u;
  std::array<float, 4> phase{};
  for (float& p : phase) {
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly and scale to a phase from 0 up to a full turn.
    p = static_cast<float>(s >> 8) * (1.0f / 16777216.0f) * 6.2832f;
  }
  RiftProfile profile;
  for (int i = 0; i < kRiftSamples; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const float e = static_cast<float>(i) / 64.0f;
    const float X = rift_sample_x(i);
    // The sines sway the centre line by at most 8.85 around an offset of 9 and a slight slope
    // along X.
    profile.centre[k] = 4.5f * std::sin(3.0f * kPi * e + phase[0]) + 2.5f * std::sin(7.0f * kPi * e + phase[1]) +
                        1.25f * std::sin(17.0f * kPi * e + phase[2]) + 0.6f * std::sin(41.0f * kPi * e + phase[3]) +
                        9.0f + 0.06f * X;
    // At the last sample the rounded kPi makes the sine slightly negative, and pow of a negative
    // base with a fractional exponent would be NaN.
    const float b = std::max(0.0f, std::sin(kPi * e));
    profile.taper[k] = std::pow(b, 0.35f);
    profile.depth[k] = std::max(0.15f, std::pow(b, 0.5f));
    // Both lip factors stay within 0.72..1.28, so they roughen the edges but never let the lips
    // cross.
    profile.upper[k] = 1.0f + 0.18f * std::sin(23.0f * e + 1.3f) + 0.1f * std::sin(57.0f * e);
    profile.lower[k] = 1.0f + 0.18f * std::sin(19.0f * e + 4.1f) + 0.1f * std::sin(61.0f * e + 2.0f);
  }
  return profile;
}

// Tries up to six random samples from 2..62 and wants a half width above 4. While the crack is
// below about 0.09 no sample can pass, so the result is -1 and the caller spawns nothing.
int pick_crack_sample(float crack) {
  const RiftProfile& profile = stored_state().profile;
  for (int tries = 0; tries < 6; ++tries) {
    const int i = qm::shared::rand_value() % 61;
    if (rift_half_width(profile, crack, i + 2) > 4.0f) return i + 2;
  }
  return -1;
}

void update_particles(float dt) {
  RiftState& s = stored_state();
  const RiftProfile& pr = s.profile;
  const float I = s.envelope.crack;
  const float G = s.envelope.glow;
  // Runs from 91 with the crack shut to 260 with it fully open.
  const float depth_scale = (0.65f * I + 0.35f) * 260.0f;

  run_spawner(s.embers, kMaxEmbers, s.ember_acc, 120.0f * G + (G > 0.02f ? 12.0f : 0.0f), dt, [&](RiftParticle& p) {
    const int k = pick_crack_sample(I);
    if (k < 0) return false;
    const float up = rift_upper_lip(pr, I, k);
    const float low = rift_lower_lip(pr, I, k);
    p.x = 6.0f * unit() - 3.0f + rift_sample_x(k);
    // Between 20% and 80% of the way across, so embers do not start on the lips.
    p.y = up + (0.6f * unit() + 0.2f) * (low - up);
    p.z = -depth_scale * pr.depth[static_cast<std::size_t>(k)] * (0.3f * unit() + 0.15f);
    p.vx = 14.0f * unit() - 7.0f;
    p.vz = 80.0f * unit() + 90.0f;
    p.life = 0.5f * unit() + 0.7f;
    p.size = (0.4f * I + 0.6f) * (35.0f * unit() + 45.0f);
    p.angle = 0.7f * unit() - 0.35f;
    p.cell = qm::shared::rand_value() % 64;
    return true;
  });
  run_spawner(s.sparks, kMaxSparks, s.spark_acc, 90.0f * G, dt, [&](RiftParticle& p) {
    const int k = pick_crack_sample(I);
    if (k < 0) return false;
    p.x = rift_sample_x(k);
    p.y = (rift_upper_lip(pr, I, k) + rift_lower_lip(pr, I, k)) / 2.0f;
    p.z = -depth_scale * pr.depth[static_cast<std::size_t>(k)] * 0.3f;
    p.vx = 30.0f * unit() - 15.0f;
    p.vz = 140.0f * unit() + 80.0f;
    p.life = 0.8f * unit() + 0.6f;
    p.angle = 6.28f * unit();
    return true;
  });
  run_spawner(s.dust, kMaxDust, s.dust_acc, s.envelope.dust_rate, dt, [&](RiftParticle& p) {
    // Dust takes samples 3..61 without a width test, so it also rises while the crack is still too
    // narrow for the others.
    const int k = qm::shared::rand_value() % 59 + 3;
    const bool upper = (qm::shared::rand_value() % 2) == 1;
    p.x = 8.0f * unit() - 4.0f + rift_sample_x(k);
    if (upper) {
      p.y = rift_upper_lip(pr, I, k) - 3.0f;
      p.vx = 24.0f * unit() - 12.0f;
      // Drifts away from the crack on either side: upwards here, downwards from the lower lip.
      p.vy = 8.0f * unit() - 8.0f;
    } else {
      p.y = rift_lower_lip(pr, I, k) + 3.0f;
      p.vx = 24.0f * unit() - 12.0f;
      p.vy = 8.0f * unit();
    }
    p.z = 2.0f;
    p.vz = 15.0f * unit() + 5.0f;
    p.life = 0.7f * unit() + 0.9f;
    p.size = 30.0f * unit() + 30.0f;
    p.angle = 6.28f * unit();
    return true;
  });
  run_spawner(s.debris, kMaxDebris, s.debris_acc, s.envelope.debris_rate, dt, [&](RiftParticle& p) {
    const int k = pick_crack_sample(I);
    if (k < 0) return false;
    p.x = rift_sample_x(k);
    // Two in five fall from the upper lip, the rest from the lower; vy points into the crack in
    // both cases.
    if (qm::shared::rand_value() % 5 > 2) {
      p.y = rift_upper_lip(pr, I, k);
      p.vx = 20.0f * unit() - 10.0f;
      p.vy = 20.0f * unit() + 5.0f;
    } else {
      p.y = rift_lower_lip(pr, I, k);
      p.vx = 20.0f * unit() - 10.0f;
      p.vy = -(20.0f * unit() + 5.0f);
    }
    p.vz = 35.0f * unit() - 10.0f;
    p.life = 0.4f * unit() + 0.5f;
    p.size = 2.0f * unit() + 2.0f;
    p.angle = 6.28f * unit();
    return true;
  });

  for (RiftParticle& p : s.embers) {
    p.age += dt;
    p.x += p.vx * dt;
    p.z += p.vz * dt;
    p.vz += 20.0f * dt;
  }
  for (RiftParticle& p : s.sparks) {
    p.age += dt;
    p.angle += 9.0f * dt;
    // The damping factors here and for vx stay positive because render_rift holds dt to kMaxStep.
    p.vz *= 1.0f - 0.6f * dt;
    p.z += p.vz * dt;
    p.vx = (p.vx + 60.0f * dt * std::sin(p.angle)) * (1.0f - 1.2f * dt);
    p.x += p.vx * dt;
  }
  for (RiftParticle& p : s.dust) {
    p.age += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.z += p.vz * dt;
  }
  for (RiftParticle& p : s.debris) {
    p.age += dt;
    p.vz -= 300.0f * dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.z += p.vz * dt;
  }
  drop_dead(s.embers);
  drop_dead(s.sparks);
  drop_dead(s.dust);
  drop_dead(s.debris);
}

void on_rift_notify(CGame& game, int type, int x, int y, int direction) {
  RiftState& s = stored_state();
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // An open rift is reused, keeping its shape and particles. Type 1 without one goes on to
  // start_rift as a sink script.
  if (type == 1 && same_open_rift(game)) {
    s.kind = kRiftReturn;
    s.script_start_ms = now;
    s.direction = valid_direction(direction);
    s.return_dx = static_cast<float>(x - s.tile_x) * 32.0f;
    s.return_dy = static_cast<float>(y - s.tile_y) * 32.0f;
    // Walks at 140 units a second: 4 tiles are 128 units and take 0.91 s. Beyond 252 units the
    // time stays at 1.8 s, so the boss covers the ground faster.
    s.return_time = std::clamp(std::hypot(s.return_dx, s.return_dy) / 140.0f, 0.3f, 1.8f);
    // Comes after return_time and the offsets, which walk_back reads.
    s.envelope = envelope_at(0.0f);
    return;
  }
  if (type == 3) {
    if (same_open_rift(game)) {
      s.kind = kRiftClose;
      s.script_start_ms = now;
    }
    return;
  }
  start_rift(game, type, x, y, direction, now);
}

void stop_rift() {
  RiftState& s = stored_state();
  s.active = false;
  s.boss_present = false;
  s.embers.clear();
  s.sparks.clear();
  s.dust.clear();
  s.debris.clear();
  s.ember_acc = s.spark_acc = s.dust_acc = s.debris_acc = 0.0f;
  std::vector<map3d::world_batch>().swap(s.mesh_batches);  // released, not only emptied
  // Crack values lie in 0..1, so -1 matches no width a mesh could have been built for.
  s.mesh_built_crack = -1.0f;
}

void render_rift(CGame& game) {
  RiftState& s = stored_state();
  if (!s.active) return;
  if (game.map_key != s.map_name) {
    stop_rift();
    return;
  }
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  // The unsigned difference stays right when the millisecond clock wraps.
  s.envelope = envelope_at(static_cast<float>(now - s.script_start_ms) / 1000.0f);
  if (s.envelope.done) {
    stop_rift();
    return;
  }
  if (s.envelope.handover && !s.boss_present) hand_over(game, s);
  // After a long frame the particles move only 0.05 s, while the script itself keeps to the clock.
  const float dt = std::min(static_cast<float>(now - s.last_update_ms) / 1000.0f, kMaxStep);
  s.last_update_ms = now;
  update_particles(dt);
  // Raises the kick but never lowers a stronger one already set.
  if (s.envelope.shake > 0.05f) game.camera.kick = std::max(game.camera.kick, 0.75f * s.envelope.shake);
  if (map3d::is_active() && map3d::has_map() && !map3d::gl_failed()) {
    draw_rift_3d(s.envelope, now);
  } else {
    draw_rift_flat(game, now);
  }
  push_rift_lights(game, s, now);
}

}  // namespace qm::client::viderid_fx
