// What a monster's drawing chooses by owner type and frame: poses, motions,
// the frame remapping, the depth-forward bracket, the cast motion and who is
// always named.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "client/core/game.h"
#include "client/core/loading/npc_tables.h"
#include "client/render/depth_forward.h"
#include "client/world/map/map_data.h"
#include "client/world/render/character_draw.h"
#include "client/world/render/monster_motion_drawer.h"
#include "client/world/render/motion_drawers.h"

namespace {

constexpr int kDepthForwardBuiltInType = 97;
// Directions 1..8 of owner type 97, which the manifest never describes.
constexpr std::array<float, 8> kType97DepthForward{160, 125, 155, 145, 110, 165, 140, 125};

// Sprite numbers of monsters come in blocks of 56 per owner type, counted from this base;
// has_cast_motion works out the sum.
constexpr int kMonsterBlockBase = 16440;
constexpr int kBlockSize = 56;
constexpr int kCastMotionOffset = 40;  // motion 5, direction 1
constexpr int kMagicMotionCode = 4;
// These bounds also guard the timing table lookup in has_cast_motion, so widening them means
// checking that the table reaches as far.
constexpr int kFirstCastType = 10;
constexpr int kLastCastType = 151;

bool one_of(int value, std::initializer_list<int> set) {
  for (int v : set) {
    if (v == value) return true;
  }
  return false;
}

bool in_range(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

bool has_fixed_pose(std::uint8_t first, std::uint8_t second) { return first != 0 || second != 0; }

// The byte is widened to int first, so 0 gives -1 and does not wrap to 255. That happens when the
// first byte alone set the pose.
int fixed_pose_frame(std::uint8_t second) { return int{second} - 1; }

// The tests run from the strongest rule down: a fixed pose overrides the owner type, then the
// special types, then the common case. Frames from 4 on form a second half that is counted from 0
// again.
MonsterPose monster_damage_pose(int owner_type, int frame, bool fixed_pose, int pose_frame,
                                bool has_sprite_21008) {
  if (fixed_pose) return {4, pose_frame, true};
  const bool late = frame >= 4;
  const int lowered = late ? frame - 4 : frame;
  if (one_of(owner_type, {66, 67, 68, 69, 73, 101}) || owner_type == 91) return {0, lowered};
  // With its own sheet this type plays the frames straight through, so frame 6 stays 6 in motion
  // 4. Without it, frame 6 becomes frame 2 of motion 0.
  if (owner_type == 81) return has_sprite_21008 ? MonsterPose{4, frame} : MonsterPose{0, lowered};
  if (one_of(owner_type, {86, 87, 89})) return {2, lowered};
  // The common case changes motion halfway: frame 2 shows motion 0, frame 2, while frame 6 shows
  // motion 3, frame 2.
  return {late ? 3 : 0, lowered};
}

// A fixed pose uses motion 4 here as it does in monster_damage_pose, and is tested before the
// owner type.
int monster_attack_motion(int owner_type, bool fixed_pose) {
  if (fixed_pose) return 4;
  if (one_of(owner_type, {66, 73, 101})) return 0;
  if (one_of(owner_type, {86, 87, 89})) return 1;
  return 2;
}

// Types without such a picture are not singled out here: 67 would get 3. skips_damage_move is the
// test that tells them apart.
int monster_damage_move_motion(int owner_type) {
  if (one_of(owner_type, {66, 73, 101})) return 0;
  if (one_of(owner_type, {86, 87, 89})) return 2;
  return 3;
}

bool skips_damage_move(int owner_type) { return one_of(owner_type, {67, 68, 69, 81}); }

// The list names the exceptions that show a new picture on each animation frame. A type missing
// from it, such as 51, 64 or 91, is halved, so a new type is halved until it is added.
bool halves_move_frames(int owner_type) {
  const bool keeps = in_range(owner_type, 28, 33) || in_range(owner_type, 43, 50) ||
                     in_range(owner_type, 52, 63) || owner_type == 65 || owner_type == 66 ||
                     in_range(owner_type, 70, 90) || owner_type == 98 || owner_type == 101 ||
                     owner_type == 129;
  return !keeps;
}

// Animation frames 4 to 9 hold one picture, and frame 10 goes on with picture 5, so no picture is
// skipped on the way.
int remap_attack_move_frame(int frame) {
  if (in_range(frame, 10, 12)) return frame - 5;
  if (in_range(frame, 4, 9)) return 4;
  return frame;
}

// Frames 2 and 3 pass through remap_attack_move_frame unchanged, so the copy shows on those two
// animation frames alone.
int attack_move_blur_distance(int remapped_frame) {
  switch (remapped_frame) {
    case 2: return 26;
    case 3: return 16;
    default: return 0;
  }
}

// Changes the global depth-forward distance only when there is a positive one for this type and
// direction. Otherwise the save stays unmarked, and restore_depth_forward then leaves the global
// alone.
void apply_depth_forward(DepthForwardSave& save, int owner_type, int direction) {
  float value = 0.0f;
  if (owner_type == kDepthForwardBuiltInType) {
    if (in_range(direction, 1, 8)) value = kType97DepthForward[static_cast<std::size_t>(direction - 1)];
  } else {
    const auto found = npc_depth_forward.find(owner_type);
    if (found != npc_depth_forward.end()) value = found->second.for_direction(direction);
  }
  // Written as a negated test so that a NaN is turned away along with zero and negative values.
  if (!(value > 0.0f)) return;
  // The old distance must be read before the new one is set, or the restore would put back the
  // wrong value.
  save.value = qm::shared::render::depth_forward();
  save.marked = true;
  qm::shared::render::set_depth_forward(value);
}

void restore_depth_forward(const DepthForwardSave& save) {
  if (save.marked) qm::shared::render::set_depth_forward(save.value);
}

bool is_always_named_npc(int owner_type, int npc_table_id) {
  return is_static_object_type(owner_type) && !is_special_npc(owner_type, npc_table_id);
}

// Needs both a sheet and a timing with at least one frame past 0. Only the sheet of direction 1 is
// looked up, standing for the whole motion.
bool CGame::has_cast_motion(int owner_type) const {
  if (!in_range(owner_type, kFirstCastType, kLastCastType) || map_data == nullptr) return false;
  // For owner type 10 this is 16440 + 560 + 40 = 17040.
  const int sprite = kMonsterBlockBase + owner_type * kBlockSize + kCastMotionOffset;
  if (!sprites.contains(static_cast<std::uint64_t>(sprite))) return false;
  return map_data->action_timing[static_cast<std::size_t>(owner_type)][kMagicMotionCode]
             .max_frame > 0;
}
