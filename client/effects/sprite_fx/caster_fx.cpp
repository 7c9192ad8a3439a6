/*
 * Turns two kinds of notice, a breath and a volley, into timed effects around casters: spray and
 * its flames, sparks, smoke and scorches, a ring of circling orbs, and orbs falling on targets.
 * The notices only fill in a record per object id in the shared g_casters map; step_casters then
 * moves the particles once per frame and erases records with nothing left to show. The ring and
 * the falling orbs are not stepped at all: strike_look and ring_orb work out their look from the
 * record and the clock. Notices and frames must therefore use the same millisecond clock.
 */
#include "client/effects/sprite_fx/caster_fx.h"

#include <algorithm>
#include <cmath>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/core/game.h"
#include "client/map3d/view/camera_input.h"
#include "client/world/render/entity_render_state.h"

namespace qm::client::viderid_fx {
namespace {

constexpr float kPi = 3.14159265358979f;
// Longest step in seconds. A stall then moves the particles by 50 ms at most instead of throwing
// them across the screen.
constexpr float kMaxDt = 0.05f;
constexpr float kHalfCone = 0.1308997f;  // 7.5 degrees
// The spray runs only between these two fractions of the breath's length; the casting animation
// covers all of it.
constexpr float kSprayStart = 0.3f;
constexpr float kSprayEnd = 0.86f;

struct MouthPoint {
  float dx, dy;
};
// The mouth for each screen direction 1..8 and each of the casting
// animation's 12 frames, from the tile centre; the height is per frame.
constexpr MouthPoint kMouth[12][8] = {
    {{-0.7f, -61.1f}, {84.7f, -41.1f}, {120.5f, 7.6f}, {85.7f, 56.6f}, {0.7f, 77.1f}, {-84.7f, 57.1f}, {-120.5f, 8.4f}, {-85.7f, -40.6f}},
    {{-0.7f, -51.9f}, {73.3f, -34.6f}, {104.4f, 7.6f}, {74.3f, 50.1f}, {0.7f, 67.9f}, {-73.3f, 50.6f}, {-104.4f, 8.4f}, {-74.3f, -34.1f}},
    {{-1.1f, -63.2f}, {87.0f, -42.8f}, {124.1f, 7.4f}, {88.6f, 57.9f}, {1.1f, 79.2f}, {-87.0f, 58.8f}, {-124.1f, 8.6f}, {-88.6f, -41.9f}},
    {{-2.0f, -70.8f}, {95.7f, -48.5f}, {137.4f, 6.8f}, {98.6f, 62.9f}, {2.0f, 86.8f}, {-95.7f, 64.5f}, {-137.4f, 9.2f}, {-98.6f, -46.9f}},
    {{-0.9f, -71.5f}, {97.4f, -48.6f}, {138.6f, 7.5f}, {98.7f, 63.9f}, {0.9f, 87.5f}, {-97.4f, 64.6f}, {-138.6f, 8.5f}, {-98.7f, -47.9f}},
    {{30.4f, -70.9f}, {118.8f, -35.4f}, {137.5f, 25.5f}, {75.7f, 76.1f}, {-30.4f, 86.9f}, {-118.8f, 51.4f}, {-137.5f, -9.5f}, {-75.7f, -60.1f}},
    {{22.3f, -72.8f}, {115.3f, -40.1f}, {140.8f, 20.8f}, {83.8f, 74.2f}, {-22.3f, 88.8f}, {-115.3f, 56.1f}, {-140.8f, -4.8f}, {-83.8f, -58.2f}},
    {{-5.6f, -74.2f}, {97.4f, -52.4f}, {143.3f, 4.8f}, {105.3f, 63.9f}, {5.6f, 90.2f}, {-97.4f, 68.4f}, {-143.3f, 11.2f}, {-105.3f, -47.9f}},
    {{-16.1f, -73.8f}, {89.5f, -56.4f}, {142.7f, -1.2f}, {112.3f, 59.3f}, {16.1f, 89.8f}, {-89.5f, 72.4f}, {-142.7f, 17.2f}, {-112.3f, -43.3f}},
    {{-14.3f, -75.0f}, {92.2f, -56.5f}, {144.7f, -0.2f}, {112.5f, 60.9f}, {14.3f, 91.0f}, {-92.2f, 72.5f}, {-144.7f, 16.2f}, {-112.5f, -44.9f}},
    {{0.5f, -64.3f}, {89.5f, -42.9f}, {126.1f, 8.3f}, {88.8f, 59.3f}, {-0.5f, 80.3f}, {-89.5f, 58.9f}, {-126.1f, 7.7f}, {-88.8f, -43.3f}},
    {{-0.7f, -61.1f}, {84.7f, -41.1f}, {120.5f, 7.6f}, {85.7f, 56.6f}, {0.7f, 77.1f}, {-84.7f, 57.1f}, {-120.5f, 8.4f}, {-85.7f, -40.6f}},
};
// Read with the same frame index as the rows of kMouth, so the two tables must stay in step.
constexpr float kMouthHeight[12] = {32.5f, 18.9f, 76.4f, 34.9f, 33.6f, 34.2f, 33.1f, 34.0f, 34.6f, 37.0f, 32.7f, 32.5f};

CasterFxMap g_casters;

void reset_statics() { g_casters = CasterFxMap{}; }
[[maybe_unused]] const bool kReset = qm::shared::register_static_reset(reset_statics);

float u() { return qm::shared::rand_fraction(); }
float uniform(float a, float b) { return u() * (b - a) + a; }
// Tiles are 32 units wide, so tile 3 has its centre at 112.
float tile_centre(std::int16_t tile) { return static_cast<float>(tile) * 32.0f + 16.0f; }

template <typename List>
void drop_expired(List& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& p) { return p.age >= p.life; }), list.end());
}

// The drop starts near the mouth and leaves within 7.5 degrees of the breath's angle; the second
// random factor, 0.3 to 1, draws many drops closer to the middle.
void spawn_spray(CasterFx& r, float a, float h) {
  const float r1 = u(), r2 = u(), r3 = u(), r4 = u();
  SprayDrop p;
  p.x = 4.0f * u() - 2.0f + r.mouth_x;
  p.y = 3.0f * u() - 1.5f + r.mouth_y;
  p.z = h;
  const float theta = a + (0.2617994f * r2 - kHalfCone) * (0.7f * r1 + 0.3f);
  p.life = 0.25f * r4 + 0.55f;
  // The drag in move_particles takes away about a quarter of the distance, and the 1.45 makes up
  // for it: a middling drop with a life of 0.675 s travels about one kBreathReach.
  const float speed = (0.25f * r3 + 0.8f) * kBreathReach / p.life * 1.45f;
  p.vx = std::cos(theta) * speed;
  p.vy = std::sin(theta) * speed;
  // Falls from the mouth to the ground in 60% of its life. At 55%, when move_particles may turn it
  // into a flame, a drop from height 36 is down to 3.
  p.vz = -h / (0.6f * p.life);
  p.size = (6.0f * u() + 11.0f) * 0.75f;
  r.spray.push_back(p);
}

// Marks a random spot in the cone, 35% to 100% of the reach from the caster's tile centre rather
// than from the mouth. Each kind of particle has its own cap, so a full list skips only that kind.
void spawn_impact(CasterFx& r, float a) {
  const float phi = a + uniform(-kHalfCone, kHalfCone);
  const float d = uniform(0.35f, 1.0f) * kBreathReach;
  const float px = r.origin_x + d * std::cos(phi);
  const float py = r.origin_y + d * std::sin(phi);
  if (r.scorches.size() < kScorchCap) r.scorches.push_back({px, py, uniform(14.0f, 23.0f), 0.0f, 2.4f});
  if (u() < 0.4f && r.smoke.size() < kCasterSmokeCap) {
    SmokePuff s;
    s.x = px;
    s.y = py;
    s.z = 5.0f;
    s.vx = uniform(3.0f, 8.0f);
    s.life = uniform(1.6f, 2.8f);
    s.size = uniform(13.0f, 20.0f);
    r.smoke.push_back(s);
  }
  for (int i = 0; i < 3 && r.sparks.size() < kSparkLimit; ++i) {
    BreathSpark s;
    s.x = px;
    s.y = py;
    s.z = 5.0f * u() + 3.0f;
    s.vx = 20.0f * u() - 10.0f;
    s.vz = 35.0f * u() + 35.0f;
    s.life = 0.8f * u() + 0.7f;
    s.phase = 6.0f * u();
    r.sparks.push_back(s);
  }
}

// Moves everything by dt seconds, then drops what has outlived its life. Flames born from spray in
// this call are moved in it too, because their loop comes after the spray's.
void move_particles(CasterFx& r, float dt) {
  // Drag as a straight-line factor. With dt held to 0.05 it stays at 0.955 or above, so it can
  // never reverse a drop.
  const float k = 1.0f - 0.9f * dt;
  for (std::size_t i = 0; i < r.spray.size(); ++i) {
    SprayDrop& p = r.spray[i];
    p.age += dt;
    p.x += p.vx * dt;
    p.y += p.vy * dt;
    p.vx *= k;
    p.vy *= k;
    p.z = std::max(2.0f, p.z + p.vz * dt);
    if (p.spawned || p.age <= 0.55f * p.life) continue;
    // Set before the roll, so each drop gets a single chance at a flame, whether the roll or the
    // cap refuses it.
    p.spawned = true;
    if (u() >= 0.5f) continue;
    const float r1 = u(), r2 = u(), r3 = u();
    if (r.tongues.size() >= kTongueCap) continue;
    FlameTongue t;
    t.x = p.x;
    t.y = p.y;
    t.z = 1.0f;
    t.vz = 30.0f * r1 + 35.0f;
    t.life = 0.3f * r2 + 0.45f;
    t.size = (0.25f * r3 + 0.45f) * p.size;
    t.vx = 6.0f * u() - 3.0f;
    t.angle = 0.4f * u() - 0.2f;
    t.cell = qm::shared::rand_value() % 64;
    r.tongues.push_back(t);
  }
  for (FlameTongue& t : r.tongues) {
    t.age += dt;
    t.x += t.vx * dt;
    t.z = std::max(0.0f, t.z + t.vz * dt);
  }
  for (BreathSpark& s : r.sparks) {
    s.age += dt;
    s.phase += 9.0f * dt;
    // The phase turns steadily, so sparks sway from side to side as they rise.
    s.vx += 30.0f * dt * std::sin(s.phase);
    s.x += s.vx * dt;
    s.z += s.vz * dt;
  }
  for (SmokePuff& s : r.smoke) {
    s.age += dt;
    s.x += s.vx * dt;
    s.z += 15.0f * dt;
  }
  for (Scorch& s : r.scorches) s.age += dt;
  drop_expired(r.spray);
  drop_expired(r.tongues);
  drop_expired(r.sparks);
  drop_expired(r.smoke);
  drop_expired(r.scorches);
}

bool particles_empty(const CasterFx& r) {
  return r.spray.empty() && r.tongues.empty() && r.sparks.empty() && r.smoke.empty() && r.scorches.empty();
}

// Each record sprays hundreds of particles for seconds, and the server
// decides how many casters act: the records have a cap.
CasterFx& record_for(std::uint16_t object_id, std::uint32_t now_ms) {
  auto found = g_casters.records.find(object_id);
  if (found == g_casters.records.end()) {
    if (g_casters.records.size() >= kCasterRecordCap) {
      // The record heard from longest ago gives way. Ages are unsigned differences from now, so
      // the choice stays right when the 32-bit clock wraps.
      auto oldest = std::max_element(g_casters.records.begin(), g_casters.records.end(),
                                     [now_ms](const auto& a, const auto& b) {
                                       return now_ms - a.second.heard_ms < now_ms - b.second.heard_ms;
                                     });
      g_casters.records.erase(oldest);
    }
    found = g_casters.records.emplace(object_id, CasterFx{}).first;
  }
  found->second.heard_ms = now_ms;
  return found->second;
}

}  // namespace

CasterFxMap& caster_fx() { return g_casters; }

// Restarts the breath on the caster's record, leaving spray that is still in the air from an
// earlier one.
void on_breath_notify(const BreathNotice& notice, std::uint32_t now_ms) {
  CasterFx& r = record_for(notice.object_id, now_ms);
  r.breath_active = true;
  r.breath_start_ms = now_ms;
  r.origin_x = tile_centre(notice.x);
  r.origin_y = tile_centre(notice.y);
  // Held to 1..8 because update_breath uses it to count eighth turns.
  r.direction = std::clamp<int>(notice.direction, 1, 8);
  // Aimed from tile to tile: a target 3 right and 3 down gives 45 degrees. A target on the
  // caster's own tile gives 0, along +x.
  r.breath_angle = std::atan2(static_cast<float>(notice.target_y - notice.y),
                              static_cast<float>(notice.target_x - notice.x));
  r.spray_acc = 0.0f;
}

void on_volley_notify(const VolleyNotice& notice, std::uint32_t now_ms) {
  CasterFx& r = record_for(notice.object_id, now_ms);
  r.ring_active = true;
  r.ring_start_ms = now_ms;
  r.ring_x = tile_centre(notice.x);
  r.ring_y = tile_centre(notice.y);
  for (int i = 0; i < kOrbCount; ++i) {
    r.orb_variant[static_cast<std::size_t>(i)] = qm::shared::rand_value() % 6;
    r.orb_phase[static_cast<std::size_t>(i)] = 12.0f * u();
  }
  // A new volley replaces strikes of the last one that have not landed yet.
  r.strikes.clear();
  const std::size_t count = std::min(notice.targets.size(), kVolleyTargetCap);
  for (std::size_t i = 0; i < count; ++i) {
    OrbStrike s;
    s.x = tile_centre(notice.targets[i].x);
    s.y = tile_centre(notice.targets[i].y);
    s.phase = 12.0f * u();
    s.variant = qm::shared::rand_value() % 6;
    // The strikes land one after another: the first kFirstStrikeMs from now, each later one
    // kStrikeStepMs after it.
    s.time_ms = now_ms + kFirstStrikeMs + kStrikeStepMs * static_cast<std::uint32_t>(i);
    r.strikes.push_back(s);
  }
}

// Emits only inside the spray window, but moves the particles on every call, so those in the air
// finish their lives after the breath ends.
void update_breath(CasterFx& r, std::uint32_t now_ms, float dt) {
  r.emitting = false;
  if (r.breath_active) {
    const float b = static_cast<float>(now_ms - r.breath_start_ms) / static_cast<float>(kBreathMs);
    if (b >= 1.0f) {
      r.breath_active = false;
      r.spray_acc = 0.0f;
    } else if (b >= kSprayStart && b <= kSprayEnd) {
      const int d = map3d::camera_relative_direction(r.direction);
      const int screen = std::clamp(d, 1, 8);
      // Twelve equal animation frames: at half of the breath this is frame 6.
      const int c = std::clamp(static_cast<int>(std::floor(12.0f * b)), 0, 11);
      const MouthPoint& m = kMouth[c][screen - 1];
      const float h = kMouthHeight[c];
      r.mouth_x = r.origin_x + m.dx;
      r.mouth_y = r.origin_y + m.dy;
      // Turns the breath by as many eighth turns as the camera has turned the caster. Direction 3
      // seen as 5 adds 90 degrees; the + 8 keeps the difference from going negative, so 8 seen as
      // 1 adds 45.
      const float a = r.breath_angle + static_cast<float>((screen - r.direction + 8) % 8) * kPi / 4.0f;
      // 200 drops a second whatever the frame rate. A 16 ms frame adds 3.2, so 3 drops leave and
      // the 0.2 carries over.
      r.spray_acc += 200.0f * dt;
      while (r.spray_acc >= 1.0f) {
        r.spray_acc -= 1.0f;
        if (r.spray.size() >= kSprayCap) {
          // Forgets the backlog when the list is full, or the waiting drops would burst out
          // together once there is room.
          r.spray_acc = 0.0f;
          break;
        }
        spawn_spray(r, a, h);
      }
      r.emitting = true;
      r.mouth_h = h;
      // About 14 impacts a second, one per call at most: a 16 ms frame has a chance of 0.224, the
      // longest step 0.7.
      if (14.0f * dt > u()) spawn_impact(r, a);
    }
  }
  move_particles(r, dt);
}

// A new map name drops every record first, so effects from the old map never show on the new one.
void step_casters(const std::string& map_name, std::uint32_t now_ms, CGame* game, GroundLayerFn ground) {
  if (map_name != g_casters.map_name) {
    g_casters.records.clear();
    g_casters.map_name = map_name;
  }
  // A previous time of 0 means no frame yet, so nothing moves on the first one. A clock that steps
  // back gives a huge unsigned difference, which the cap also holds to 0.05 s.
  const float dt = g_casters.previous_ms == 0
                       ? 0.0f
                       : std::min(static_cast<float>(now_ms - g_casters.previous_ms) / 1000.0f, kMaxDt);
  g_casters.previous_ms = now_ms;
  for (auto it = g_casters.records.begin(); it != g_casters.records.end();) {
    CasterFx& r = it->second;
    update_breath(r, now_ms, dt);
    if (r.ring_active && now_ms - r.ring_start_ms >= kRingMs) {
      r.ring_active = false;
      r.strikes.clear();
    }
    // A record stays until both effects are over and its last particle is gone. erase gives the
    // next iterator, so the loop must not advance again after it.
    if (!r.breath_active && !r.ring_active && particles_empty(r)) {
      it = g_casters.records.erase(it);
      continue;
    }
    if (ground != nullptr) ground(game, r, now_ms);
    ++it;
  }
}

void update_casters(CGame& game) {
  step_casters(game.map_key, static_cast<std::uint32_t>(qm::shared::get_time_ms()), &game, draw_ground_layer);
}

// Picks the casting sprite for a body whose breath is running, 12 frames spread over kBreathMs. On
// false, sprite and frame are left as they were, so the caller must look at the result first.
bool breath_body_sprite(const CGame& game, const CEntityRenderState& object, int& sprite, int& frame) {
  if (object.owner_type != kCasterType || object.direction < 1 || object.direction > 8) return false;
  const auto it = g_casters.records.find(object.object_id);
  if (it == g_casters.records.end() || !it->second.breath_active) return false;
  const auto now = static_cast<std::uint32_t>(qm::shared::get_time_ms());
  const std::uint32_t elapsed = now - it->second.breath_start_ms;
  if (elapsed >= kBreathMs) return false;
  const int key = kCastingSpriteBase + object.direction;
  if (!game.sprites.contains(static_cast<std::uint64_t>(key))) return false;
  sprite = key;
  frame = static_cast<int>(std::min<std::uint32_t>(elapsed * 12 / kBreathMs, 11));
  return true;
}

// In these three directions kMouth puts the mouth above the tile centre on screen in all 12
// frames, so the body belongs in front of the breath.
bool breath_behind_body(int screen_direction) {
  return screen_direction == 1 || screen_direction == 2 || screen_direction == 8;
}

// Points into g_casters, so it must not be kept past a notice or a step, either of which may erase
// the record.
const CasterFx* body_layer_record(const CEntityRenderState& object) {
  if (object.owner_type != kCasterType) return nullptr;
  const auto it = g_casters.records.find(object.object_id);
  return it == g_casters.records.end() ? nullptr : &it->second;
}

// Invisible until one second before landing, then it falls, bursts for 0.45 s and is gone. Times
// are widened to signed 64 bits because the landing lies ahead of now for part of this.
OrbLook strike_look(const OrbStrike& strike, std::uint32_t now_ms) {
  OrbLook look;
  const auto now = static_cast<std::int64_t>(now_ms);
  const auto at = static_cast<std::int64_t>(strike.time_ms);
  if (now + 1000 < at) return look;
  if (now < at) {
    const float d = 1.0f - static_cast<float>(at - now) / 1000.0f;
    look.visible = true;
    // Falls faster and faster from 425 to 15: halfway through the second it is still at 322.5.
    look.height = (1.0f - d * d) * 410.0f + 15.0f;
    look.alpha = 0.6f * std::clamp(3.0f * d, 0.0f, 1.0f);
    look.frame = static_cast<int>(std::floor(std::fmod(10.0f * strike.phase + static_cast<float>(now_ms) / 90.0f, 6.0f))) + 3;
    return look;
  }
  const float t = static_cast<float>(now - at) / 1000.0f;
  if (t >= 0.45f) return look;
  look.visible = true;
  // The burst shows frames 9, 10 and 11 for 0.15 s each, after the six flight frames 3 to 8.
  look.frame = 9 + std::min(static_cast<int>(t / 0.15f), 2);
  look.height = 15.0f;
  look.alpha = 0.6f * std::clamp(1.0f - t / 0.45f, 0.0f, 1.0f);
  return look;
}

// Places orb i of the ring, an eighth turn from its neighbour; i also indexes orb_phase, so it
// must lie below kOrbCount.
RingOrb ring_orb(const CasterFx& r, int i, std::uint32_t now_ms) {
  RingOrb orb;
  const float c = static_cast<float>(now_ms - r.ring_start_ms) / 1000.0f;
  if (!r.ring_active || c >= 4.958f) return orb;
  const float cc = std::min(c, 3.158f);
  float d = 2.16f * cc;
  if (cc > 2.658f) {
    const float e = cc - 2.658f;
    // Slows to a stop over half a second, starting from the angle reached at 2.658 s. The end is
    // 5.74128 + 0.54 = 6.28128, nearly a full turn, so each orb stops about where it began.
    d = 5.74128f + 2.16f * (e - e * e);
  }
  const float alpha_angle = static_cast<float>(i) * kPi / 4.0f + d;
  orb.visible = true;
  orb.x = r.ring_x + 96.0f * std::cos(alpha_angle);
  orb.y = r.ring_y + 96.0f * std::sin(alpha_angle);
  // A tiny negative sine is still the orb beside the centre.
  orb.front = std::sin(alpha_angle) >= -1e-5f;
  const float fi = static_cast<float>(i);
  if (c < 3.558f) {
    orb.look.height = 5.0f * std::sin(3.0f * c + fi) + 23.0f;
    orb.look.alpha = 0.6f * std::clamp(c / 0.6f, 0.0f, 1.0f);
  } else {
    const float s = std::clamp((c - 3.558f) / 1.4f, 0.0f, 1.0f);
    // 10.674 is 3 times 3.558, which freezes the bobbing where it was as the orb begins to rise,
    // so the height does not jump.
    orb.look.height = 5.0f * std::sin(fi + 10.674f) + 23.0f + 410.0f * s * s;
    // Full strength for the first 70% of the climb, then fading to nothing at its end.
    orb.look.alpha = 0.6f * std::clamp((1.0f - s) / 0.3f, 0.0f, 1.0f);
  }
  const float phase = r.orb_phase[static_cast<std::size_t>(i)];
  orb.look.frame = static_cast<int>(std::floor(std::fmod(10.0f * phase + static_cast<float>(now_ms) / 90.0f, 6.0f))) + 3;
  orb.look.visible = true;
  return orb;
}

}  // namespace qm::client::viderid_fx
