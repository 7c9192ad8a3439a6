// The development world's mounts: the player's mount items, the mount the
// server keeps (health and energy in tenths, the type, riding), its status
// notice (3879), using a mount item (rides or gets off) and feeding (2776).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kMountStage = "mount";
inline constexpr std::uint16_t kCmdFeedMount = 2776;
// The item kind of a mount item; its first effect value is the mount type.
inline constexpr std::int16_t kMountItemKind = 56;

struct MountRecord {
  std::uint16_t health_tenths = 1000;
  // Part spent, so feeding shows.
  std::uint16_t energy_tenths = 600;
  std::uint8_t type = 0;  // 0: none summoned yet
  bool riding = false;
};

// The mount the player sits on by this record: its type while ridden, else
// 0 (on foot).
int ridden_mount(const MountRecord& mount);

struct MountAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// The mount type of a demo mount item, 0 for any other item.
int demo_mount_type(std::int16_t item_id);
bool is_demo_mount_food(std::int16_t item_id);

Bytes mount_status_bytes(const MountRecord& mount);
// The item of that mount type in `slot` was used: the same mount is mounted
// or left, another one is summoned and ridden. The use answer (3137) that
// follows the status notice releases the slot the bag locked for the use.
MountAnswer answer_mount_use(MountRecord& mount, int type, int slot);
// A mount food from the bag gives the summoned mount 25 energy (at most 100).
MountAnswer answer_feed_mount(MountRecord& mount, bool has_food, const Bytes& message);

}  // namespace qm::dev_world
