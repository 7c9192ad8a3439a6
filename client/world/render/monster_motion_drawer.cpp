// Every object that is not a player, drawn in its current action: one
// skeleton whose steps each action turns on, off or reorders, the body itself
// through the monster body chain.
#include <cstdint>

#include "client/effects/character/pet_summon_fx.h"
#include "client/assets/sprite.h"
#include "client/assets/sprite_draw_params.h"
#include "client/core/game.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/draw_scopes.h"
#include "client/world/render/monster_motion_drawer.h"
#include "client/world/render/motion_drawers.h"
#include "client/world/screen/screen_on_game.h"

namespace {

namespace sprite = qm::shared::sprite;

constexpr int kWindowCells = 81;
constexpr int kMonsterBlockBase = 16440;
// Seven motions of eight directions each.
constexpr int kBlockSize = 56;
// Motion 4 starts 32 sheets into a type's block.
constexpr int kFixedPoseMotion = 4;
// Structures of the manifest that loop one 16-frame stand sheet.
constexpr int kLoopingTypeA = 92;
constexpr int kLoopingTypeB = 93;
constexpr int kLoopFrames = 16;
// One NPC with its own animated sheet, when that sheet is loaded.
constexpr int kAnimatedNpcType = 67;
// The type alone is not enough: the table id must match too.
constexpr int kAnimatedNpcId = 139;
constexpr int kAnimatedNpcSheet = 25800;
// Sixteen frames of 63 ms make a loop of about one second.
constexpr std::uint32_t kAnimatedNpcFrameMs = 63;
constexpr int kFlickerType = 65;
// Travels in its standing sheets: its move uses motion 0.
constexpr int kStandingMoveType = 86;
constexpr int kType81PoseSheet = 21008;
constexpr int kCompanionDx = 20;
constexpr int kCompanionDy = -20;

// How a fixed pose (the fixed-pose pair) changes the drawing.
enum class PoseStep {
  kNone,
  // Body moved to the pose motion after the pet look.
  kStop,
  // Motion by owner type; a fixed pose takes the pose motion and frame.
  kAttack,
  // The damage table.
  kDamage,
  // A fixed pose only drops the in-between frames.
  kPhaseOnly,
};
// How the action's frame becomes the sheet's frame: unchanged, two action frames per sheet frame
// for some types, or through the lunge's own table.
enum class FrameStep { kNone, kHalveMove, kAttackMove };
// Where the shift from the tile comes from: none, the game's motion offset for the current cell,
// or the lunge's frame and direction.
enum class OffsetStep { kNone, kMotion, kLunge };
// The steps after the label: O6, O7, O10 / O10, O6, O7 / O6, O7.
enum class TailStep { kStop, kMove, kAttackMove };

// What sets one action apart from another. Each draw method fills one in and hands it to
// draw_monster; the defaults suit standing, so the other actions state only their differences.
struct Drawing {
  // Used only when motion_for is null; the attack and damage poses then replace either choice.
  int motion = 0;
  // When set, chooses the motion from the owner type instead.
  int (*motion_for)(int owner_type) = nullptr;
  PoseStep pose = PoseStep::kNone;
  FrameStep frames = FrameStep::kNone;
  OffsetStep offset = OffsetStep::kNone;
  // When false, the label offset already stored in the game is left as it is.
  bool writes_label_offset = false;
  // The companion's number is group * 8 + direction - 1, so group 5 covers 40 to 47.
  int companion_group = 5;
  // The companion's frame is taken modulo this; 0 would pass the frame on as it is.
  int companion_modulo = 4;
  TailStep tail = TailStep::kStop;
  bool type_extras = true;
  bool npc_ring = true;
  // The stop alone: the window check, type 91's one direction and the
  // animated NPC sheet.
  bool stop_only_steps = false;
  bool looping_types = false;
  bool flicker = false;
  // Turns the object to face the opposite way, and also lets skips_damage_move leave some types
  // undrawn.
  bool reverse_direction = false;
  bool blur_copy = false;
};

bool valid_direction(int direction) { return direction >= 1 && direction <= 8; }

// True when there is a map and the current cell lies within 0 to 80 on both axes.
bool cell_in_window(const CGame& game) {
  return game.map_data != nullptr && game.current_cell_x >= 0 &&
         game.current_cell_x < kWindowCells && game.current_cell_y >= 0 &&
         game.current_cell_y < kWindowCells;
}

// First sheet of a type's block, motion 0 and direction 1: type 10 gives 16440 + 560 = 17000.
int block_of(int owner_type) { return kMonsterBlockBase + owner_type * kBlockSize; }

int move_motion(int owner_type) { return owner_type == kStandingMoveType ? 0 : 1; }

// The body sprite as drawn: its number, -1 when nothing can be drawn.
int body_sprite(const CGame& game, const EquipmentIndices& indices,
                const CEntityRenderState& state) {
  // Both are tested before the sum, so a missing body or a bad direction never turns into some
  // other sheet's number.
  if (indices.body < 0 || !valid_direction(state.direction)) return -1;
  return game.find_loaded_sprite_index(indices.body + state.direction - 1, state.direction,
                                       state.owner_type);
}

// The rectangle returned to the caller, from the bounds the body's sheet reports for its last
// draw. It is the default one when there is no sheet or no bounds.
ObjectRect body_rect(const CGame& game, const EquipmentIndices& indices,
                     const CEntityRenderState& state) {
  const int number = body_sprite(game, indices, state);
  if (number < 0) return {};
  const sprite::ISprite* body = game.sprites.get(static_cast<std::uint64_t>(number));
  if (body == nullptr) return {};
  ObjectRect rect;
  if (!body->last_bounds(rect.left, rect.top, rect.right, rect.bottom)) return {};
  return rect;
}

// The body once more where the lunge was a frame earlier, in a cold blue.
void draw_blur_copy(CGame& game, const EquipmentIndices& indices, const CEntityRenderState& state,
                    int x, int y) {
  // The distance depends on the frame already remapped for the lunge; at 0 no copy is drawn.
  const int distance = attack_move_blur_distance(state.frame);
  if (distance == 0) return;
  const int number = body_sprite(game, indices, state);
  if (number < 0) return;
  sprite::ISprite* body = game.sprites.get(static_cast<std::uint64_t>(number));
  if (body == nullptr) return;
  // The shift is counted from the tile's own point, which is why the caller passes that and not
  // the lunged position.
  const LungeOffset at = lunge_distance_offset(distance, state.direction);
  sprite::SpriteDrawParams params;
  params.alpha = 0.7f;
  params.tint = true;
  params.tint_r = 126;
  params.tint_g = 192;
  params.tint_b = 242;
  body->draw(x + at.dx, y + at.dy, state.frame, &params);
}

// The order decides what ends up on top. A moving object has its quest marker first, under the
// rest; a standing one has it last; a lunging one has none.
void draw_tail(CGame& game, const CEntityRenderState& state, TailStep tail, int x, int y,
               int tile_x, int tile_y, std::uint32_t now_ms) {
  const auto floating_texts = [&] { game.anchor_floating_texts(state, x, y, tile_x, tile_y); };
  const auto marker = [&] { game.draw_marker_overlay(state, x, y); };
  const auto quest = [&] { game.draw_quest_marker(state, x, y, now_ms); };
  switch (tail) {
    case TailStep::kStop:
      floating_texts();
      marker();
      quest();
      break;
    case TailStep::kMove:
      quest();
      floating_texts();
      marker();
      break;
    case TailStep::kAttackMove:
      floating_texts();
      marker();
      break;
  }
}

// The shared skeleton. It leaves early for objects not to be shown, settles motion, frame and
// phase, builds the indices, works out the shift, and then paints from the ground up. Frame and
// direction are written into the game's current object, because the body chain and the overlays
// read them from there.
ObjectRect draw_monster(Screen_OnGame& screen, const Drawing& d, int tile_x, int tile_y, int x,
                        int y, bool focus_pass, std::uint32_t now_ms) {
  CGame* game = screen.owner();
  if (game == nullptr) return {};
  CEntityRenderState& state = game->current_object;
  const float frame_phase = game->current_frame_phase(now_ms);
  const SubframePhaseGuard phase_guard(frame_phase);
  const DepthForwardScope depth_forward(state.owner_type, state.direction);

  // These tests come before anything is drawn, so an object turned away here leaves no partial
  // picture and returns an empty rectangle.
  if (d.stop_only_steps && !cell_in_window(*game)) return {};
  if (d.reverse_direction && skips_damage_move(state.owner_type)) return {};
  bool ghost = false;
  bool red_ghost = false;
  // Also reports whether a visible object is to be drawn as a ghost, which is passed on to the
  // body.
  if (game->is_hidden_from_player(state, ghost, red_ghost)) return {};
  if (d.stop_only_steps) entity_type91_flag(state);
  // Written into the state before the indices and sprite are worked out, so body, overlays and
  // companion all face the same way.
  if (d.reverse_direction) state.direction = static_cast<std::int8_t>(opposite_direction(state.direction));

  const int owner_type = state.owner_type;
  const bool fixed = has_fixed_pose(state.kind_a, state.kind_b);
  const int pose_frame = fixed_pose_frame(state.kind_b);
  // A starting choice only: the attack and damage poses below replace it.
  int motion = d.motion_for != nullptr ? d.motion_for(owner_type) : d.motion;
  int frame = state.frame;
  float phase = frame_phase;

  switch (d.pose) {
    case PoseStep::kAttack:
      // The motion depends on the type even without a fixed pose; frame and phase change only with
      // one.
      motion = monster_attack_motion(owner_type, fixed);
      if (fixed) {
        frame = pose_frame;
        phase = 0.0f;
      }
      break;
    case PoseStep::kDamage: {
      const MonsterPose pose =
          monster_damage_pose(owner_type, frame, fixed, pose_frame,
                              game->sprites.contains(static_cast<std::uint64_t>(kType81PoseSheet)));
      // The damage table decides the frame as well as the motion.
      motion = pose.motion;
      frame = pose.frame;
      if (pose.fixed) phase = 0.0f;
      break;
    }
    default:
      break;
  }
  switch (d.frames) {
    case FrameStep::kHalveMove:
      if (halves_move_frames(owner_type)) {
        // Two action frames share one sheet frame, so each covers half of its phase: frame 5 at
        // phase 0.5 gives (1 + 0.5) / 2 = 0.75 of sheet frame 2. It has to be worked out before
        // the frame is halved.
        phase = (static_cast<float>(frame_mod(frame, 2)) + phase) / 2.0f;
        frame /= 2;
      }
      break;
    case FrameStep::kAttackMove: {
      // The original number is kept because the phase depends on it: frame 7 at phase 0.5 gives (3
      // + 0.5) / 6, about 0.58 of the held frame.
      const int before = frame;
      frame = remap_attack_move_frame(before);
      // One sprite frame spans the six frames of the lunge's hold.
      if (before >= 4 && before <= 9) phase = (static_cast<float>(before - 4) + phase) / 6.0f;
      break;
    }
    case FrameStep::kNone:
      break;
  }
  // Comes after the frame step, so a fixed pose also cancels the phase worked out for the lunge.
  if (d.pose == PoseStep::kPhaseOnly && fixed) phase = 0.0f;

  EquipmentIndices indices;
  build_npc_equipment_indices(indices, state, motion);
  fill_equipment_colours(indices, state);
  game->apply_pet_look(indices);

  // Replaces the body chosen by the pet look. A negative body is left alone, or something that
  // cannot be drawn would gain a sheet. For type 10 the new base is 17000 + 32 = 17032.
  if (d.pose == PoseStep::kStop && fixed && indices.body >= 0) {
    indices.body = block_of(owner_type) + kFixedPoseMotion * 8;
    frame = pose_frame;
    phase = 0.0f;
  }
  // Comes after the fixed pose and overrides its sheet and frame. The frame wraps within the loop:
  // 18 shows frame 2.
  if (d.looping_types && (owner_type == kLoopingTypeA || owner_type == kLoopingTypeB)) {
    indices.body = block_of(owner_type);
    frame = frame_mod(frame, kLoopFrames);
  }
  if (d.stop_only_steps && owner_type == kAnimatedNpcType &&
      state.npc_table_id == kAnimatedNpcId &&
      game->sprites.contains(static_cast<std::uint64_t>(kAnimatedNpcSheet))) {
    indices.body = kAnimatedNpcSheet;
    // Runs on the clock rather than on the state's frame, so it keeps moving whatever frame the
    // action is at.
    frame = static_cast<int>((now_ms / kAnimatedNpcFrameMs) % kLoopFrames);
  }
  // The final frame goes into the state because the steps below take it from there.
  state.frame = static_cast<std::int8_t>(frame);
  // Set only now, when every step that may change the phase has run.
  sprite::hd_subframe_phase = phase;

  int dx = 0;
  int dy = 0;
  if (d.offset == OffsetStep::kMotion) {
    float fraction_x = 0.0f;
    float fraction_y = 0.0f;
    // The call also returns fractions, which this drawing has no use for.
    game->get_motion_offset(game->current_cell_x, game->current_cell_y, dx, dy, fraction_x,
                            fraction_y);
  } else if (d.offset == OffsetStep::kLunge) {
    // Uses the frame just written to the state, that is, the remapped one.
    const LungeOffset lunge = lunge_offset(state.frame, state.direction);
    dx = lunge.dx;
    dy = lunge.dy;
  }
  if (d.writes_label_offset) {
    game->label_offset_x = dx;
    game->label_offset_y = dy;
  }
  // Kept from before the shift: the blur copy adds its own distance to this point, and starting
  // from the shifted one would count the lunge twice.
  const int tile_point_x = x;
  const int tile_point_y = y;
  x += dx;
  y += dy;

  // The side marker, flicker, ring and circle come before the body so that they lie under it, and
  // are drawn in the focus pass too.
  if (screen.crusade_active != 0) screen.draw_side_marker(x, y, state.frame);
  if (d.flicker && owner_type == kFlickerType) draw_moving_flicker(*game, x, y, state.frame);
  if (d.npc_ring) game->draw_npc_ring(owner_type, x, y, state.npc_table_id);
  game->draw_ground_circle(state, x, y);

  if (!focus_pass) {
    game->draw_status_icons_b(x, y, owner_type);
    // A pet being called out is revealed instead of simply drawn.
    const auto body = [&](int at_x, int at_y) {
      game->draw_monster_body(indices, state, at_x, at_y, ghost);
    };
    // The reveal gets the plain body draw as a callback. When it returns false no pet is being
    // called out, and the body is drawn here in the usual way.
    if (!PetSummonFx::draw(*game, body_sprite(*game, indices, state), state, x, y, body)) body(x, y);
    if (d.type_extras) draw_monster_type_extras(*game, state, x, y, now_ms);
    game->draw_berserk_glow(indices, state, x, y);
    game->draw_frozen_overlay(indices, state, x, y);
    // A direction from outside 1..8 would name another group's sprite.
    if (valid_direction(state.direction)) {
      // The body may run through more frames than the companion: with a modulo of 4, frame 6 shows
      // companion frame 2.
      const int companion_frame =
          d.companion_modulo == 0 ? state.frame : frame_mod(state.frame, d.companion_modulo);
      screen.draw_companion(d.companion_group * 8 + state.direction - 1, x + kCompanionDx,
                            y + kCompanionDy, companion_frame, now_ms);
    }
    game->draw_status_icons_a(x, y, owner_type);
    if (d.blur_copy) draw_blur_copy(*game, indices, state, tile_point_x, tile_point_y);
  }

  if (state.name[0] != '\0' &&
      (focus_pass || is_always_named_npc(owner_type, state.npc_table_id))) {
    screen.draw_object_label(state, x, y);
  }
  draw_tail(*game, state, d.tail, x, y, tile_x, tile_y, now_ms);
  // Looked up after the drawing, so the bounds are those of this draw; in the focus pass, which
  // draws no body here, they are from an earlier one.
  return body_rect(*game, indices, state);
}

// The tail and companion group keep their defaults, which are those of standing.
Drawing stop_drawing() {
  Drawing d;
  d.motion = 0;
  d.pose = PoseStep::kStop;
  d.offset = OffsetStep::kMotion;
  d.stop_only_steps = true;
  d.looping_types = true;
  return d;
}

}  // namespace

CGame* MonsterMotionDrawer::game() const { return screen_.owner(); }

ObjectRect MonsterMotionDrawer::draw_stop(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  return draw_monster(screen_, stop_drawing(), tile_x, tile_y, x, y, focus_pass, now_ms);
}

// This action has no look of its own and is drawn as standing.
ObjectRect MonsterMotionDrawer::draw_motion5(int tile_x, int tile_y, int x, int y,
                                             bool focus_pass, std::uint32_t now_ms) {
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}

// The only action that halves frames, and it does so only for the types halves_move_frames names.
// Label offset and body shift are the same, so other code can follow the moving object.
ObjectRect MonsterMotionDrawer::draw_move(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                          std::uint32_t now_ms) {
  Drawing d;
  d.motion_for = move_motion;
  d.frames = FrameStep::kHalveMove;
  d.offset = OffsetStep::kMotion;
  d.writes_label_offset = true;
  d.tail = TailStep::kMove;
  d.npc_ring = false;
  d.looping_types = true;
  d.flicker = true;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}

// Unlike the move, it has motion 1 for every type, takes the frames as they come and draws no type
// extras.
ObjectRect MonsterMotionDrawer::draw_run(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                         std::uint32_t now_ms) {
  Drawing d;
  d.motion = 1;
  d.offset = OffsetStep::kMotion;
  d.writes_label_offset = true;
  d.tail = TailStep::kMove;
  d.type_extras = false;
  d.npc_ring = false;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}

ObjectRect MonsterMotionDrawer::draw_attack(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                            std::uint32_t now_ms) {
  return draw_attack_pose(tile_x, tile_y, x, y, focus_pass, now_ms, -1);
}

ObjectRect MonsterMotionDrawer::draw_attack_pose(int tile_x, int tile_y, int x, int y,
                                                 bool focus_pass, std::uint32_t now_ms,
                                                 int motion) {
  Drawing d;
  // -1 lets the owner type choose the motion and a fixed pose replace the frame. With a given
  // motion the frame stays, and a fixed pose only zeroes the phase.
  if (motion == -1) {
    d.pose = PoseStep::kAttack;
  } else {
    d.motion = motion;
    d.pose = PoseStep::kPhaseOnly;
  }
  // Group 0 means companions 0 to 7, here with eight frames instead of four.
  d.companion_group = 0;
  d.companion_modulo = 8;
  d.type_extras = false;
  d.npc_ring = false;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}

// A type with a cast motion is drawn through the attack with motion 5; others stand while casting.
// Without a game this falls through to draw_stop, which returns an empty rectangle.
ObjectRect MonsterMotionDrawer::draw_magic(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                           std::uint32_t now_ms) {
  constexpr int kCastMotion = 5;
  const CGame* g = game();
  if (g != nullptr && g->has_cast_motion(g->current_object.owner_type)) {
    return draw_attack_pose(tile_x, tile_y, x, y, focus_pass, now_ms, kCastMotion);
  }
  return draw_stop(tile_x, tile_y, x, y, focus_pass, now_ms);
}

// No offset is set, so a struck object stays on its tile; motion and frame both come from the
// damage table.
ObjectRect MonsterMotionDrawer::draw_damage(int tile_x, int tile_y, int x, int y, bool focus_pass,
                                            std::uint32_t now_ms) {
  Drawing d;
  d.pose = PoseStep::kDamage;
  d.companion_group = 2;
  d.type_extras = false;
  d.npc_ring = false;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}

// The object slides with the motion offset while facing the opposite way. Its motion depends on
// the type, and fixed poses are not considered.
ObjectRect MonsterMotionDrawer::draw_damage_move(int tile_x, int tile_y, int x, int y,
                                                 bool focus_pass, std::uint32_t now_ms) {
  Drawing d;
  d.motion_for = monster_damage_move_motion;
  d.reverse_direction = true;
  d.offset = OffsetStep::kMotion;
  d.writes_label_offset = true;
  d.companion_group = 2;
  d.tail = TailStep::kMove;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}

// The shift comes from the lunge's table rather than the game's motion offset, so frame remapping,
// offset and blur copy all hang on the frame number. A fixed pose only zeroes the phase.
ObjectRect MonsterMotionDrawer::draw_attack_move(int tile_x, int tile_y, int x, int y,
                                                 bool focus_pass, std::uint32_t now_ms) {
  Drawing d;
  d.motion = 2;
  d.pose = PoseStep::kPhaseOnly;
  d.frames = FrameStep::kAttackMove;
  d.offset = OffsetStep::kLunge;
  d.writes_label_offset = true;
  d.companion_group = 1;
  d.companion_modulo = 8;
  d.tail = TailStep::kAttackMove;
  d.blur_copy = true;
  return draw_monster(screen_, d, tile_x, tile_y, x, y, focus_pass, now_ms);
}
