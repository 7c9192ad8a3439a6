// A player in each of its actions: the sprite motion and frame the action
// shows, where the figure stands, and the overlays around it in their fixed
// order. Every drawing returns the body sprite's box for mouse picking.
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/effects/character/fishing_line.h"
#include "client/effects/character/fishing_pose.h"
#include "client/effects/character/fishing_scene.h"
#include "client/effects/character/object_mounts.h"
#include "client/effects/world_fx/melee_hit_fx.h"
#include "client/windows/items/item.h"
#include "client/windows/mounts/mount_queries.h"
#include "client/world/hud/floating_text_list.h"
#include "client/world/map/map_data.h"
#include "client/world/player/player_record.h"
#include "client/world/render/appearance_overrides.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/render/motion_trails.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace sprite = qm::shared::sprite;

// Cell indices are valid from 0 to 80 on both axes; in_window turns away the rest before the map
// is asked for a cell.
constexpr int kWindowCells = 81;
constexpr int kDefaultCircleSheet = 30;
constexpr int kCastFrames = 16;
// The trail drawn on this frame shows sheet frame 2 of the facing, the one just before it.
constexpr int kSwingFrame = 3;
constexpr int kRangedAttackStyle = 6;
constexpr int kCompanionDx = 20;
constexpr int kCompanionDy = -20;
// Offsets of two pixels, clockwise from straight up. The figure is drawn over the eight copies
// afterwards, so only a thin rim of them stays visible.
constexpr int kGlowOffsets[8][2] = {{0, -2}, {2, -2}, {2, 0}, {2, 2}, {0, 2}, {-2, 2}, {-2, 0}, {-2, -2}};

enum class Drawing { kStop, kMove, kRun, kAttack, kAttackMove, kDamage, kDamageMove, kMagic,
                     kMotion5 };

// What one drawing changes in the shared skeleton.
struct Plan {
  int motion = 0;
  // Passed for both hand flags when the equipment indices are built.
  bool hands = true;
  // Frames per facing in the motion, handed to the layer drawing; a fishing pose may replace it.
  int frames = 8;
  const char* order = kStandardBackOrder;
  // The companion's sheets come in groups of eight, one per facing, and its frame wraps at
  // companion_mod.
  int companion_group = 5;
  int companion_mod = 4;
  bool swing_trail = false;
  bool marker = true;
};

bool in_window(const CGame& game) {
  return game.map_data != nullptr && game.current_cell_x >= 0 &&
         game.current_cell_x < kWindowCells && game.current_cell_y >= 0 &&
         game.current_cell_y < kWindowCells;
}

// Null outside the window or without map data, so callers must test the result.
const MapCell* current_cell(const CGame& game) {
  return in_window(game) ? game.map_data->cell_at_offset(game.current_cell_x, game.current_cell_y)
                         : nullptr;
}

// The sub-tile slide of a moving object, whole pixels.
void motion_offset(const CGame& game, int& dx, int& dy) {
  // Zeroed first, so an object without a cell is drawn with no slide. The casts below cut toward
  // zero: -3.7 becomes -3.
  dx = 0;
  dy = 0;
  const MapCell* cell = current_cell(game);
  if (cell == nullptr) return;
  dx = static_cast<int>(cell->motion.offset_x);
  dy = static_cast<int>(cell->motion.offset_y);
}

// An empty player name matches nobody; otherwise an object whose own name is empty would pass for
// the local player.
bool is_local_player(const CGame& game, const CEntityRenderState& state) {
  return game.player != nullptr && !game.player->name.empty() &&
         loaded_name(state) == game.player->name;
}

bool riding(const CEntityRenderState& state) { return object_mount(state.object_id).mount > 0; }

// An empty hand (id 0 or below) or an unknown item counts as not ranged.
bool ranged_weapon(const CGame& game, const CEntityRenderState& state) {
  const int id = state.equipment[kPairRightHand].item_id;
  const CItem* item = id > 0 ? game.get_item_config(id) : nullptr;
  return item != nullptr && item->appearance_class == kRangedAttackStyle;
}

// Draws nothing for a null sheet or a frame outside it, so callers may pass look-up results and
// computed frames unchecked.
void draw_checked(sprite::ISprite* sheet, int x, int y, int frame,
                  const sprite::SpriteDrawParams& params) {
  if (sheet == nullptr || frame < 0 || frame >= sheet->frame_count()) return;
  sheet->draw(x, y, frame, &params);
}

// The weapon's previous frame laid faintly behind its swing.
void draw_swing_trail(CGame& game, const EquipmentIndices& indices, const CEntityRenderState& state,
                      int x, int y) {
  if (indices.right_hand < 0) return;
  sprite::SpriteDrawParams params;
  params.alpha = 0.7f;
  params.tint = true;
  params.tint_r = 126;
  params.tint_g = 192;
  params.tint_b = 242;
  // Each facing owns eight consecutive frames. Facing 3 gives (3 - 1) * 8 + 2 = 18, the third
  // frame of the third block.
  draw_checked(game.equipment_sprites.get(static_cast<std::uint64_t>(indices.right_hand)), x, y,
               (state.direction - 1) * 8 + 2, params);
}

// An unseen caster still carries its floating texts along.
void follow_unseen_caster(Screen_OnGame& screen, CGame& game, const CEntityRenderState& state,
                          int tile_x, int tile_y, int x, int y) {
  FloatingTextList& texts = screen.floating_texts();
  texts.set_object_anchor(state.object_id, x, y);
  const int slot = game.current_text_slot;
  // Slot 0 means there is no text to move. A slot that is no longer in use releases the cell's
  // sprite instead.
  if (slot == 0) return;
  if (texts.is_used(slot)) {
    texts.set_slot_anchor(slot, x, y, 0);
  } else if (game.map_data != nullptr) {
    game.map_data->release_cell_sprite(tile_x, tile_y);
  }
}

// The box is whatever the body sprite recorded at its last drawing, so it describes this figure
// only when read after its layers were drawn. A missing body or a facing outside 1 to 8 gives an
// empty box.
ObjectRect body_rect(const CGame& game, const EquipmentIndices& indices,
                     const CEntityRenderState& state) {
  if (indices.body < 0 || state.direction < 1 || state.direction > 8) return {};
  const sprite::ISprite* body = &game.sprites.get_or_missing(indices.body + state.direction - 1);
  const sprite::BoundsRect drawn = body->last_bounds_rect();
  return ObjectRect{drawn.left, drawn.top, drawn.right, drawn.bottom};
}

// Chooses the motion and its extras. It can also lower state.frame, so it has to run after the
// code that needs the original frame and before anything that draws with the new one.
Plan plan_for(Drawing drawing, const CGame& game, CEntityRenderState& state) {
  Plan plan;
  const bool combat = state.combat_mode != 0;
  switch (drawing) {
    case Drawing::kStop:
      plan.motion = combat ? 1 : 0;
      break;
    case Drawing::kMove:
      plan.motion = combat ? 3 : 2;
      break;
    case Drawing::kRun:
      plan.motion = 4;
      plan.order = kBackInFrontOrder;
      break;
    case Drawing::kAttack:
    case Drawing::kAttackMove:
      // Outside combat mode the attack is always motion 5 with empty hands; in combat mode the
      // motion depends on the object.
      plan.motion = combat ? player_attack_motion(game, state) : 5;
      plan.hands = combat;
      plan.companion_group = drawing == Drawing::kAttack ? 0 : 1;
      plan.companion_mod = 8;
      plan.swing_trail = true;
      break;
    case Drawing::kDamage:
      plan.companion_group = 2;
      // A hit begins with the standing pose for frames 0 to 3 and then plays motion 10. That
      // motion has four frames of its own, so frame 5 becomes frame 1; without the subtraction the
      // index would run past the facing's block.
      if (state.frame >= 4) {
        plan.motion = 10;
        plan.frames = 4;
        state.frame = static_cast<std::int8_t>(state.frame - 4);
      } else {
        plan.motion = combat ? 1 : 0;
      }
      break;
    case Drawing::kDamageMove:
      plan.motion = 10;
      plan.frames = 4;
      plan.companion_group = 2;
      break;
    case Drawing::kMagic:
      // Casting runs over 16 frames instead of 8, and the companion wraps at the same 16 to stay
      // in step.
      plan.motion = 8;
      plan.hands = false;
      plan.frames = 16;
      plan.companion_group = 4;
      plan.companion_mod = 16;
      plan.marker = false;
      break;
    case Drawing::kMotion5:
      plan.motion = 9;
      plan.hands = false;
      plan.frames = 4;
      plan.marker = false;
      break;
  }
  return plan;
}

// The shared path of all drawings: drop what must not be seen, shift the position, plan the
// motion, then draw from the ground up. It works on game.current_object in place: standing halves
// the frame, a hit lowers it and a push turns the facing. Later steps rely on the changed values,
// and a second call on the same unrefreshed state would change them again.
ObjectRect draw_player(Screen_OnGame& screen, Drawing drawing, int tile_x, int tile_y, int x,
                       int y, bool focus_pass, std::uint32_t now_ms) {
  CGame* owner = screen.owner();
  if (owner == nullptr) return {};
  CGame& game = *owner;
  CEntityRenderState& state = game.current_object;
  // Only standing is refused outside the window; the other drawings go on, with no slide if they
  // would have used one.
  if (drawing == Drawing::kStop && !in_window(game)) return {};

  float phase = game.current_frame_phase(now_ms);
  if (drawing == Drawing::kStop) {
    // Each stand sprite frame spans two frames of the motion.
    phase = (static_cast<float>(frame_mod(state.frame, 2)) + phase) / 2.0f;
    if (phase < 0.0f) phase = 0.0f;
    // Halved only after the phase has taken the odd or even part. Frame 5 at phase 0.5 gives (1 +
    // 0.5) / 2 = 0.75 of the way through sprite frame 2.
    state.frame = static_cast<std::int8_t>(state.frame / 2);
  }
  // A named object, so the phase stays in force until this function returns; a temporary would end
  // on this very line.
  const SubframePhaseGuard phase_guard(phase);
  // A server-sent facing outside the eight has no sprites.
  if (state.direction < 1 || state.direction > 8) return {};

  bool ghost = false;
  bool red_ghost = false;
  // Casting has its own rule for invisibility: the local player sees itself as a ghost, while
  // others see no figure but their texts still follow. The other drawings let
  // is_hidden_from_player decide and fill in both ghost flags.
  if (drawing == Drawing::kMagic) {
    if (state.invisible != 0) {
      if (!is_local_player(game, state)) {
        follow_unseen_caster(screen, game, state, tile_x, tile_y, x, y);
        return {};
      }
      ghost = true;
    }
  } else if (game.is_hidden_from_player(state, ghost, red_ghost)) {
    return {};
  }
  // A hit is never shown as a red ghost, whatever the visibility test answered.
  if (drawing == Drawing::kDamage) red_ghost = false;

  int dx = 0;
  int dy = 0;
  switch (drawing) {
    case Drawing::kStop:
    case Drawing::kMove: {
      motion_offset(game, dx, dy);
      // The label offset is stored before the blink trail is added, so it holds the slide alone.
      // Standing leaves the label offset untouched.
      if (drawing == Drawing::kMove) {
        game.label_offset_x = dx;
        game.label_offset_y = dy;
      }
      int bx = 0;
      int by = 0;
      if (is_local_player(game, state) && game.blink_trail_offset(bx, by)) {
        dx += bx;
        dy += by;
      }
      break;
    }
    case Drawing::kRun:
    case Drawing::kDamageMove:
      motion_offset(game, dx, dy);
      game.label_offset_x = dx;
      game.label_offset_y = dy;
      break;
    case Drawing::kAttackMove: {
      // The shift comes from the frame and facing, not from the cell's motion. It uses the facing
      // as received, before any later step could change it.
      const LungeOffset lunge = lunge_offset(state.frame, state.direction);
      dx = lunge.dx;
      dy = lunge.dy;
      game.label_offset_x = dx;
      game.label_offset_y = dy;
      break;
    }
    default:
      break;
  }
  x += dx;
  y += dy;

  // The push came from where the object now faces.
  if (drawing == Drawing::kDamageMove) {
    state.direction = static_cast<std::int8_t>(opposite_direction(state.direction));
  }
  // Planning follows the turn above, because the sheets chosen below depend on the facing as well
  // as on the motion.
  Plan plan = plan_for(drawing, game, state);
  EquipmentIndices indices;
  build_player_equipment_indices(indices, state, plan.motion, plan.hands, plan.hands);
  fill_equipment_colours(indices, state);
  // An angler stands in its cast or wait pose instead of the standing frames.
  if (drawing == Drawing::kStop) fishing::apply_pose(game, state, indices, plan.frames);

  // Marker, ring and circle come first so that the figure covers them. They use the shifted
  // position and the adjusted frame.
  screen.draw_side_marker(x, y, state.frame);
  if (drawing == Drawing::kStop) game.draw_npc_ring(state.owner_type, x, y, 0);
  game.draw_ground_circle(state, x, y);

  // The focus pass draws the name label in place of the figure and its effects. The ground marks
  // above and the overlays at the end belong to both passes.
  if (focus_pass) {
    if (state.name[0] != '\0') screen.draw_object_label(state, x, y);
  } else {
    game.draw_status_icons_b(x, y, state.owner_type);
    if (drawing == Drawing::kStop || drawing == Drawing::kMove || drawing == Drawing::kRun) {
      draw_run_afterimages(game, state, x, y, tile_x, tile_y, ghost, red_ghost,
                           drawing == Drawing::kRun);
    }
    // The lunge copy belongs on the tile the lunge came from, not where the
    // figure is this frame.
    if (drawing == Drawing::kAttackMove && !ghost && !red_ghost && mount_id_of(state) == 0) {
      // Taking dx and dy away again gives back the position the caller passed in.
      game.draw_lunge_afterimage(state, indices, x - dx, y - dy);
    }
    // The default circle is only a fallback, used when draw_magic_circle reports that it drew
    // none. Its frame wraps at 16, the length of the cast.
    if (drawing == Drawing::kMagic && !game.draw_magic_circle(state, x, y)) {
      sprite::SpriteDrawParams circle;
      circle.blend_mode = 1;
      draw_checked(game.effect_sprites.get(kDefaultCircleSheet), x, y + 8,
                   frame_mod(state.frame, kCastFrames), circle);
    }
    game.draw_hero_aura(indices, state, x, y, now_ms);
    // The swing glows red as it reaches the blow: an outline first, a tint over it.
    const float glow = drawing == Drawing::kAttack && !ghost && !riding(state)
                           ? melee_hit_fx::swing_glow(&game, state, plan.motion, now_ms)
                           : 0.0f;
    if (glow > 0.0f) {
      const sprite::SpriteDrawParams outline = melee_hit_fx::swing_red_tint(glow);
      for (const auto& [ox, oy] : kGlowOffsets) {
        draw_player_with_override_params(game, indices, state, x + ox, y + oy, outline, plan.frames);
      }
    }
    // Has to come between the outline and the tint: earlier it would be hidden under the copies,
    // later it would cover the tint.
    RenderHelpers::draw_player_layers(game, indices, state, x, y, ghost, plan.order, plan.frames,
                                      red_ghost);
    if (glow > 0.0f) {
      draw_player_with_override_params(game, indices, state, x, y, melee_hit_fx::swing_tint(glow), plan.frames);
    }
    if (plan.swing_trail && state.frame == kSwingFrame && !riding(state)) {
      // A moving attack always leaves a trail. A standing one needs combat mode and a weapon that
      // is not ranged.
      const bool swung = drawing == Drawing::kAttackMove ||
                         (state.combat_mode != 0 && !ranged_weapon(game, state));
      if (swung) draw_swing_trail(game, indices, state, x, y);
    }
    game.draw_berserk_glow(indices, state, x, y);
    game.draw_frozen_overlay(indices, state, x, y);
    // Group 5 with facing 3 gives sheet 5 * 8 + 3 - 1 = 42. The companion sits 20 pixels right of
    // the figure and 20 above it.
    screen.draw_companion(plan.companion_group * 8 + state.direction - 1, x + kCompanionDx,
                          y + kCompanionDy, frame_mod(state.frame, plan.companion_mod), now_ms);
    game.draw_status_icons_a(x, y, state.owner_type);
    if (drawing == Drawing::kStop || drawing == Drawing::kRun) {
      PlayerMotionDrawer(screen).draw_blink_trail(state, indices, x, y, ghost);
    }
    if (drawing == Drawing::kStop) {
      // Read after the layers are drawn, so the fishing line is attached to the body as it stands
      // in this frame.
      const ObjectRect body = body_rect(game, indices, state);
      fishing::draw_scene(game, state.object_id, tile_x, tile_y, x, y,
                          FishingLineBody{body.left, body.top, body.right, body.bottom});
    }
  }

  game.anchor_floating_texts(state, x, y, tile_x, tile_y);
  if (plan.marker) game.draw_marker_overlay(state, x, y);
  game.draw_sparkle(state, x, y, now_ms);
  // In the focus pass no layers were drawn here, so this is the box left by an earlier drawing of
  // the body sprite.
  return body_rect(game, indices, state);
}

}  // namespace

// Facing 1 shifts straight down the screen and the following ones turn clockwise: 3 is left, 5 up,
// 7 right. Diagonals move the full distance on both axes, and an unknown facing does not move.
LungeOffset lunge_distance_offset(int distance, int direction) {
  const int d = distance;
  switch (direction) {
    case 1: return {0, d};
    case 2: return {-d, d};
    case 3: return {-d, 0};
    case 4: return {-d, -d};
    case 5: return {0, -d};
    case 6: return {d, -d};
    case 7: return {d, 0};
    case 8: return {d, d};
    default: return {};
  }
}

// The distance shrinks from 32 to 0 over four frames, so the figure closes in on its final place.
// The second table adds a small downward shift whatever the facing: frame 1 with facing 3 gives
// {-26, 0 + 1}. Other frames and facings give no shift.
LungeOffset lunge_offset(int frame, int direction) {
  static constexpr int kDistance[4] = {32, 26, 16, 0};
  static constexpr int kRise[4] = {0, 1, 2, 1};
  if (frame < 0 || frame > 3 || direction < 1 || direction > 8) return {};
  LungeOffset offset = lunge_distance_offset(kDistance[frame], direction);
  offset.dy += kRise[frame];
  return offset;
}

// Half a turn on a ring numbered from 1: 1 becomes 5, and 8 becomes 11 % 8 + 1 = 4. An invalid
// facing comes back unchanged.
int opposite_direction(int direction) {
  if (direction < 1 || direction > 8) return direction;
  return (direction + 3) % 8 + 1;
}

CGame* PlayerMotionDrawer::game() const { return screen_.owner(); }

// This and the draw methods below differ only in the Drawing they pass on. The object itself is
// not an argument: it must already be in the game's current_object.
ObjectRect PlayerMotionDrawer::draw_stop(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                         std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kStop, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                         std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kMove, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_run(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                        std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kRun, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                           std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kAttack, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kMagic, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_motion5(int tile_x, int tile_y, int x, int y,
                                            bool focus_pass, std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kMotion5, tile_x, tile_y, x, y, focus_pass, now_ms);
}
// Expects the frame counted over the whole hit, since frames from 4 on select the second half.
ObjectRect PlayerMotionDrawer::draw_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                           std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kDamage, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_damage_move(int tile_x, int tile_y, int x, int y,
                                                bool focus_pass, std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kDamageMove, tile_x, tile_y, x, y, focus_pass, now_ms);
}
ObjectRect PlayerMotionDrawer::draw_attack_move(int tile_x, int tile_y, int x, int y,
                                                bool focus_pass, std::uint32_t now_ms) {
  return draw_player(screen_, Drawing::kAttackMove, tile_x, tile_y, x, y, focus_pass, now_ms);
}
