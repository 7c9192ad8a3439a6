/*
 * Runs the shock effect of each object: brightness over time, flicker, arcs between given points
 * and falling sparks. SpriteShaderFx::start creates a state per object id, and its methods then
 * advance it from the current time and the points passed in. begin_frame has to run once per
 * frame, as it moves the counter that tells whether an object was drawn and drops states that are
 * over. States, counter and random seed sit in one shared Globals, which the static reset returns
 * to its starting values.
 */
#include "client/effects/sprite_fx/sprite_shader_fx.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "client/assets/clock.h"
#include "client/base/rand_source.h"
#include "client/base/static_reset.h"
#include "client/effects/sprite_fx/sprite_shader_state.h"

namespace shock_timing {

// Rises with an ease-out over 300 ms, holds at 1 until 9000 and falls linearly over 400 ms. At 150
// the value is 1 - 0.125 = 0.875, at 9200 it is 0.5.
float intensity(std::int64_t t) {
  if (t < 9000) {
    const float r = std::clamp(static_cast<float>(t) / 300.0f, 0.0f, 1.0f);
    const float inv = 1.0f - r;
    return 1.0f - inv * inv * inv;
  }
  return std::max(0.0f, 1.0f - static_cast<float>(t - 9000) / 400.0f);
}

// Flashes at 0, 3000, 6000 and 9000 ms, each starting at 0.8 and gone after 208 ms. At 3130 the
// value is 0.8 - 130 / 260 = 0.3.
float flash(std::int64_t t) {
  if (t < 0 || t > 9260) return 0.0f;
  const std::int64_t q = std::min<std::int64_t>(t / 3000, 3);
  return std::max(0.0f, 0.8f - static_cast<float>(t - 3000 * q) / 260.0f);
}

}  // namespace shock_timing

namespace shock_detail {

Globals& globals() {
  static Globals g;
  return g;
}
[[maybe_unused]] const bool kGlobalsReset = qm::shared::register_static_reset([] {
  shock_detail::Globals& g = globals();
  g.states = qm::effects::small_object_registry<ShockState>();
  g.frame = 0;
  g.random = kRandomSeed;
});

float next_random() {
  return qm::shared::lcg_fraction(globals().random);
}

// The points must not be empty, since the remainder would divide by zero; both callers check this.
// The remainder also brings an index that rounds up to count back to the first point.
const ShockPoint& random_point(const std::vector<ShockPoint>& points) {
  const std::size_t count = points.size();
  const auto index = static_cast<std::size_t>(std::floor(next_random() * static_cast<float>(count)));
  return points[index % count];
}

ShockState* find_state(std::uint16_t object_id) {
  auto& states = globals().states;
  const auto found = states.find(object_id);
  return found == states.end() ? nullptr : &found->second;
}

}  // namespace shock_detail

using shock_detail::globals;
using shock_detail::next_random;

float ShockState::intensity(std::int64_t now) const { return shock_timing::intensity(now - start); }
float ShockState::flash(std::int64_t now) const { return shock_timing::flash(now - start); }
// The flash is needed here as well: at the very start the intensity is still 0 while the flash is
// already 0.8.
bool ShockState::is_active(std::int64_t now) const {
  return intensity(now) > 0.0f || flash(now) > 0.0f;
}

// Picks a new value 12 times a second, about 45 percent of them lit at 0.4 to 1 and the rest dark.
// Further calls within a step return early, so the frame rate changes neither the value nor the
// random sequence.
void ShockState::update_flicker(std::int64_t now) {
  const std::int64_t step = (now - start) * 12 / 1000;
  if (step == flicker_step) return;
  flicker_step = step;
  const float u1 = next_random();
  if (u1 < 0.45f) {
    flicker = 0.4f + 0.6f * next_random();
  } else {
    flicker = 0.0f;
  }
}

// Builds three arcs, each from a random point to the one of 14 random candidates whose distance is
// closest to 13. With a single point the arcs have no length.
void ShockState::rebuild_arcs(const std::vector<ShockPoint>& points) {
  arcs.clear();
  if (points.empty()) return;
  for (int n = 0; n < 3; ++n) {
    const ShockPoint first = shock_detail::random_point(points);
    ShockPoint end = first;
    float best = 1e9f;
    for (int i = 0; i < 7; ++i) {
      for (int c = 0; c < 2; ++c) {
        const ShockPoint candidate = shock_detail::random_point(points);
        const float d = std::hypot(candidate.x - first.x, candidate.y - first.y);
        const float error = std::abs(d - 13.0f);
        if (error < best) {
          best = error;
          end = candidate;
        }
      }
    }
    arcs.push_back(ShockArc{first.x, first.y, end.x, end.y});
  }
}

void ShockState::update_sparks(std::int64_t now, const std::vector<ShockPoint>& points,
                               float world_x, float world_y) {
  const std::int64_t e = now - start;
  if (!points.empty()) {
    for (const std::int64_t f : {0, 3000, 6000, 9000}) {
      // Each burst fires once, in the update that crosses its time, and is skipped when that
      // update is 500 ms late or more. From 2990 to 3010 the burst of 3000 fires; from 2990 to
      // 3600 it is lost.
      if (!(prev_elapsed < f && f <= e && e - f < 500)) continue;
      for (int i = 0; i < 12; ++i) {
        const ShockPoint& p = shock_detail::random_point(points);
        // The angle lies between -0.1 and -0.9 pi. As y grows downward, the negative sine throws
        // every spark up.
        const float a = -std::numbers::pi_v<float> * (0.1f + 0.8f * next_random());
        const float v = (120.0f + 220.0f * next_random()) * 0.5f;
        const bool left = next_random() < 0.5f;
        ShockSpark spark;
        spark.x = world_x + p.x;
        spark.y = world_y + p.y;
        spark.vx = std::cos(a) * v * (left ? -1.0f : 1.0f);
        spark.vy = std::sin(a) * v;
        spark.life = 380.0f + 320.0f * next_random();
        spark.floor_y = world_y + (4.0f + 10.0f * next_random()) * 0.5f;
        sparks.push_back(spark);
      }
    }
  }
  // Advances even without points, so a burst missed then is not made up later.
  prev_elapsed = e;
  const auto now32 = static_cast<std::uint32_t>(now);
  // A long pause (window dragged, frame hitch) must not fling the sparks.
  const float dt = last_update == 0
                       ? 0.0f
                       : static_cast<float>(std::min<std::uint32_t>(now32 - last_update, 100u));
  last_update = now32;
  const float h = dt / 1000.0f;
  for (ShockSpark& s : sparks) {
    s.age += dt;
    s.vy += 350.0f * h;
    // Bounces only a falling spark: it keeps half its sideways speed and 30 percent of its
    // vertical speed, turned upward.
    if (s.floor_y < s.y && s.vy > 0.0f) {
      s.vx *= 0.5f;
      s.vy *= -0.3f;
      s.y = s.floor_y;
    }
    s.y += s.vy * h;
    s.x += s.vx * h;
  }
  std::erase_if(sparks, [](const ShockSpark& s) { return s.age >= s.life; });
}

// A shock younger than 9000 ms runs on unchanged. An older one is replaced, but its sparks move
// into the new state so they do not vanish in flight.
void SpriteShaderFx::start(std::uint16_t object_id) {
  const std::int64_t now = qm::shared::get_time_ms();
  auto& states = globals().states;
  std::vector<ShockSpark> kept;
  if (const auto found = states.find(object_id); found != states.end()) {
    if (now - found->second.start < 9000) return;
    kept = std::move(found->second.sparks);
  }
  ShockState fresh;
  fresh.start = now;
  // Not drawn in the current frame, even before the first frame start.
  fresh.last_drawn_frame = globals().frame - 1;
  fresh.last_arcs_frame = globals().frame - 1;
  fresh.sparks = std::move(kept);
  states[object_id] = std::move(fresh);
}

void SpriteShaderFx::begin_frame() {
  shock_detail::Globals& g = globals();
  ++g.frame;
  const std::int64_t now = qm::shared::get_time_ms();
  std::erase_if(g.states, [now](const auto& entry) {
    const std::int64_t elapsed = now - entry.second.start;
    // A finished state stays until its last sparks are gone. Sparks age only in update_sparks, so
    // the 60 second limit removes states that are no longer updated.
    return elapsed > 60000 || (elapsed > 9660 && entry.second.sparks.empty());
  });
}

bool SpriteShaderFx::drawn_this_frame(std::uint16_t object_id) {
  const ShockState* state = shock_detail::find_state(object_id);
  return state != nullptr && state->last_drawn_frame == globals().frame;
}

// Null when the object has no state. The pointer must not be kept across begin_frame, which may
// erase the state.
ShockState* SpriteShaderFx::state_of(std::uint16_t object_id) {
  return shock_detail::find_state(object_id);
}

int SpriteShaderFx::frame_counter() { return globals().frame; }
