// A monster dying and its dead body: the death motion chosen by owner type,
// the effects some bosses die in, then the body lying in its death pose and
// fading out under the map model's fade counter.
#include <array>
#include <cstdint>

#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/base/rand_source.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/render/body_drawing.h"
#include "client/world/render/body_poses.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/monster_motion_drawer.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace sprite = qm::shared::sprite;

// Dies at half opacity and leaves no body: draw_dead returns an empty rectangle for it.
constexpr int kFadingBossType = 66;
constexpr int kWispTypeA = 73;
constexpr int kWispTypeB = 101;
constexpr int kStormBossType = 81;
constexpr int kLoweredType = 105;
constexpr int kLowerBodyPixels = 48;
// Whether this sheet is loaded decides both the dying pose of type 81 and whether it dies with a
// body or with an effect sheet per direction.
constexpr int kType81PoseSheet = 21008;
// Companion numbers come in groups of eight, one per direction, so group 3 runs from 24 to 31.
constexpr int kDyingCompanionGroup = 3;
constexpr int kCompanionDx = 20;
constexpr int kCompanionDy = -20;
// A constant in place of the clock's phase, so a body lying still does not drift between frames.
constexpr float kStillPhase = 0.999f;
// Cells of the map window run from 0 to 80 on both axes.
constexpr int kWindowCells = 81;

// Types 73 and 101: the shade in the main table, then a wisp by direction.
constexpr int kShadeSprite = 33;
// Indexed by direction - 1. Direction 8 shares sheet 141 with direction 1.
constexpr std::array<int, 8> kWispSheets{141, 142, 143, 144, 145, 146, 147, 141};
// The wisp's dying frames begin at 8 in its sheet: dying frame 3 shows sheet frame 11.
constexpr int kWispFrameOffset = 8;
// Over their dead bodies, a new spark frame every draw.
constexpr int kSparkSheet = 35;
constexpr int kSparkFrames = 10;
constexpr int kSparkDx = 20;
constexpr int kSparkDy = -15;

// Type 81 dies in a ring of flames and smoke timed by the cell's effect counter.
struct EffectSpot {
  int sheet;
  // Offset in pixels from the point where the body is drawn.
  int dx;
  int dy;
  // Length of the loop: the cell's counter is taken modulo this number.
  int frames;
};
// Painted in this order, so the three 27-frame effects lie under the others. The loops differ in
// length: at counter 30 the first three show frame 3 and the rest frame 6.
constexpr std::array<EffectSpot, 10> kStormEffects{{
    {152, -80, -15, 27},
    {152, 0, -15, 27},
    {152, -40, 0, 27},
    {163, -90, -80, 12},
    {160, -60, -50, 12},
    {161, -30, -20, 12},
    {162, 0, -100, 12},
    {163, 30, -30, 12},
    {162, 60, -90, 12},
    {163, 90, -50, 12},
}};
// Type 81 without its pose sheet: one effect sheet per direction.
constexpr int kStormBodySheet = 140;

bool valid_direction(int direction) { return direction >= 1 && direction <= 8; }

bool is_wisp_type(int owner_type) {
  return owner_type == kWispTypeA || owner_type == kWispTypeB;
}

// The common end of the sheet draws here. Callers pass on table lookups and computed frames
// unchecked, relying on a null sheet or a negative frame drawing nothing.
void draw_alpha(sprite::ISprite* sheet, int x, int y, int frame, float alpha) {
  if (sheet == nullptr || frame < 0) return;
  sprite::SpriteDrawParams params;
  params.alpha = alpha;
  sheet->draw(x, y, frame, &params);
}

void draw_effect(CGame& game, int sheet, int x, int y, int frame, float alpha) {
  draw_alpha(game.effect_sprites.get(static_cast<std::uint64_t>(sheet)), x, y, frame, alpha);
}

void draw_main(CGame& game, int number, int x, int y, int frame, float alpha) {
  // Tested before the cast: -1 as an unsigned key would become a huge number.
  if (number < 0) return;
  draw_alpha(game.sprites.get(static_cast<std::uint64_t>(number)), x, y, frame, alpha);
}

// The body sprite as the indices name it; -1 when none can be named.
int body_sprite(const EquipmentIndices& indices, const CEntityRenderState& state) {
  if (indices.body < 0 || !valid_direction(state.direction)) return -1;
  return indices.body + state.direction - 1;
}

// Gives the number of the sheet really loaded for this body. Drawing through draw_body uses the
// plain number, while measuring, type 66 and fading corpses use this one.
int found_body_sprite(const CGame& game, int body, const CEntityRenderState& state) {
  if (body < 0) return -1;
  return game.find_loaded_sprite_index(body, state.direction, state.owner_type);
}

// Reads the bounds the sheet reports from its last draw, so it has to be called after the body is
// drawn. With no number, sheet or bounds the rectangle is the default one.
ObjectRect rect_of(const CGame& game, int number) {
  if (number < 0) return {};
  const sprite::ISprite* sheet = game.sprites.get(static_cast<std::uint64_t>(number));
  if (sheet == nullptr) return {};
  ObjectRect rect;
  if (!sheet->last_bounds(rect.left, rect.top, rect.right, rect.bottom)) return {};
  return rect;
}

// The counter of the cell being drawn. Without a map, outside the window or without a cell it is
// 0, and the effects stand at their first frame.
std::int32_t effect_counter(const CGame& game) {
  if (game.map_data == nullptr || game.current_cell_x < 0 || game.current_cell_x >= kWindowCells ||
      game.current_cell_y < 0 || game.current_cell_y >= kWindowCells) {
    return 0;
  }
  const MapCell* cell = game.map_data->cell_at_offset(game.current_cell_x, game.current_cell_y);
  return cell != nullptr ? cell->status_frame : 0;
}

// The side is the caller's choice: a dying body passes its state's own, a dead one passes 0.
void draw_body(CGame& game, const CEntityRenderState& state, int body, int x, int y, int frame,
               int side) {
  game.draw_body_layer(body, x, y, frame, false, state.owner_type, state.frozen != 0,
                       state.petrified != 0, false, state.ghost_form != 0, side);
}

void draw_storm_death(CGame& game, const CEntityRenderState& state, int body, int x, int y,
                      int frame) {
  const std::int32_t counter = effect_counter(game);
  for (const EffectSpot& spot : kStormEffects) {
    // A negative counter gives a negative frame, which draws nothing.
    draw_effect(game, spot.sheet, x + spot.dx, y + spot.dy, counter % spot.frames, 0.7f);
  }
  // With the pose sheet loaded the real body is drawn over the flames; otherwise effect sheets 140
  // to 147 stand in for directions 1 to 8.
  if (game.sprites.contains(static_cast<std::uint64_t>(kType81PoseSheet))) {
    draw_body(game, state, body, x, y, frame, state.side);
  } else if (valid_direction(state.direction)) {
    draw_effect(game, kStormBodySheet + state.direction - 1, x, y, frame, 0.7f);
  }
}

void draw_wisp_death(CGame& game, const CEntityRenderState& state, int x, int y, int frame) {
  // The shade needs no direction, so it appears even when the wisp over it cannot be chosen.
  draw_main(game, kShadeSprite, x, y, frame, 0.5f);
  // The direction indexes the array, so it must be valid. The frame is tested before the offset is
  // added: -3 would otherwise become 5 and be drawn.
  if (!valid_direction(state.direction) || frame < 0) return;
  draw_effect(game, kWispSheets[static_cast<std::size_t>(state.direction - 1)], x, y,
              frame + kWispFrameOffset, 0.7f);
}

int random_spark_frame() {
  const int v = qm::shared::rand_value() % kSparkFrames;
  // A negative remainder is folded back: -13 leaves -3, which becomes 3, so the result stays
  // within 0 to 9.
  return v < 0 ? -v : v;
}

}  // namespace

// Chooses the pose, builds the body's indices for its motion, then paints from the ground up:
// marker and circle, body, glows, companion, icons, label. The focus pass leaves out the body and
// what goes with it, and draws the label of any named object.
ObjectRect MonsterMotionDrawer::draw_dying(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                           std::uint32_t now_ms) {
  CGame* owner = game();
  if (owner == nullptr) return {};
  CGame& g = *owner;
  CEntityRenderState& state = g.current_object;
  const SubframePhaseGuard phase_guard(g.current_frame_phase(now_ms));
  const DepthForwardScope depth_forward(state.owner_type, state.direction);

  const int owner_type = state.owner_type;
  // Kept because the pose overwrites the state's frame, while the companion still animates by the
  // original one.
  const int entry_frame = state.frame;
  const DyingPose pose = monster_dying_pose(
      owner_type, entry_frame, has_fixed_pose(state.kind_a, state.kind_b),
      fixed_pose_frame(state.kind_b),
      g.sprites.contains(static_cast<std::uint64_t>(kType81PoseSheet)));
  // A fixed pose is a single still frame, so nothing is blended towards a next one.
  if (pose.fixed) sprite::hd_subframe_phase = 0.0f;
  state.frame = static_cast<std::int8_t>(pose.frame);
  // Read back after the narrowing to eight bits, so every later step draws the same frame the
  // state holds.
  const int shown = state.frame;
  if (owner_type == kLoweredType) y += kLowerBodyPixels;

  EquipmentIndices indices;
  build_npc_equipment_indices(indices, state, pose.motion);
  fill_equipment_colours(indices, state);
  g.apply_pet_look(indices);
  // Taken only after the pet look has been applied to the indices, so the number belongs to the
  // final look.
  const int body = body_sprite(indices, state);
  const int found = found_body_sprite(g, body, state);

  if (screen_.crusade_active != 0) screen_.draw_side_marker(x, y, shown);
  g.draw_ground_circle(state, x, y);

  if (!focus_pass) {
    // Drawn before the body so that it lies beneath it.
    if (body >= 0) g.draw_optional_sprite_layer(body, x, y, shown, false, owner_type);
    if (owner_type == kFadingBossType) {
      draw_main(g, found, x, y, shown, 0.5f);
    } else if (is_wisp_type(owner_type)) {
      draw_wisp_death(g, state, x, y, shown);
    } else if (owner_type == kStormBossType) {
      draw_storm_death(g, state, body, x, y, shown);
    } else if (body >= 0) {
      draw_body(g, state, body, x, y, shown, state.side);
      // Only ordinary bodies flash; types 66, 73, 81 and 101 took another branch.
      FlashDrawTarget target;
      target.indices = &indices;
      target.state = &state;
      target.x = x;
      target.y = y;
      target.sprite = body;
      target.frame = shown;
      g.draw_object_flash_passes(state.object_id, target);
    }
    const ObjectRect drawn = rect_of(g, found);
    // Measured after the draw. A top of -1 counts as nothing measured, and the last drawn
    // rectangle then keeps its earlier value.
    if (found >= 0 && drawn.top != -1) {
      g.last_drawn_rect = DrawnRect{drawn.left, drawn.top, drawn.right - drawn.left,
                                    drawn.bottom - drawn.top};
    }
    g.draw_berserk_glow(indices, state, x, y);
    g.draw_frozen_overlay(indices, state, x, y);
    // A direction of 0 would give companion 23, the last one of group 2.
    if (valid_direction(state.direction)) {
      screen_.draw_companion(kDyingCompanionGroup * 8 + state.direction - 1, x + kCompanionDx,
                             y + kCompanionDy, entry_frame, now_ms);
    }
    g.draw_status_icons_a(x, y, owner_type);
  }

  // In the ordinary pass only types that always show their name are labelled; the focus pass
  // labels any object that has one.
  if (state.name[0] != '\0' &&
      (focus_pass || is_always_named_npc(owner_type, state.npc_table_id))) {
    screen_.draw_object_label(state, x, y);
  }
  g.anchor_floating_texts(state, x, y, tile_x, tile_y);
  return rect_of(g, found);
}

ObjectRect MonsterMotionDrawer::draw_dead(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t) {
  CGame* owner = game();
  if (owner == nullptr) return {};
  CGame& g = *owner;
  CEntityRenderState& state = g.current_object;
  // The clock is not used for a dead body; its phase is fixed.
  const SubframePhaseGuard phase_guard(kStillPhase);
  const DepthForwardScope depth_forward(state.owner_type, state.direction);

  const int owner_type = state.owner_type;
  // Its body is gone the moment it dies; nothing is left to pick.
  if (owner_type == kFadingBossType) return {};
  if (owner_type == kLoweredType) y += kLowerBodyPixels;

  // Besides motion and frame, the pose tells whether this type leaves a body to draw at all.
  const DeadPose pose = monster_dead_pose(owner_type);
  EquipmentIndices indices;
  build_npc_equipment_indices(indices, state, pose.motion);
  fill_equipment_colours(indices, state);
  g.apply_pet_look(indices);
  const int body = body_sprite(indices, state);
  const int found = found_body_sprite(g, body, state);

  if (!focus_pass && pose.body) {
    // Until here the state's frame holds the fade counter. It has to be read before the next step
    // overwrites it with the pose's frame.
    const CorpseFade fade = corpse_fade(state.frame, state.corpse_tint != 0);
    if (fade.whole) {
      state.frame = static_cast<std::int8_t>(pose.frame);
      if (body >= 0) draw_body(g, state, body, x, y, pose.frame, 0);
    } else {
      // A fading body goes through the sheet found by lookup, and its state's frame is left as the
      // counter.
      draw_faded_corpse(g, found, x, y, pose.frame, fade);
    }
  }

  // These types show their name over the dead body in both passes, without being pointed at.
  const bool named_boss = is_wisp_type(owner_type) || owner_type == kStormBossType;
  if (state.name[0] != '\0' &&
      (focus_pass || named_boss || is_always_named_npc(owner_type, state.npc_table_id))) {
    screen_.draw_object_label(state, x, y);
  }
  anchor_dead_body_texts(screen_, g, state, tile_x, tile_y, x, y);

  // Comes after the body and label, so the burst or spark lies over them, and runs in the focus
  // pass too.
  if (owner_type == kStormBossType) {
    screen_.draw_death_burst(x, y);
  } else if (is_wisp_type(owner_type)) {
    draw_effect(g, kSparkSheet, x + kSparkDx, y + kSparkDy, random_spark_frame(), 0.7f);
  }
  return rect_of(g, found);
}
