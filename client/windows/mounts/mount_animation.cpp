// The mount's state, frame and rider phase for one drawing of a rider.
#include "client/windows/mounts/mount_animation.h"

#include <algorithm>
#include <cmath>

#include "client/windows/mounts/mount_data.h"
#include "client/windows/mounts/rider_geometry.h"

namespace qm::mounts {

namespace {

constexpr int kAttackSteps = 8;
constexpr int kDamageSteps = 8;
constexpr int kDamageMoveSteps = 4;
// Kept below 1 so that a finished motion stays in its last step: with 8 steps and 8 frames, step 7
// gives 7.999 and so frame 7, not 8.
constexpr float kMostProgress = 0.999f;
// Rider phases per mount cycle times the HD quarters of each.
constexpr int kPhaseQuarters = 32;
constexpr int kRiderPhases = 8;
constexpr int kQuartersPerPhase = 4;
constexpr float kQuarter = 0.25f;
// Sprite slots per state row and the DEAD row's first slot.
constexpr int kSlotsPerState = 8;
constexpr int kDeathSlotOffset = kMountDead * kSlotsPerState;

constexpr int kPoseTwoHanded = 7;
constexpr int kPoseOneHanded = 6;
constexpr int kPoseMagic = 8;

// Frames come from the shared clock, not from a start time, so mounts with equal timing move in
// unison: at 1000 ms with 120 ms frames and 6 of them, 8 % 6 shows frame 2. A negative time is
// raised to 0 because its remainder would be a negative frame.
int clock_frame(std::int64_t now_ms, int frame_ms, int frame_count) {
  if (now_ms < 0) now_ms = 0;
  return static_cast<int>((now_ms / std::max(frame_ms, 1)) % std::max(frame_count, 1));
}

}  // namespace

int clamp_mount_direction(int direction) { return std::clamp(direction, 1, kMountDirections); }

bool rides_with_owner_type(int owner_type) { return owner_type >= 1 && owner_type <= 6; }

float motion_progress(std::int64_t start_ms, std::int64_t duration_ms, std::int64_t now_ms,
                      bool same_motion) {
  if (!same_motion || start_ms == 0 || duration_ms <= 0 || now_ms < start_ms) return 0.0f;
  // Divided as double, since a float cannot hold large millisecond counts exactly; 750 of 1000 ms
  // gives 0.75.
  const double p = static_cast<double>(now_ms - start_ms) / static_cast<double>(duration_ms);
  return static_cast<float>(std::min(p, static_cast<double>(kMostProgress)));
}

int attack_pose_key(int motion, bool combat_mode, int weapon_item_kind) {
  // Outside combat mode an attack asks for no pose, while a cast asks for one in either mode.
  if ((motion == kMotionAttack || motion == kMotionAttackMove) && combat_mode) {
    return weapon_item_kind == kTwoHandedItemKind ? kPoseTwoHanded : kPoseOneHanded;
  }
  if (motion == kMotionMagic) return kPoseMagic;
  return 0;
}

const RiderPoseRow* attack_pose_row(int motion, bool combat_mode, int weapon_item_kind) {
  const int key = attack_pose_key(motion, combat_mode, weapon_item_kind);
  return key == 0 ? nullptr : find_rider_pose_row(key);
}

int mount_frame_count(const MountDef& def) { return std::clamp(def.frame_count, 1, kMountMaxFrames); }

int mount_anim_count(const MountDef& def) {
  return std::clamp(def.animation_count, 1, kMountAnimStates);
}

int mount_frame_ms(const MountDef& def, int state) {
  return std::max(def.frame_ms[static_cast<std::size_t>(std::clamp(state, 0, kMountAnimStates - 1))],
                  1);
}

int mount_step_frame(int motion_frame, int steps, float progress, int frame_count) {
  steps = std::max(steps, 1);
  frame_count = std::max(frame_count, 1);
  if (!(progress >= 0.0f)) progress = 0.0f;  // also NaN
  progress = std::min(progress, kMostProgress);
  const int s = std::clamp(motion_frame, 0, steps - 1);
  // Step 3 of 8 at progress 0.5 with 6 frames gives 3.5 / 8 * 6 = 2.625, so frame 2.
  const int frame = static_cast<int>(std::floor((static_cast<double>(s) + progress) / steps *
                                                frame_count));
  return std::clamp(frame, 0, frame_count - 1);
}

MountFrame choose_mount_frame(const MountDef& def, int motion, int motion_frame, float progress,
                              bool has_pose_row, std::int64_t now_ms) {
  const int n = mount_frame_count(def);
  const int anims = mount_anim_count(def);
  MountFrame out;
  out.state = kMountWait;
  if (motion == kMotionWalk) out.state = kMountWalk;
  if (motion == kMotionRun) out.state = kMountRun;
  // Must come before the clock frame, which takes its frame time from the state finally chosen.
  if (out.state >= anims) out.state = kMountWait;
  out.frame = clock_frame(now_ms, mount_frame_ms(def, out.state), n);

  // A pose row takes precedence over damage. A cast, or an attack on a mount without ATTACK
  // pictures, leaves steps at 0 and keeps the clock-driven frame from above.
  if (has_pose_row) {
    if (motion != kMotionMagic && anims > kMountAttack) {
      out.state = kMountAttack;
      out.steps = kAttackSteps;
    }
  } else if ((motion == kMotionDamage || motion == kMotionDamageMove) && anims > kMountDamage) {
    out.state = kMountDamage;
    out.steps = motion == kMotionDamage ? kDamageSteps : kDamageMoveSteps;
  }
  if (out.steps > 0) out.frame = mount_step_frame(motion_frame, out.steps, progress, n);
  return out;
}

RiderPhase rider_phase(int mount_frame, int frame_count, bool has_pose_row,
                       float previous_hd_phase) {
  const int n = std::max(frame_count, 1);
  // Spreads the mount's cycle over 32 quarters whatever its frame count: frame 4 of 6 gives 128 /
  // 6 = 21, which is phase 5 and quarter 1, a sub-frame of 0.25. The clamp keeps the result at 31
  // or less.
  const int q = std::clamp(mount_frame, 0, n - 1) * kPhaseQuarters / n;
  RiderPhase out;
  out.phase = (q / kQuartersPerPhase) % kRiderPhases;
  if (has_pose_row) {
    float previous = previous_hd_phase >= 0.0f ? previous_hd_phase : 0.0f;  // also NaN
    previous = std::min(previous, kMostProgress);
    // Rounds down to a quarter, so 0.6 becomes 0.5; the cap below 1 makes 0.75 the highest result.
    out.hd_subframe = std::floor(previous * kQuartersPerPhase) * kQuarter;
  } else {
    out.hd_subframe = static_cast<float>(q % kQuartersPerPhase) * kQuarter;
  }
  return out;
}

// States are rows of eight directions, and directions count from 1: state 1 with direction 3 is
// the base plus 8 + 2.
int mount_sprite_slot(int sprite_base, int state, int direction) {
  return sprite_base + std::clamp(state, 0, kMountAnimStates - 1) * kSlotsPerState +
         clamp_mount_direction(direction) - 1;
}

int mount_death_slot(int sprite_base, int direction) {
  return sprite_base + kDeathSlotOffset + clamp_mount_direction(direction) - 1;
}

// The table counts directions from 0, hence the - 1 after the clamp.
SeatOffset saddle_offset(const MountDef& def, int state, int direction, int frame) {
  const auto s = static_cast<std::size_t>(std::clamp(state, 0, kMountAnimStates - 1));
  const auto d = static_cast<std::size_t>(clamp_mount_direction(direction) - 1);
  const auto f = static_cast<std::size_t>(std::clamp(frame, 0, kMountMaxFrames - 1));
  const auto& seat = def.saddle[s][d][f];
  return {seat[0], seat[1]};
}

}  // namespace qm::mounts
