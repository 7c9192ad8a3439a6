// Mount definitions by mount type id.
#pragma once

#include <cstdint>

struct MountDef {
  // Negative: the mount has no sprites.
  std::int32_t first_key = -1;
  std::int32_t animation_count = 0;
};

// The definition of a mount type, or null when there is none.
const MountDef* find_mount_def(int type);

// The own player's mount: whether it is summoned and which type it is.
struct PlayerMountState {
  bool summoned = false;
  std::int32_t mount_type = 0;
};
PlayerMountState& player_mount_state();
