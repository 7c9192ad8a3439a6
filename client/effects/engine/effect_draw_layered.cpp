// The effect types drawn from several sprites on top of each other, and the
// few single-sprite types whose frame, place or colour follows their own rule.
#include <cstdint>

#include "client/core/game.h"
#include "client/effects/engine/effect.h"
#include "client/effects/engine/effect_draw_params.h"
#include "client/effects/engine/effect_draw_rows.h"
#include "client/effects/engine/effect_manager.h"
#include "client/effects/engine/effect_support.h"
#include "client/windows/social/dye_params.h"
#include "client/map3d/view/camera_input.h"

namespace qm::effects {

namespace {

using A = DrawAnchor;

void draw_at(const EffectManager& m, const CEffect& e, int sprite, int frame, A anchor,
             const SpriteDrawParams& params, int dx = 0, int dy = 0) {
  draw_effect_frame(m, e, sprite, frame, anchor, dx, dy, params);
}

// The arrow's colour names its kind of arrow.
SpriteDrawParams arrow_params(int kind) {
  switch (kind) {
    case 78:
      return make_dye_params(80, 200, 80);
    case 118:
      return make_dye_params(180, 180, 200);
    case 119:
      return make_dye_params(220, 180, 40);
    case 120:
      return make_dye_params(220, 60, 60);
    default:
      // A kind without a colour of its own is drawn at full alpha with no dye.
      return params_faded(1.0f);
  }
}

// Uses every second image of sprite 7: direction 1 gives frame 0, direction 2 gives frame 2 and
// direction 8 gives frame 14. The direction is first turned to suit the camera, so the arrow
// matches the view and not the raw map direction.
void draw_arrow(const EffectManager& m, const CEffect& e) {
  const int d = map3d::camera_relative_direction(e.direction);
  draw_at(m, e, 7, 2 * d - 2, A::kPosition, arrow_params(e.value2));
}

// Rolls a new image on each draw, so the particle changes even while the effect's own frame stands
// still. The two rolls act as base-3 digits: 2 and 1 give 39 + 6 + 1 = 46, and non-negative rolls
// stay within 39..47. Both copies share the roll, so the half-bright one at the previous position
// reads as a trail of the same image.
void draw_trail_particle(const EffectManager& m, const CEffect& e) {
  const int first = effect_rand() % 3;
  const int second = effect_rand() % 3;
  const int frame = 39 + 3 * first + second;
  draw_at(m, e, 11, frame, A::kPosition, params_additive(1.0f));
  draw_at(m, e, 11, frame, A::kPrevious, params_additive(0.5f));
}

// A falling strike (41..46: one colour per type) over its dark shadow.
void draw_strike(const EffectManager& m, const CEffect& e) {
  const int f = e.frame;
  // Each type owns eight consecutive images, so type 43 starts at 16. The six types fill 0..47,
  // which puts the shared shadow at 48.
  const int base = 8 * (e.type - 41);
  draw_at(m, e, 21, 48, A::kSource, params_silhouette());
  if (f < 7) {
    // The strike brightens as it falls: the offset runs from -48 at frame 0 in steps of 8 up to 0
    // at frame 6, where it meets the unshifted drawing that follows.
    const int c = 8 * (f - 6);
    draw_at(m, e, 21, f + base, A::kPosition, params_offset(c, c, c));
    return;
  }
  // Frames 7..12 show images 2..7 of the type's eight, and 13..20 wrap round to 0..7. Only one
  // wrap is taken off, so frame 20 is the last that stays within the type's own images.
  const int g = f >= 13 ? f - 8 : f;
  draw_at(m, e, 21, base + g - 5, A::kPosition, params_faded(1.0f));
}

// Same two phases as draw_strike, but each type has a whole sprite, numbered one below the type
// (47 uses 46). Image 0 of that sprite is the shadow, which is why the strike's images are taken
// at f + 1.
void draw_sheet_strike(const EffectManager& m, const CEffect& e) {
  const int f = e.frame;
  const int sprite = e.type - 1;
  draw_at(m, e, sprite, 0, A::kSource, params_faded(0.7f));
  if (f < 7) {
    const int c = 8 * (f - 6);
    draw_at(m, e, sprite, f + 1, A::kPosition, params_offset(c, c, c));
    return;
  }
  // Loops over images 1..8 for as long as the effect lasts: frame 7 shows 8, frame 8 shows 1 and
  // frame 15 shows 8 again.
  const int g = f >= 8 ? f % 8 : f;
  draw_at(m, e, sprite, g + 1, A::kPosition, params_faded(1.0f));
}

void draw_falling_star(const EffectManager& m, const CEffect& e) {
  // Frames 0..4 step one image each, then every image is held for four frames: frame 5 gives 1,
  // frame 8 gives 2 and frame 20 gives 5. The base image lies 15 after its glow in the same
  // sprite, so both layers stay in step.
  const int g = e.frame > 4 ? e.frame / 4 : e.frame;
  draw_at(m, e, 31, g + 15, A::kPosition, params_faded(1.0f));
  draw_at(m, e, 31, g, A::kPosition, params_additive(0.5f));
}

void draw_flame_pair(const EffectManager& m, const CEffect& e) {
  draw_at(m, e, 39, e.frame, A::kPosition, params_faded(0.7f));
  draw_at(m, e, 39, e.frame, A::kPosition, params_additive(1.0f));
}

void draw_flicker(const EffectManager& m, const CEffect& e) {
  static constexpr float kGlow[3] = {0.25f, 1.0f, 0.7f};
  const int pick = effect_rand() % 3;
  // The remainder takes the sign of the roll, so a negative roll would index before the table. It
  // falls back to the dimmest glow.
  const float glow = pick >= 0 ? kGlow[pick] : kGlow[0];
  draw_at(m, e, 0, 1, A::kPosition, params_additive(glow), 0, 20);
  draw_at(m, e, 35, e.frame / 3, A::kPosition, params_additive(0.7f));
}

void draw_blast(const EffectManager& m, const CEffect& e) {
  const int f = e.frame;
  if (f <= 11) {
    draw_at(m, e, 40, f, A::kPosition, params_faded(1.0f));
    draw_at(m, e, 41, f, A::kPosition, params_additive(0.5f));
    draw_at(m, e, 44, f, A::kPosition, params_faded(0.7f), -2, -3);
    draw_at(m, e, 44, f, A::kPosition, params_additive(1.0f), -4, -3);
    return;
  }
  // The last image lingers and fades out.
  if (f <= 14) {
    draw_at(m, e, 40, 11, A::kPosition, params_faded(1.0f));
  } else if (f == 15) {
    draw_at(m, e, 40, 11, A::kPosition, params_additive(0.7f));
  } else if (f == 16) {
    draw_at(m, e, 40, 11, A::kPosition, params_additive(0.5f));
  } else if (f == 17) {
    draw_at(m, e, 40, 11, A::kPosition, params_additive(0.25f));
  }
}

void draw_aura_pair(const EffectManager& m, const CEffect& e) {
  draw_at(m, e, 91, e.frame, A::kPosition, params_faded(1.0f));
  draw_at(m, e, 92, e.frame, A::kPosition, params_additive(0.5f));
}

void draw_aura(const EffectManager& m, const CEffect& e) {
  // The layered look needs both value2 == 1 and sprite 208 being available; otherwise the effect
  // falls back to the plain pair that types 192, 193, 198 and 199 use.
  if (e.value2 != 1 || !has_effect_sprite(m, 208)) {
    draw_aura_pair(m, e);
    return;
  }
  const int f = e.frame;
  draw_at(m, e, 210, 0, A::kPosition, params_additive(0.3f), 0, -8);
  draw_at(m, e, 208, f, A::kPosition, params_faded(1.0f));
  draw_at(m, e, 208, f, A::kPosition, params_additive(0.21f));
  draw_at(m, e, 209, f, A::kPosition, params_additive(0.65f));
  // Only type 80 gets this top layer, and only for frames 0..18; type 196 shares everything else.
  if (e.type == 80 && f < 19) draw_at(m, e, 66, f, A::kPosition, params_additive(0.6f), 0, -10);
}

void draw_rune_circle(const EffectManager& m, const CEffect& e) {
  draw_at(m, e, 152, e.frame, A::kDestination, params_additive(1.0f), -104, -64);
  // Creation always sets the last frame; a record without one has no ring.
  if (e.frame_max <= 0) return;
  // Spreads twelve ring images over the effect's whole length. Multiplying first keeps the integer
  // division from collapsing to 0: frame 12 of 24 gives 144 / 24 = 6. At frame == frame_max the
  // result is 12, one past the last image, so the ring is dropped while the circle still draws.
  const int g = 12 * e.frame / e.frame_max;
  if (g < 12) draw_at(m, e, 158, g, A::kDestination, params_additive(1.0f), 8, 16);
}

void draw_veil(const EffectManager& m, const CEffect& e) {
  draw_at(m, e, 158, e.frame, A::kPosition, params_faded(0.7f));
  draw_at(m, e, 154, e.frame, A::kPosition, params_faded(0.7f));
}

void draw_beacon(const EffectManager& m, const CEffect& e) {
  const SpriteDrawParams params =
      e.value2 == 1 ? params_tinted_additive(255, 165, 55) : params_additive(1.0f);
  draw_at(m, e, 100, e.frame, A::kPosition, params, 70, 70);
}

// Waits for its step counter to reach the limit, then cycles six frames.
void draw_orbiting_mote(const EffectManager& m, const CEffect& e) {
  if (!has_effect_sprite(m, 168) || e.aux1 < e.aux2) return;
  // Each image lasts six steps, and a non-zero value2 selects the second set of six: step 20 gives
  // 20 / 6 = 3, or 9 in the second set. The cycle counts from step 0 and not from the limit, so a
  // mote with limit 20 first appears on image 3.
  const int frame = (e.aux1 / 6) % 6 + (e.value2 != 0 ? 6 : 0);
  draw_at(m, e, 168, frame, A::kPosition, params_faded(1.0f));
}

// Rises one pixel per 150 ms of frame time over its four frames.
void draw_rising_ember(const EffectManager& m, const CEffect& e) {
  const int f = e.frame;
  if (f > 3) return;
  const std::uint32_t now = frame_time(m.game());
  // Wrap-safe: the difference of two clock readings, negative when the step
  // came from the effect clock's lag ahead of the frame time.
  std::int32_t since = static_cast<std::int32_t>(now - e.last_frame_time);
  if (since < 0) since = 0;
  // Capping at one step's 150 ms keeps a late frame step from lifting the ember past where the
  // next frame starts.
  if (since > 150) since = 150;
  // The lift carries on smoothly across a frame change: frame 2 at 150 ms gives (150 + 300) / 150
  // = 3, the same as frame 3 at 0 ms. The highest lift is 4.
  const int lift = (since + 150 * f) / 150;
  SpriteDrawParams params = make_dye_params(255, 255, 255);
  params.alpha = 0.75f;
  params.smooth = true;
  draw_at(m, e, 11, f + 28, A::kPosition, params, 0, -lift);
}

}  // namespace

void draw_coded_effect(const EffectManager& manager, const CEffect& effect) {
  switch (effect.type) {
    case 2:
      draw_arrow(manager, effect);
      break;
    case 17:
      draw_trail_particle(manager, effect);
      break;
    case 41: case 42: case 43: case 44: case 45: case 46:
      draw_strike(manager, effect);
      break;
    case 47: case 48: case 49:
      draw_sheet_strike(manager, effect);
      break;
    case 60: case 181:
      draw_falling_star(manager, effect);
      break;
    case 66:
      draw_flame_pair(manager, effect);
      break;
    case 67:
      draw_flicker(manager, effect);
      break;
    case 68:
      draw_blast(manager, effect);
      break;
    case 80: case 196:
      draw_aura(manager, effect);
      break;
    case 81:
      draw_beacon(manager, effect);
      break;
    case 107:
      draw_rune_circle(manager, effect);
      break;
    case 192: case 193: case 198: case 199:
      draw_aura_pair(manager, effect);
      break;
    case 245:
      draw_veil(manager, effect);
      break;
    case 253:
      draw_orbiting_mote(manager, effect);
      break;
    case 256:
      draw_rising_ember(manager, effect);
      break;
    default:
      // Everything else (markers, invisible carriers, unknown types) draws
      // nothing in this pass.
      break;
  }
}

}  // namespace qm::effects
