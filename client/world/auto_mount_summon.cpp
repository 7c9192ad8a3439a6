/*
 * Keeps the one shared AutoMountSummon, created on the first call.
 */
#include "client/world/auto_mount_summon.h"

AutoMountSummon& auto_mount_summon() {
  static AutoMountSummon state;
  return state;
}
