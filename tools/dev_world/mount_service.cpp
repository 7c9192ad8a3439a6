/*
 * Answers mount item use and feeding by changing the caller's mount record and then building a
 * status notice from it, so the client sees the state after the change. A refused feeding sends no
 * messages, leaves the record as it was and gives the reason in its text.
 */
#include "tools/dev_world/mount_service.h"

#include <algorithm>
#include <utility>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kMountNotice = 3879;
constexpr std::size_t kMountNoticeSize = 12;
constexpr std::uint16_t kUseAnswered = 3137;
constexpr std::uint16_t kFullTenths = 1000;
constexpr std::uint16_t kFeedTenths = 250;

// Whole energy points are shown, so 625 tenths reads as 62.
std::string state_text(const MountRecord& mount) {
  return "type " + std::to_string(mount.type) + (mount.riding ? " riding" : " walking") + " energy " +
         std::to_string(mount.energy_tenths / 10);
}

}  // namespace

int ridden_mount(const MountRecord& mount) { return mount.riding ? mount.type : 0; }

int demo_mount_type(std::int16_t item_id) {
  if (item_id == kDemoHorseItem) return kDemoHorseType;
  if (item_id == kDemoWolfItem) return kDemoWolfType;
  if (item_id == kDemoWarhorseItem) return kDemoWarhorseType;
  return 0;
}

bool is_demo_mount_food(std::int16_t item_id) {
  return item_id == kDemoHay || item_id == kDemoRawMeat || item_id == kDemoFeast;
}

Bytes mount_status_bytes(const MountRecord& mount) {
  return qm::test::MessageBuilder(net::kMsgNotify, kMountNotice)
      .u16(6, mount.health_tenths)
      .u16(8, mount.energy_tenths)
      .u8(10, mount.type)
      .u8(11, mount.riding ? 1 : 0)
      .length(kMountNoticeSize)
      .bytes();
}

MountAnswer answer_mount_use(MountRecord& mount, int type, int slot) {
  if (mount.type == type) {
    mount.riding = !mount.riding;
  } else {
    // Only the type and riding change here; health and energy carry over from the mount before.
    mount.type = static_cast<std::uint8_t>(type);
    mount.riding = true;
  }
  Bytes answered = qm::test::MessageBuilder(net::kMsgNotify, kUseAnswered).i16(6, static_cast<std::int16_t>(slot)).bytes();
  return {{mount_status_bytes(mount), std::move(answered)}, "2577 " + state_text(mount)};
}

MountAnswer answer_feed_mount(MountRecord& mount, bool has_food, const Bytes& message) {
  // The size is checked before anything is read, because the food id lies at byte 11.
  if (message.size() != net::kCommonCommandSize) return {{}, "2776 of " + std::to_string(message.size()) + " bytes"};
  const auto food = static_cast<std::int16_t>(net::get_u32(message.data() + 11));
  if (mount.type == 0) return {{}, "2776 without a mount"};
  // Whether the bag holds the food is the caller's finding, passed in as `has_food`; nothing here
  // takes the food away.
  if (!is_demo_mount_food(food) || !has_food) return {{}, "2776 food " + std::to_string(food) + " not carried"};
  // The sum is made in int and then capped: 600 + 250 gives 850, and a second feeding reaches 1100
  // and is stored as 1000.
  mount.energy_tenths = static_cast<std::uint16_t>(std::min<int>(kFullTenths, mount.energy_tenths + kFeedTenths));
  return {{mount_status_bytes(mount)}, "2776 food " + std::to_string(food) + " " + state_text(mount)};
}

}  // namespace qm::dev_world
