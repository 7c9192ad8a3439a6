/*
 * Decodes the notice from fixed byte offsets into the player's mount state, after one length check
 * that covers every read.
 */
#include "client/windows/mounts/mount_notice.h"

#include <algorithm>

namespace {

constexpr float kValueScale = 10.0f;
constexpr float kMaxValue = 100.0f;

// 855 reads as 85.5, and 65535 is capped to 100.
float tenths(std::uint16_t value) { return std::min(static_cast<float>(value) / kValueScale, kMaxValue); }

}  // namespace

bool apply_mount_notice(PlayerMountState& state, const qm::common::MessageReader& message) {
  if (!message.has(0, kMountNoticeSize)) return false;
  state.summoned = true;
  state.health = tenths(message.u16(6));
  state.energy = tenths(message.u16(8));
  state.mount_type = message.u8(10);
  state.riding = message.u8(11) != 0;
  return true;
}
