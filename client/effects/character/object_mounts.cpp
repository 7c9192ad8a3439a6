/*
 * Keeps a fixed table of mount numbers by object id and passes each report on to MountSummonFx.
 */
#include "client/effects/character/object_mounts.h"

#include <array>

#include "client/assets/clock.h"
#include "client/effects/character/mount_summon_fx.h"

namespace {

constexpr std::size_t kMountIds = 30000;

std::array<ObjectMount, kMountIds>& mounts() {
  static std::array<ObjectMount, kMountIds> table{};
  return table;
}

}  // namespace

void note_object_mount(std::uint16_t object_id, int mount, int action) {
  // Forwarded before the range check, so ids without a table entry still reach it.
  MountSummonFx::note_mount(object_id, mount, action);
  if (object_id >= kMountIds) return;
  ObjectMount& entry = mounts()[object_id];
  // Repeated reports must not move changed_ms.
  if (entry.mount == mount) return;
  entry.mount = mount;
  entry.changed_ms = static_cast<std::uint32_t>(qm::shared::get_time_ms());
}

ObjectMount object_mount(std::uint16_t object_id) {
  return object_id < kMountIds ? mounts()[object_id] : ObjectMount{};
}

void clear_object_mounts() { mounts().fill(ObjectMount{}); }
