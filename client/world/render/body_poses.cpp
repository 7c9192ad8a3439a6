// The death motion and death pose tables of monsters and the fade of a
// corpse, as data.
#include "client/world/render/body_poses.h"

#include <array>
#include <cstdint>

#include "client/core/loading/npc_tables.h"

namespace {

// The shown frame from the animation frame F.
enum class FrameRule : std::uint8_t { kZero, kSame, kLessFour };

// One inclusive range of owner types. The death is split at frame 4, and each half has its own
// motion and its own rule for the shown frame.
struct DyingRow {
  std::int16_t first_type;
  std::int16_t last_type;
  std::int8_t early_motion;  // frames up to 3
  FrameRule early;
  std::int8_t late_motion;  // frames 4 and up
  FrameRule late;
};

constexpr FrameRule kZero = FrameRule::kZero;
constexpr FrameRule kSame = FrameRule::kSame;
constexpr FrameRule kLessFour = FrameRule::kLessFour;

constexpr int kPoseMotion = 4;
constexpr int kType81 = 81;

// No two ranges overlap, so the order of the rows does not matter; an overlapping row would lose
// to whichever stands first. Type 40 holds motion 0 frame 0 through frames 0 to 3, then at frame 6
// shows motion 4 frame 2.
constexpr std::array<DyingRow, 9> kDyingRows{{
    {66, 66, 2, kSame, 2, kLessFour},
    {73, 73, 2, kSame, 2, kLessFour},
    {101, 101, 2, kSame, 2, kLessFour},
    {91, 91, 2, kSame, 2, kLessFour},
    {81, 81, 3, kSame, 3, kLessFour},
    {86, 87, 3, kSame, 3, kLessFour},
    {89, 89, 3, kSame, 3, kLessFour},
    {36, 42, 0, kZero, 4, kLessFour},
    {51, 51, 0, kZero, 4, kZero},
}};
// Returned by dying_row when no range matches, so its two type bounds are not read. Frame 5
// becomes motion 4 frame 1.
constexpr DyingRow kOtherDying{0, 0, 0, kSame, 4, kLessFour};

struct DeadRow {
  std::int16_t first_type;
  std::int16_t last_type;
  std::int8_t frame;
  std::int8_t motion;
  bool body;
};

// These rows win over the manifest's dead frames. The ranges do not overlap, so here too the order
// is free.
constexpr std::array<DeadRow, 19> kDeadRows{{
    {28, 31, 5, 4, true},    {63, 63, 5, 4, true},    {32, 33, 7, 4, true},
    {43, 50, 7, 4, true},    {53, 62, 7, 4, true},    {64, 65, 7, 4, true},
    {70, 72, 7, 4, true},    {74, 80, 7, 4, true},    {82, 85, 7, 4, true},
    {88, 88, 7, 4, true},    {98, 98, 7, 4, true},    {51, 51, 0, 4, true},
    {52, 52, 11, 4, true},   {73, 73, 7, 2, false},   {101, 101, 7, 2, false},
    {81, 81, 0, 3, false},   {86, 87, 7, 3, true},    {89, 89, 7, 3, true},
    {91, 91, 5, 2, true},
}};
constexpr int kDefaultDeadFrame = 3;
// The frame byte of the render state holds no more.
constexpr int kLastFrame = 127;

constexpr int kFadeSteps = 10;

// kLessFour is used in late halves alone, where the frame is at least 4, so the result does not go
// below zero.
int apply(FrameRule rule, int frame) {
  switch (rule) {
    case FrameRule::kZero: return 0;
    case FrameRule::kSame: return frame;
    case FrameRule::kLessFour: return frame - 4;
  }
  return frame;
}

// The reference points into constant tables of static lifetime, so callers may keep it.
const DyingRow& dying_row(int owner_type) {
  for (const DyingRow& row : kDyingRows) {
    if (owner_type >= row.first_type && owner_type <= row.last_type) return row;
  }
  return kOtherDying;
}

}  // namespace

DyingPose monster_dying_pose(int owner_type, int frame, bool fixed_pose, int pose_frame,
                             bool has_sprite_21008) {
  // A fixed pose is settled before the owner type is looked at, so it overrides every row.
  if (fixed_pose) return {kPoseMotion, pose_frame, true};
  const DyingRow& row = dying_row(owner_type);
  if (frame <= 3) return {row.early_motion, apply(row.early, frame)};
  // Its own pose sheet holds the whole death motion.
  if (owner_type == kType81 && has_sprite_21008) return {row.late_motion, frame};
  // Type 81 without its own sheet restarts the count here: frame 6 shows frame 2 of motion 3. With
  // the sheet, the branch above passes 6 on unchanged.
  return {row.late_motion, apply(row.late, frame)};
}

DeadPose monster_dead_pose(int owner_type) {
  for (const DeadRow& row : kDeadRows) {
    if (owner_type >= row.first_type && owner_type <= row.last_type) {
      return {row.frame, row.motion, row.body};
    }
  }
  DeadPose pose;
  const auto found = npc_dead_frames.find(owner_type);
  // A manifest frame the frame byte cannot hold keeps the default.
  if (found != npc_dead_frames.end() && found->second >= 0 && found->second <= kLastFrame) {
    // Only the frame is replaced on this path; motion 4 and the drawn body stay as DeadPose sets
    // them.
    pose.frame = found->second;
  } else {
    pose.frame = kDefaultDeadFrame;
  }
  return pose;
}

CorpseFade corpse_fade(int counter, bool red) {
  CorpseFade fade;
  if (counter < 0) return fade;
  // Without the cut at ten steps a larger counter would give negative alpha and colours. Counter 3
  // leaves n at 7, so alpha is 0.49 and grey is 134; from 10 on everything is zero.
  const int n = counter >= kFadeSteps ? 0 : kFadeSteps - counter;
  fade.whole = false;
  fade.alpha = static_cast<float>(n) * 0.7f / 10.0f;
  if (red) {
    // Multiplying before the integer division keeps the steps: n / 10 first would be 0 for every n
    // below 10.
    fade.r = n * 202 / 10;
    fade.g = n * 182 / 10;
    fade.b = n * 182 / 10;
  } else {
    fade.r = fade.g = fade.b = n * 192 / 10;
  }
  return fade;
}

CorpseFade grey_corpse_fade(int counter) { return corpse_fade(counter, false); }
