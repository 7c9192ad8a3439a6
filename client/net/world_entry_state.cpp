/*
 * Hands every caller the same list by reference, built empty at the first call.
 */
#include "client/net/world_entry_state.h"

std::vector<KillPicture>& guide_kill_pictures() {
  static std::vector<KillPicture> pictures;
  return pictures;
}
