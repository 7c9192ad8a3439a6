// The Viderid's eyes, their flames and sparks, and the jet from its mouth.
#include "client/effects/sprite_fx/viderid_expiry.h"
#include "client/effects/sprite_fx/viderid_fire.h"

#include <algorithm>
#include <cmath>

#include <SFML/Graphics/VertexArray.hpp>

#include "client/assets/clock.h"
#include "client/assets/hd_rects.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/effects/world_fx/hero_aura.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/world/render/entity_render_state.h"

namespace qm::client::viderid_fx {

namespace {

using qm::shared::effects::CurveKey;

constexpr float kPi = 3.14159265358979f;
constexpr float kUnit = 41.5f;  // the body unit the particle speeds are tuned in
// Longest step, in seconds, that one draw simulates. After a stall the particles move on by 0.05 s
// and not by the whole gap, and the jet gains at most 160 * 0.05 = 8 particles.
constexpr float kMaxDt = 0.05f;
constexpr int kLowHealthPercent = 30;
constexpr int kFirstBlock = 16440;
constexpr int kBlockPerType = 56;

const CurveKey kAlphaCurve[] = {
    {0.0f, 0.01f, 4.0f, 4.0f}, {0.25f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -1.3f, -1.3f}};
const CurveKey kSizeCurve[] = {
    {0.0f, 0.47f, 0.6f, 0.6f}, {0.9f, 0.92f, 0.6f, 0.6f}, {1.0f, 1.08f, 1.6f, 1.6f}};

// Unit steps indexed by direction - 1, with y growing downwards: direction 1 is up, 3 right, 5
// down and 7 left, going clockwise.
constexpr int kDirX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kDirY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

// Time of the last sweep, shared by all bosses; drop_unseen updates it through a reference.
std::uint32_t g_last_purge = 0;

// A function-local static is built on first use, so a call during static initialisation still
// finds a constructed map.
std::unordered_map<std::uint16_t, VideridFireState>& state_map() {
  static std::unordered_map<std::uint16_t, VideridFireState> m;
  return m;
}

void reset_statics() {
  state_map().clear();
  g_last_purge = 0;
}
// Exists for the side effect of its initialiser, which registers the reset before the effects run.
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_statics);

// The 3 is the number of keys in the array, here and in size_curve; it must change along with the
// keys.
float alpha_curve(float t) { return qm::shared::effects::interpolate_curve(kAlphaCurve, 3, t); }
float size_curve(float t) { return qm::shared::effects::interpolate_curve(kSizeCurve, 3, t); }

float r() { return qm::shared::rand_fraction(); }

// Turns a life share into a sheet cell, starting at the particle's own offset and wrapping at 64:
// offset 60 at t 0.1 with 64 steps gives 66, so cell 2. With 128 steps the sheet plays twice in a
// life. The % keeps the sign of a negative sum, hence the correction.
int cell_of(int offset, float t, int steps) {
  const int c = (offset + static_cast<int>(t * static_cast<float>(steps))) % 64;
  return c < 0 ? c + 64 : c;
}

// Cells run row by row through an 8 x 8 sheet: cell 10 is column 2 of row 1.
sf::FloatRect flame_cell(const BossAuraFrames& frames, int cell) {
  const float w = frames.flame.width / 8.0f;
  const float h = frames.flame.height / 8.0f;
  return {frames.flame.left + static_cast<float>(cell % 8) * w,
          frames.flame.top + static_cast<float>(cell / 8) * h, w, h};
}

// A particle without a life counts as finished, which also avoids dividing by zero.
float life_share(const FlameParticle& p) {
  return p.life > 0.0f ? std::min(p.age / p.life, 1.0f) : 1.0f;
}

void eye_at(const EyePoints& eyes, int i, float& x, float& y) {
  x = i == 0 ? eyes.x0 : eyes.x1;
  y = i == 0 ? eyes.y0 : eyes.y1;
}

// Flames and sparks store offsets from their eye, so they follow it as the eye points change from
// frame to frame. With no eye visible nothing is appended, though the particles keep ageing in
// update_flames.
void append_eye_particles(const VideridFireState& state, const BossAuraFrames& frames, double seconds,
                          sf::VertexArray& array, float x, float y) {
  const int n = std::clamp(state.eyes.count, 0, 2);
  if (n <= 0) return;
  if (state.eye_intensity > 0.01f) {
    const float s = static_cast<float>(seconds);
    for (int i = 0; i < n; ++i) {
      float ex = 0.0f;
      float ey = 0.0f;
      eye_at(state.eyes, i, ex, ey);
      // The product of the two sines flickers the factor between 0.5 and 1. Taking the eye's
      // position into the phase keeps the two eyes from pulsing together. At full intensity alpha
      // can reach 1.3, which append_glow splits into several quads.
      const float alpha =
          (std::sin(ex + 17.0f * s) * 0.25f * std::sin(ey + 7.3f * s) + 0.75f) * state.eye_intensity * 1.3f;
      const sf::Vector2f centre(x + ex, y + ey);
      append_glow(array, frames, centre, 17.4f, alpha, 1.0f, 0.45f, 0.12f);
      append_glow(array, frames, centre, 5.0f, state.eye_intensity * 1.6f, 1.0f, 0.85f, 0.55f);
    }
  }
  for (const FlameParticle& f : state.flames) {
    const float t = life_share(f);
    float ex = 0.0f;
    float ey = 0.0f;
    // The eye count may have dropped since the flame was born; one born at eye 1 then moves to eye
    // 0 instead of indexing a missing eye.
    eye_at(state.eyes, std::clamp(f.eye, 0, n - 1), ex, ey);
    const float h = size_curve(t) * f.size * kUnit * 0.5f * 1.45f;
    const sf::Color colour =
        make_color_from_floats(1.0f, 0.68f - 0.4f * t, 0.4f - 0.35f * t, alpha_curve(t) * 0.7f);
    qm::shared::effects::append_rotated_quad(array, {x + ex + f.x, y + ey + f.y}, h * 0.85f, h * 2.2f,
                                             f.rotation, flame_cell(frames, cell_of(f.cell, t, 128)),
                                             colour);
  }
  // A 2 x 2 patch from the middle of the spark image, so each tiny quad takes its brightest part
  // evenly: left 100 and width 32 give 115 to 117.
  const sf::FloatRect dot(frames.spark.left + frames.spark.width / 2.0f - 1.0f,
                          frames.spark.top + frames.spark.height / 2.0f - 1.0f, 2.0f, 2.0f);
  for (const FlameParticle& p : state.sparks) {
    const float t = life_share(p);
    float ex = 0.0f;
    float ey = 0.0f;
    eye_at(state.eyes, std::clamp(p.eye, 0, n - 1), ex, ey);
    // Snaps the spark to a pixel centre: 10.3 becomes 10.5.
    const sf::Vector2f centre(std::round(x + ex + p.x) + 0.5f, std::round(y + ey + p.y) + 0.5f);
    const float alpha = (std::sin(2.0f * p.phase) * 0.4f + 0.6f) * (1.0f - t) * 0.9f;
    qm::shared::effects::append_rotated_quad(array, centre, 0.5f, 0.5f, 0.0f, dot,
                                             make_color_from_floats(1.0f, 0.85f, 0.55f, alpha));
  }
}


}  // namespace

std::unordered_map<std::uint16_t, VideridFireState>& fire_states() { return state_map(); }

// These are the three directions whose kDirY is -1: up, up-right and up-left.
bool faces_away(int direction) { return direction == 1 || direction == 2 || direction == 8; }

int action_of_sprite(int body_sprite_base, int owner_type) {
  // Each action takes eight sprites, one per direction. For owner type 10 the block starts at 560
  // + 16440 = 17000, so base 17016 gives action 2. The clamp keeps foreign sprites within the
  // action range.
  return std::clamp((body_sprite_base - owner_type * kBlockPerType - kFirstBlock) / 8, 0, kActions - 1);
}

float eye_intensity_at(std::uint32_t now_ms, std::uint16_t object_id, int action, bool attacking,
                       int effect_frame) {
  // The id shifts the cycle so that bosses don't flare in unison: id 1 adds 7919, which is 1919
  // modulo 2000, so its flare starts at 81 ms.
  const std::uint32_t c = (now_ms + static_cast<std::uint32_t>(object_id) * 7919u) % 2000u;
  float intensity = 0.0f;
  if (c <= 400) {
    const float cf = static_cast<float>(c);
    // Rises for 120 ms and then falls to 0 at 400 ms: c = 60 gives 0.5 * 340 / 500 = 0.34, and the
    // peak at c = 120 is 0.56.
    intensity = std::min(cf / 120.0f, 1.0f) * (400.0f - cf) / 500.0f;
  }
  if (action == 2 && attacking && effect_frame >= 1 && effect_frame <= 12) {
    // Effect frame 1 gives 0.5 and later frames 1. Taking the maximum lets a flare under way never
    // dim the blaze.
    intensity = std::max(intensity, std::min(static_cast<float>(effect_frame) * 0.5f, 1.0f));
  }
  return intensity;
}

void advance_flame_particles(std::vector<FlameParticle>& list, float dt, bool drag) {
  // Exponential decay makes the drag independent of the frame rate: two steps of dt slow a
  // particle's vx as much as one of 2 * dt.
  const float k = drag ? std::exp(-2.2f * dt) : 1.0f;
  for (FlameParticle& p : list) {
    p.age += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    if (drag) {
      p.vx *= k;
      // Besides the drag, the jet is pulled upwards at 26 px/s per second, as negative y is up.
      p.vy = p.vy * k - 26.0f * dt;
    }
  }
  list.erase(std::remove_if(list.begin(), list.end(), [](const FlameParticle& p) { return p.age >= p.life; }),
             list.end());
}

// Reads eyes, eye_intensity, breath_point and direction, so the caller must set them for the
// current frame first. Old particles advance before new ones are born, so a newborn is first drawn
// at its birth point.
void VideridFireState::update_flames(float dt) {
  advance_flame_particles(flames, dt, false);
  advance_flame_particles(sparks, dt, false);
  advance_flame_particles(breath, dt, true);

  const int n = std::clamp(eyes.count, 0, 2);
  if (eye_intensity > 0.01f && n > 0) {
    // The accumulator carries fractions of a particle between frames: at intensity 1 with two eyes
    // and dt 0.016 it gains 0.48, so a flame is born about every second frame.
    flame_acc += eye_intensity * 15.0f * dt * static_cast<float>(n);
    while (flame_acc >= 1.0f) {
      flame_acc -= 1.0f;
      // The unit is already spent, so a full list loses the birth; no backlog builds up to burst
      // out once there is room.
      if (flames.size() >= kFlameCap) continue;
      FlameParticle p;
      p.eye = qm::shared::rand_value() % n;
      p.x = r() * 6.0f - 3.0f;
      p.y = r() * 3.0f - 1.5f;
      p.vx = (r() - 0.5f) * 0.35f * kUnit;
      p.vy = -(r() * 0.6f + 0.5f) * kUnit * 1.6f;
      p.life = (r() * 0.25f + 0.3f) * 1.4f;
      p.size = (r() * 0.05f + 0.6f) * 0.38f * 0.82f * 0.8f;
      p.rotation = (r() - 0.5f) * 0.7f;
      p.cell = qm::shared::rand_value() % 64;
      flames.push_back(p);
    }
    spark_acc += eye_intensity * 60.0f * dt * static_cast<float>(n);
    while (spark_acc >= 1.0f) {
      spark_acc -= 1.0f;
      if (sparks.size() >= kSparkCap) continue;
      FlameParticle p;
      p.eye = qm::shared::rand_value() % n;
      p.x = r() * 6.0f - 3.0f;
      p.y = r() * 4.0f - 2.0f;
      p.vx = (r() - 0.5f) * 0.5f * kUnit;
      p.vy = -(r() * 0.7f + 0.3f) * kUnit;
      p.life = r() * 0.6f + 0.5f;
      p.phase = r() * 6.283f;
      sparks.push_back(p);
    }
  } else {
    // A new flare starts from zero rather than from a leftover fraction.
    flame_acc = 0.0f;
    spark_acc = 0.0f;
  }

  // Ends the births only; particles already in the jet have been advanced above and fly on until
  // their life is over.
  if (breath_point.active == 0) {
    breath_acc = 0.0f;
    return;
  }
  const int d = std::clamp(direction, 1, 8) - 1;
  const float a0 = std::atan2(static_cast<float>(kDirY[d]), static_cast<float>(kDirX[d]));
  breath_acc += 160.0f * dt;
  while (breath_acc >= 1.0f) {
    breath_acc -= 1.0f;
    if (breath.size() >= kBreathCap) continue;
    FlameParticle p;
    // Spreads the jet by up to 11 degrees to either side of the facing direction.
    const float a = (r() * 2.0f - 1.0f) * 11.0f * kPi / 180.0f + a0;
    const float speed = (r() * 0.5f + 0.75f) * 320.0f;
    // Unlike the flames, jet particles store their place from the boss's anchor, with the mouth's
    // offset added once. They don't follow the mouth when it moves later.
    p.x = r() * 4.0f - 2.0f + breath_point.x;
    p.y = r() * 4.0f - 2.0f + breath_point.y;
    p.vx = std::cos(a) * speed;
    p.vy = std::sin(a) * speed;
    p.life = r() * 0.6f + 0.7f;
    p.rotation = r() * 0.8f - 0.4f;
    p.cell = qm::shared::rand_value() % 64;
    breath.push_back(p);
  }
}

void append_breath(const VideridFireState& state, const BossAuraFrames& frames, sf::VertexArray& array,
                   float x, float y) {
  for (const FlameParticle& p : state.breath) {
    const float t = life_share(p);
    // The exponent makes the puff swell quickly at first: at t 0.25, d is about 0.38 and s about
    // 17.6, on the way from 6.25 to 36.25.
    const float d = std::pow(t, 0.7f);
    // Adding a quarter turn points the cell's upper edge along the flight: straight up is -90
    // degrees and gives no turn. The current velocity is used, so the quad turns as the path
    // bends.
    const float angle = std::atan2(p.vy, p.vx) + kPi / 2.0f + p.rotation;
    const sf::Color colour =
        make_color_from_floats(1.0f, 0.9f - 0.55f * t, 0.6f - 0.55f * t, alpha_curve(t) * 0.85f);
    const float s = (d * 24.0f + 5.0f) * 1.25f;
    qm::shared::effects::append_rotated_quad(array, {x + p.x, y + p.y}, s * 0.75f, s * 1.15f, angle,
                                             flame_cell(frames, cell_of(p.cell, t, 64)), colour);
  }
}

// Alpha 1.6 appends one quad at 1 and one at 0.6. The stacking brightens because the array is
// drawn with additive blending.
void append_glow(sf::VertexArray& array, const BossAuraFrames& frames, const sf::Vector2f& centre,
                 float size, float alpha, float r, float g, float b) {
  // Above 1 the glow stacks whole quads and a remainder.
  while (alpha > 0.01f) {
    qm::shared::effects::append_rotated_quad(array, centre, size, size, 0.0f, frames.glow,
                                             make_color_from_floats(r, g, b, std::min(alpha, 1.0f)));
    alpha -= 1.0f;
  }
}

void build_fire_back(const VideridFireState& state, const BossAuraFrames& frames, sf::VertexArray& array,
                     int x, int y) {
  // A default sf::VertexArray holds points, while the quads are appended as triangles.
  array.setPrimitiveType(sf::Triangles);
  if (faces_away(state.direction)) {
    append_breath(state, frames, array, static_cast<float>(x), static_cast<float>(y));
  }
}

void build_fire_front(const VideridFireState& state, const BossAuraFrames& frames, double seconds,
                      sf::VertexArray& array, int x, int y) {
  array.setPrimitiveType(sf::Triangles);
  const float fx = static_cast<float>(x);
  const float fy = static_cast<float>(y);
  append_eye_particles(state, frames, seconds, array, fx, fy);
  if (!faces_away(state.direction)) append_breath(state, frames, array, fx, fy);
  // The glow at the mouth belongs to the front pass in every direction, even when the jet itself
  // goes behind the body.
  if (state.breath_point.active != 0) {
    append_glow(array, frames, {fx + state.breath_point.x, fy + state.breath_point.y}, 32.5f, 0.8f, 1.0f,
                0.85f, 0.55f);
  }
}

void draw_additive_atlas(CGame& game, const sf::VertexArray& array, int x, int y) {
  draw_textured(game, array, aura_frames().atlas, blend_additive(), x, y);
}

// Does the whole per-frame update as well as the back drawing. It creates the boss's state, and
// draw_fire_front relies on what it leaves there, so it has to run first.
void draw_fire_back(CGame& game, const CEntityRenderState& object, int body_sprite_base, int x, int y,
                    int frame) {
  if (object.owner_type != kBossType || object.direction < 1 || object.direction > 8) return;
  const BossAuraFrames& frames = aura_frames();
  if (frames.atlas == nullptr) return;

  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  VideridFireState& state = state_map()[object.object_id];
  // A boss seen for the first time gets a step of 0. The unsigned difference stays right when the
  // 32-bit clock wraps.
  const float dt =
      state.last_update == 0 ? 0.0f : std::min(static_cast<float>(now - state.last_update) / 1000.0f, kMaxDt);
  state.last_update = now;
  state.last_seen = now;

  const int action = action_of_sprite(body_sprite_base, object.owner_type);
  const int m = effect_frame_of(action, frame, qm::shared::sprite::hd_subframe_phase);
  state.direction = object.direction;
  state.eyes = eye_points(action, m, state.direction);
  const bool attacking = object.motion == 3 || object.motion == 8;
  state.breath_point = action == 2 && attacking ? breath_point(m, state.direction) : BreathPoint{};
  state.eye_intensity = eye_intensity_at(now, object.object_id, action, attacking, m);
  state.update_flames(dt);

  BossBaseResources& base = base_resources();
  // The outline must be set before update_fog. Null stops new births while the existing particles
  // live out their time.
  state.fog_layers.outline = base.loaded ? find_outline(action, m, state.direction) : nullptr;
  state.fog_layers.update_fog(dt);
  if (base.loaded) draw_fog_layer(game, state, frames, base, x, y, 0);

  const auto health = game.m_hp_percent_by_object.find(object.object_id);
  // A boss with no known health counts as healthy; exactly 30 percent counts as low.
  state.low_health = health != game.m_hp_percent_by_object.end() && health->second <= kLowHealthPercent;
  // Kept for the monster aura in draw_fire_front, which gets neither the sprite base nor the
  // frame: direction 5 is base + 4.
  state.sprite = body_sprite_base + state.direction - 1;
  state.frame = frame;

  if (faces_away(state.direction) && !state.breath.empty()) {
    sf::VertexArray array;
    build_fire_back(state, frames, array, x, y);
    draw_additive_atlas(game, array, x, y);
  }
  // Runs last, when this boss's last_seen equals now, so the sweep can't erase the entry that
  // state refers to.
  drop_unseen(state_map(), now, g_last_purge);
}

void draw_fire_front(CGame& game, const CEntityRenderState& object, int x, int y) {
  if (object.owner_type != kBossType) return;
  // Uses find and not operator[], so a boss the back hook hasn't set up gets no empty state here.
  auto it = state_map().find(object.object_id);
  if (it == state_map().end()) return;
  const BossAuraFrames& frames = aura_frames();
  if (frames.atlas == nullptr) return;
  VideridFireState& state = it->second;

  BossBaseResources& base = base_resources();
  if (base.loaded) draw_fog_layer(game, state, frames, base, x, y, 1);

  sf::VertexArray array;
  build_fire_front(state, frames, static_cast<double>(qm::shared::get_time_ms()) / 1000.0, array, x, y);
  draw_additive_atlas(game, array, x, y);
  qm::shared::effects::HeroAura::draw_monster_aura(game, object.object_id, x, y, state.sprite, state.frame,
                                                   state.low_health);
}

}  // namespace qm::client::viderid_fx
