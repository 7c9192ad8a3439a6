#include "client/windows/mounts/mount_data.h"

// The mount data file fills the definitions; until it is read no type has one.
const MountDef* find_mount_def(int /*type*/) { return nullptr; }

PlayerMountState& player_mount_state() {
  static PlayerMountState state;
  return state;
}
