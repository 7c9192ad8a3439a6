// Which picture of a mount a rider is drawn on this frame: the mount's state
// and frame from the rider's motion and the clock, the rider's own phase, and
// the sprite slots. Plain numbers in, plain numbers out; the server's render
// state values are clamped here before they index any table.
#pragma once

#include <cstdint>

struct MountDef;

namespace qm::mounts {

struct RiderPoseRow;

// Motion codes of a character's render state that the mount follows.
inline constexpr int kMotionWalk = 1;
inline constexpr int kMotionRun = 2;
inline constexpr int kMotionAttack = 3;
inline constexpr int kMotionMagic = 4;
inline constexpr int kMotionDamage = 6;
inline constexpr int kMotionDamageMove = 7;
inline constexpr int kMotionAttackMove = 8;
inline constexpr int kMotionDead = 10;

// A weapon whose item kind has this value is held in the two-handed pose.
inline constexpr int kTwoHandedItemKind = 6;

inline constexpr int kFirstMountId = 1;
inline constexpr int kLastMountId = 24;

// 1..8; below 1 gives 1, above 8 gives 8.
int clamp_mount_direction(int direction);
// 1..6 are the player looks a mount carries.
bool rides_with_owner_type(int owner_type);

// How far (0..0.999) the object is into its current motion: 0 unless the
// object's own motion record is the one drawn (`same_motion`), was started
// (start not 0), lasts (duration > 0) and `now_ms` is not before its start.
float motion_progress(std::int64_t start_ms, std::int64_t duration_ms, std::int64_t now_ms,
                      bool same_motion);

// The rider pose key a motion asks for, 0 for none: attacks (3, 8) in combat
// mode ask for 7 with a two-handed weapon (`weapon_item_kind`, pass 0 when
// there is no weapon or no item definition) and 6 otherwise; motion 4 asks
// for 8.
int attack_pose_key(int motion, bool combat_mode, int weapon_item_kind);
// The pose row for that key, null for none.
const RiderPoseRow* attack_pose_row(int motion, bool combat_mode, int weapon_item_kind);

struct MountFrame {
  int state = 0;  // a mount animation state (kMountWait ...)
  int frame = 0;  // 0..frame count - 1
  int steps = 0;  // the step count of a stepped state, 0 for clock-driven ones
};

// The frame of a stepped state: the motion frame clamped to 0..steps-1 plus
// the progress, spread over the mount's frames and clamped to them.
int mount_step_frame(int motion_frame, int steps, float progress, int frame_count);

// WAIT / WALK / RUN follow the clock; an attack with a pose row (not motion 4)
// steps through ATTACK in 8 steps, motions 6 and 7 through DAMAGE in 8 or 4
// steps, when the mount's archive has those states. A state the archive does
// not hold falls back to WAIT, whose pictures every archive has.
MountFrame choose_mount_frame(const MountDef& def, int motion, int motion_frame, float progress,
                              bool has_pose_row, std::int64_t now_ms);

struct RiderPhase {
  int phase = 0;              // the standing rider's own frame, 0..7
  float hd_subframe = 0.0f;   // 0, 0.25, 0.5 or 0.75
};
// The rider's phase and the HD sub-frame phase for a mount frame; with a pose
// row the sub-frame phase keeps the caller's current one, snapped to quarters.
RiderPhase rider_phase(int mount_frame, int frame_count, bool has_pose_row,
                       float previous_hd_phase);

// Frame count and anim count of a definition as the tables allow them.
int mount_frame_count(const MountDef& def);
int mount_anim_count(const MountDef& def);
// Milliseconds per frame of a state, at least 1.
int mount_frame_ms(const MountDef& def, int state);

// Layer 0 of the state and direction in the mount's archive.
int mount_sprite_slot(int sprite_base, int state, int direction);
// The DEAD pictures (layer 0).
int mount_death_slot(int sprite_base, int direction);

// The rider's seat offset (x, y) for a state, direction and frame, every
// index clamped.
struct SeatOffset {
  float x = 0.0f;
  float y = 0.0f;
};
SeatOffset saddle_offset(const MountDef& def, int state, int direction, int frame);

}  // namespace qm::mounts
