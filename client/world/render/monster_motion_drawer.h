// The choices a monster's drawing makes from its owner type and frame, kept
// apart from the drawing so they can be checked one by one; the drawing
// itself is MonsterMotionDrawer (motion_drawers.h).
#pragma once

#include <array>
#include <cstdint>

#include "client/render/render_types.h"

// Sprite motion and animation frame a struck monster shows.
struct MonsterPose {
  int motion = 0;
  int frame = 0;
  // A fixed pose also drops the in-between frames.
  bool fixed = false;
};

// The fixed pose of an object that is not a player, from the appearance's
// mount byte and the byte after it (CEntityRenderState::kind_a, kind_b): set
// when either is not zero; the pose frame is the second - 1.
bool has_fixed_pose(std::uint8_t first, std::uint8_t second);
int fixed_pose_frame(std::uint8_t second);

// Damage (codes 6 and 9) at animation frame `frame`; `has_sprite_21008`: the
// owner type 81 pose sheet is loaded.
MonsterPose monster_damage_pose(int owner_type, int frame, bool fixed_pose, int pose_frame,
                                bool has_sprite_21008);
// Sprite motion of the attack chosen by owner type.
int monster_attack_motion(int owner_type, bool fixed_pose);
int monster_damage_move_motion(int owner_type);
// Types struck while moving that have no such picture: not drawn at all.
bool skips_damage_move(int owner_type);
// Whether the move shows each sprite frame for two animation frames.
bool halves_move_frames(int owner_type);
// Attack while moving: 10..12 -> 5..7, 4..9 -> 4, others unchanged.
int remap_attack_move_frame(int frame);
// The lunge distance the blur copy trails at, by remapped frame; 0 none.
int attack_move_blur_distance(int remapped_frame);

// The embers over owner type 104: up to three squares per spark.
struct EmberSquare {
  int x = 0;
  int y = 0;
  int size = 0;
  qm::shared::render::RgbaColor colour;
};
inline constexpr int kEmberSparks = 8;
using EmberSquares = std::array<EmberSquare, kEmberSparks * 3>;
// Fills `out` for the foot point (x, y) at `now_ms`; returns how many.
int ember_squares(int x, int y, std::uint32_t now_ms, EmberSquares& out);

class CGame;
struct CEntityRenderState;

// What some owner types show around their body while standing or moving:
// type 64's growth sparkle by frame, type 104's embers (renderer squares).
void draw_monster_type_extras(CGame& game, const CEntityRenderState& state, int x, int y,
                              std::uint32_t now_ms);
// Type 65 moving: one of three flame sheets, picked anew for every draw.
void draw_moving_flicker(CGame& game, int x, int y, int frame);
