// Kept as a deadline rather than a flag, so it switches itself off.
#include "client/windows/mounts/mount_dump.h"

namespace {

struct MountDump {
  bool armed = false;
  std::uint32_t until_ms = 0;
};

MountDump& dump() {
  static MountDump state;
  return state;
}

}  // namespace

void arm_mount_dump(std::uint32_t now_ms) {
  dump().armed = true;
  dump().until_ms = now_ms + kMountDumpSpanMs;
}

bool mount_dump_armed(std::uint32_t now_ms) {
  // Signed difference: the game clock may wrap past 2^32 ms.
  return dump().armed && static_cast<std::int32_t>(dump().until_ms - now_ms) > 0;
}
