/*
 * Advances and draws the fissures, burning windows and fire ring once a frame, and places the
 * lightning bolt. CGame::run_world_effects settles the camera, the clock and the choice between 3D
 * and flat once, then passes them to each step so that all agree within the frame. Each effect
 * keeps its own last update time, where 0 means that the next step has zero length. Particles are
 * updated before they are drawn, and on dark maps fissures and windows also push lights at their
 * projected positions.
 */
#include "client/effects/world_fx/world_effects_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <SFML/System/Vector2.hpp>

#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/effects/lighting/map_darkness.h"
#include "client/effects/lighting/world_lights.h"
#include "client/effects/world_fx/burning_windows.h"
#include "client/effects/world_fx/fire_billboards.h"
#include "client/effects/world_fx/fire_ring.h"
#include "client/effects/world_fx/fissure_3d.h"
#include "client/effects/world_fx/lightning_strike.h"
#include "client/effects/world_fx/world_fissures.h"
#include "client/effects/world_fx/world_fx_geometry.h"
#include "client/effects/world_fx/world_fx_map3d.h"
#include "client/effects/world_fx/world_fx_state.h"
#include "client/effects/world_fx/world_fx_textures.h"

namespace qm::shared::effects {
namespace {

// 3D work is limited to this far from the camera focus (world pixels).
constexpr float kFocusReach = 1700.0f;

// Seconds since `last`, capped so a stall does not make particles jump; 0 on
// the first step after a pause.
float step_seconds(std::uint32_t& last, std::uint32_t now) {
  // A 16 ms frame gives 0.016 and a 200 ms stall gives 0.05. The subtraction is unsigned, so it
  // stays right when the clock wraps.
  const float dt = last == 0 ? 0.0f : std::min(static_cast<float>(now - last) / 1000.0f, 0.05f);
  last = now;
  return dt;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// The two sines multiply to -1..1, so the flicker runs from 0.70 to 1.00 of burn. Adding x shifts
// the phase, so fissures at different places do not pulse together.
float fissure_glow(std::uint32_t now, float x, float burn) {
  const float t = static_cast<float>(now);
  return (std::sin(t / 55.0f + x) * 0.15f * std::sin(t / 23.0f) + 0.85f) * burn;
}

// The screen position follows the camera on each call that can project the strike, but the shape
// is rolled only once. A strike out of view stays unbuilt until it can be projected. Bolt points
// are relative to the strike: with p.y at 400 the top is at -430, which is 30 above the screen
// edge.
void build_bolt_when_seen(LightningState& bolt) {
  sf::Vector2f p;
  if (!world_to_screen(bolt.strike_x, bolt.strike_y, 0.0f, p, nullptr)) return;
  bolt.screen_x = p.x;
  bolt.screen_y = p.y;
  if (bolt.built) return;
  bolt.built = true;
  const float r = rand_fraction();
  // From 30 pixels above the top edge, up to 160 to either side.
  build_lightning_bolt(r * 320.0f - 160.0f, -30.0f - p.y, 0.0f, 0.0f, 70.0f, 2, bolt.bolt, 1.5f);
}

void light_fissure(const FissureRecord& f, const FissureState& state, std::uint32_t now, bool in_3d) {
  const float w = fissure_glow(now, f.x, state.burn);
  if (!(w > 0.05f)) return;
  const std::size_t n = f.centre.size();
  // The 3D spread follows alpha on a cubic ease: alpha 0.5 still gives 0.875 of the width. The
  // flat view ignores alpha here and halves the y offsets instead.
  const float s = in_3d ? 1.0f - std::pow(1.0f - clamp01(state.alpha), 3.0f) : 1.0f;
  const float k = in_3d ? 1.0f : 0.5f;
  // Quarter, middle and three-quarter points of the centre line: 9, 18 and 27 of 37. With an empty
  // line all three are 0 and the check below skips them.
  for (const std::size_t i : {n / 4, n / 2, 3 * n / 4}) {
    if (i >= n) continue;
    sf::Vector2f p;
    if (!world_to_screen(f.x + s * state.open * f.centre[i].x,
                         f.y + s * state.open * f.centre[i].y * k, 0.0f, p, nullptr)) {
      continue;
    }
    push_light(static_cast<int>(p.x), static_cast<int>(p.y), 34,
               static_cast<int>(w * 55.0f * state.alpha), 255, 140, 60, 0.0f, 1.0f);
  }
}

void run_fissures(CGame& game, std::uint32_t now, bool in_3d, bool dark, const WorldFxCamera& camera) {
  std::vector<FissureRecord>& list = world_fissures();
  // Taken once: nothing in the pass loads or drops the atlas.
  const FireAtlas atlas = in_3d ? fire_atlas() : FireAtlas{};
  for (std::size_t i = 0; i < list.size();) {
    FissureRecord& f = list[i];
    const FissureState state = fissure_state_at(f, now);
    // A timed fissure of 1500 ms reaches alpha 0 at age 1500 and goes then. Erasing ends the use
    // of f and moves the next record into slot i, so i advances only for records that stay.
    if (state.alpha <= 0.0f && state.age > 1000) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
    // Taken before the closed check, so the clock of a fissure that has not opened yet keeps up
    // and its first open frame is an ordinary step.
    const float dt = step_seconds(f.last_update, now);
    if (state.open <= 0.0f) continue;
    update_fissure_particles(f, state, dt);
    if (in_3d) {
      // A square around the focus, not a circle. Beyond it only the drawing is skipped; particles
      // and lights still run, so the fissure is in step when the camera returns.
      if (std::abs(f.x - camera.focus_x) < kFocusReach && std::abs(f.y - camera.focus_y) < kFocusReach) {
        draw_fissure_3d(f, state, now, atlas);
      }
    } else {
      game.draw_fissure_flat(f, state, now);
    }
    if (dark) light_fissure(f, state, now, in_3d);
  }
}

void run_burning_windows(std::uint32_t now, bool in_3d, bool dark) {
  BurningWindows& w = burning_windows();
  if (world_fx_state().burning_level <= 0 || !in_3d) {
    // The particles stay as they are, and the zero makes them resume without a jump.
    w.last_update = 0;
    return;
  }
  WorldFx3d& map = world_fx_3d();
  const std::string name = map.map_name();
  // Window points and particles hold positions on one map, so both are replaced before the update
  // below when the name changes.
  if (name != w.map_name) {
    w.map_name = name;
    w.particles.clear();
    rebuild_window_points();
  }
  update_burning_windows(step_seconds(w.last_update, now));
  const FireAtlas atlas = fire_atlas();
  // Without the atlas nothing is drawn, but the particles have already moved and the lights below
  // still go out.
  if (atlas.texture != nullptr) {
    WorldBatch a;
    a.kind = 4;
    a.texture = atlas.texture;
    WorldBatch b;
    b.kind = 7;
    b.texture = soft_glow_texture();
    // The opacity flickers between 0.1575 and 0.225.
    const Color4 glow =
        make_color(255.0f, 255.0f, 255.0f,
                   (std::sin(static_cast<float>(now) / 60.0f) * 0.15f + 0.85f) * 0.225f);
    const WorldFxCamera camera = world_fx_camera();
    for (const WindowPoint& p : w.active) {
      append_billboard(a.vertices, camera, {p.x, p.y, p.z}, p.scale * 36.0f, p.scale * 36.0f * 0.8f, 0.0f,
                       atlas.frame5, glow);
    }
    append_fire_particles_3d(atlas, w.particles, a, b);
    if (!b.vertices.empty()) map.submit_batch(b);
    if (!a.vertices.empty()) map.submit_batch(a);
  }
  if (!dark) return;
  const std::size_t m = w.active.size();
  for (std::size_t i = 0; i < 12 && i < m; ++i) {
    // Spreads at most twelve lights over the whole list instead of taking its first entries: 30
    // points give 0, 2, 5, 7 and so on up to 27. The loop bound i < m keeps an empty list away
    // from the modulo.
    const WindowPoint& p = w.active[(i * m / 12) % m];
    sf::Vector2f s;
    if (world_to_screen(p.x, p.y, p.z, s, nullptr)) {
      push_light(static_cast<int>(s.x), static_cast<int>(s.y), 44, 60, 255, 140, 60, 0.0f, 1.0f);
    }
  }
}

void run_fire_ring(CGame& game, std::uint32_t now, bool in_3d, const WorldFxCamera& camera) {
  FireRing& ring = fire_ring();
  // A ring switched off keeps running until its last particle is spent.
  if (!ring.on && ring.particles.empty()) {
    ring.last_update = 0;
    return;
  }
  game.update_fire_ring(step_seconds(ring.last_update, now), now, in_3d);
  if (!in_3d) return;
  const FireAtlas atlas = fire_atlas();
  if (atlas.texture == nullptr) return;
  // The radius is added because the flames can be near the camera while the centre is far: a
  // radius of 500 is drawn up to 2200 away. The negated comparisons also reject a NaN position.
  const float reach = ring.radius + kFocusReach;
  if (!(std::abs(ring.centre_x - camera.focus_x) <= reach) ||
      !(std::abs(ring.centre_y - camera.focus_y) <= reach)) {
    return;
  }
  // Rebuilt at most every 4 ms; between, the same ids let the renderer keep
  // its uploaded vertices.
  if (ring.batch_a.content_id == 0 || now - ring.batch_ms >= 4) {
    ring.batch_ms = now;
    ring.batch_a.kind = 4;
    ring.batch_a.texture = atlas.texture;
    ring.batch_b.kind = 7;
    ring.batch_b.texture = soft_glow_texture();
    // New ids must go with new vertices, since under an old id the renderer may keep showing the
    // earlier upload. Clearing the vectors keeps their capacity for the refill.
    ring.batch_a.content_id = next_batch_serial();
    ring.batch_b.content_id = next_batch_serial();
    ring.batch_a.vertices.clear();
    ring.batch_b.vertices.clear();
    append_fire_particles_3d(atlas, ring.particles, ring.batch_a, ring.batch_b);
  }
  WorldFx3d& map = world_fx_3d();
  if (!ring.batch_b.vertices.empty()) map.submit_batch(ring.batch_b);
  if (!ring.batch_a.vertices.empty()) map.submit_batch(ring.batch_a);
}

}  // namespace

// Burning windows need no call here, as run_burning_windows drops their particles itself when the
// map name changes.
void clear_world_particles() {
  world_fissures().clear();
  reset_lightning();
  reset_fire_ring();
}

}  // namespace qm::shared::effects

void CGame::run_world_effects() {
  namespace fx = qm::shared::effects;
  fx::WorldFxState& shared = fx::world_fx_state();
  fx::WorldFx3d& map = fx::world_fx_3d();
  const fx::WorldFxCamera view = map.camera();
  const bool in_3d = view.active && map.has_map() && !map.disabled();
  // Set before the early return, so it is current even in frames without any effect.
  shared.effects_in_3d = in_3d;

  fx::LightningState& bolt = fx::lightning_state();
  const fx::FireRing& ring = fx::fire_ring();
  if (fx::world_fissures().empty() && !bolt.active && shared.burning_level <= 0 && !ring.on &&
      ring.particles.empty()) {
    return;
  }
  shared.view_origin_x = static_cast<float>(camera.x);
  shared.view_origin_y = static_cast<float>(camera.y);
  // 32 bits of milliseconds wrap after about 49.7 days, so compare times by unsigned difference,
  // not by order.
  const auto now = static_cast<std::uint32_t>(fx::get_time_ms());

  if (bolt.active) fx::build_bolt_when_seen(bolt);
  const bool dark = is_current_map_dark(this);
  fx::run_fissures(*this, now, in_3d, dark, view);
  fx::run_burning_windows(now, in_3d, dark);
  fx::run_fire_ring(*this, now, in_3d, view);
}
