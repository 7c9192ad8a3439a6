// What a dying object and a dead body show, chosen from the owner type and
// the frame counters alone, kept apart from the drawing so each rule can be
// checked by itself (player_body_motion.cpp, monster_body_motion.cpp).
#pragma once

#include <cstdint>

// Sprite motion and frame of a monster's death motion.
struct DyingPose {
  int motion = 0;
  int frame = 0;
  // A fixed pose also drops the in-between frames.
  bool fixed = false;
};
// `frame`: the animation frame; `fixed_pose`, `pose_frame`: the fixed-pose
// pair (monster_motion_drawer.h); `has_sprite_21008`: owner type 81's own
// pose sheet is loaded.
DyingPose monster_dying_pose(int owner_type, int frame, bool fixed_pose, int pose_frame,
                             bool has_sprite_21008);

// The death pose a monster's body lies in, and whether the body itself is
// drawn (some bosses leave only their effects and name).
struct DeadPose {
  int frame = 3;
  int motion = 4;
  bool body = true;
};
// Types outside the built-in rows take the manifest's "dead_frame", else 3.
DeadPose monster_dead_pose(int owner_type);

// How far a corpse has faded: the fade counter of the body layer; -1 (and
// any other negative byte) means it still lies whole.
struct CorpseFade {
  bool whole = true;
  float alpha = 1.0f;
  int r = 0;
  int g = 0;
  int b = 0;
};
// `red`: the corpse-tint flag, red-brown instead of grey.
CorpseFade corpse_fade(int counter, bool red);
// The same fade always in grey, for a dead mount under its rider.
CorpseFade grey_corpse_fade(int counter);
