#include "client/core/idle_notice.h"

#include "client/net/messages.h"

std::array<std::uint8_t, kIdleNoticeSize> make_idle_notice(std::int16_t tile_x, std::int16_t tile_y,
                                                           std::int32_t value) {
  using namespace qm::shared::net;
  std::array<std::uint8_t, kIdleNoticeSize> bytes{};
  put_u32(bytes.data(), kMsgCommonCommand);
  put_u16(bytes.data() + 4, kIdleCommand);
  put_u16(bytes.data() + 6, static_cast<std::uint16_t>(tile_x));
  put_u16(bytes.data() + 8, static_cast<std::uint16_t>(tile_y));
  put_u32(bytes.data() + 11, static_cast<std::uint32_t>(value));
  return bytes;
}
