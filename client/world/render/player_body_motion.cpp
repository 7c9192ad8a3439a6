// A player dying and its dead body: the death motion with the usual
// overlays, then the corpse lying whole in its last frame and fading out
// under the map model's fade counter.
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/windows/mounts/mounted_character.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/render/body_drawing.h"
#include "client/world/render/body_poses.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr int kDeathMotion = 11;
constexpr int kFramesPerDirection = 8;
constexpr int kLastDeathFrame = 7;
// Used as group * 8 + direction - 1, so the dying companion takes numbers 24 to 31; direction 3
// gives 26.
constexpr int kDyingCompanionGroup = 3;
constexpr int kCompanionDx = 20;
constexpr int kCompanionDy = -20;
// The last in-between frame of every frame: a corpse does not move.
constexpr float kStillPhase = 0.999f;

bool valid_direction(int direction) { return direction >= 1 && direction <= 8; }

// Gives the body's sprite number for the current direction, or -1 when there is no body or the
// direction is outside 1 to 8.
int body_sprite(const EquipmentIndices& indices, const CEntityRenderState& state) {
  if (indices.body < 0 || !valid_direction(state.direction)) return -1;
  return indices.body + state.direction - 1;
}

// Reports the bounds the body sprite holds from its last draw, so both drawers call it at the very
// end. An unusable body gives an empty rectangle.
ObjectRect body_rect(const CGame& game, const EquipmentIndices& indices,
                     const CEntityRenderState& state) {
  const int number = body_sprite(indices, state);
  if (number < 0) return {};
  const sprite::ISprite* body = &game.sprites.get_or_missing(number);
  const sprite::BoundsRect drawn = body->last_bounds_rect();
  return ObjectRect{drawn.left, drawn.top, drawn.right, drawn.bottom};
}

}  // namespace

// Each object may be drawn in two kinds of pass. The focus pass adds the name label and leaves out
// the body, auras and icons; the side marker, ground circle, text anchors and sparkle are handled
// in both.
ObjectRect PlayerMotionDrawer::draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  CGame* owner = game();
  if (owner == nullptr) return {};
  CGame& g = *owner;
  CEntityRenderState& state = g.current_object;
  // A dying player is shown even to those it would be hidden from.
  const SubframePhaseGuard phase_guard(g.current_frame_phase(now_ms));
  if (!valid_direction(state.direction)) return {};

  // The indices and colours must be filled before the glow and frozen overlays, which use the same
  // body index to cover exactly the drawn body.
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, kDeathMotion, false, false);
  fill_equipment_colours(indices, state);

  screen_.draw_side_marker(x, y, state.frame);
  g.draw_ground_circle(state, x, y);
  if (focus_pass) {
    if (state.name[0] != '\0') screen_.draw_object_label(state, x, y);
  } else {
    g.draw_hero_aura(indices, state, x, y, now_ms);
    // The body goes over the hero aura and under the berserk glow and frozen overlay, which are
    // additive copies laid on top of it.
    RenderHelpers::draw_player_layers(g, indices, state, x, y, false, kStandardBackOrder,
                                      kFramesPerDirection, false);
    g.draw_berserk_glow(indices, state, x, y);
    g.draw_frozen_overlay(indices, state, x, y);
    screen_.draw_companion(kDyingCompanionGroup * 8 + state.direction - 1, x + kCompanionDx,
                           y + kCompanionDy, state.frame, now_ms);
    g.draw_status_icons_a(x, y, state.owner_type);
  }
  g.anchor_floating_texts(state, x, y, tile_x, tile_y);
  g.draw_sparkle(state, x, y, now_ms);
  return body_rect(g, indices, state);
}

// Here state.frame arrives as the fade counter, not as an animation frame. The function edits
// current_object itself: kind_a is zeroed in both passes, and frame is replaced when the corpse is
// drawn whole.
ObjectRect PlayerMotionDrawer::draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                         std::uint32_t now_ms) {
  CGame* owner = game();
  if (owner == nullptr) return {};
  CGame& g = *owner;
  CEntityRenderState& state = g.current_object;
  const SubframePhaseGuard phase_guard(g.current_frame_phase(now_ms));
  if (!valid_direction(state.direction)) return {};

  // Kept aside because state.frame may be overwritten further down, while both the mount's and the
  // rider's fades are worked out from the counter.
  const int counter = state.frame;
  // The mount is drawn first, before kind_a is zeroed, so it sees the state unchanged and ends up
  // beneath the rider's corpse.
  if (!focus_pass && mount_id_of(state) != 0) {
    // The mount fades in grey whatever the rider's tint.
    draw_mount_death(g, state, x, y, true, faded_corpse_params(grey_corpse_fade(counter)));
  }
  // The rider lies on foot beside its mount.
  state.kind_a = 0;

  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, kDeathMotion, false, false);
  fill_equipment_colours(indices, state);
  // Must stay after the phase guard, so that the corpse is drawn with this fixed phase rather than
  // the moving one the guard was given.
  sprite::hd_subframe_phase = kStillPhase;

  if (focus_pass) {
    if (state.name[0] != '\0') screen_.draw_object_label(state, x, y);
  } else {
    // While the fade reports the corpse as whole, every equipment layer is drawn in the last death
    // frame. After that only the body sprite is passed on to be drawn faded.
    const CorpseFade fade = corpse_fade(counter, state.corpse_tint != 0);
    if (fade.whole) {
      // The layers take their frame from the state, which still holds the counter, so it has to be
      // replaced before they are drawn.
      state.frame = kLastDeathFrame;
      RenderHelpers::draw_player_layers(g, indices, state, x, y, false, kBackInFrontOrder,
                                        kFramesPerDirection, false);
    } else {
      draw_faded_corpse(g, body_sprite(indices, state), x, y, kLastDeathFrame, fade);
    }
  }
  anchor_dead_body_texts(screen_, g, state, tile_x, tile_y, x, y);
  return body_rect(g, indices, state);
}
