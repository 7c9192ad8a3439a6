/*
 * Packs the tile and value into a zeroed buffer through the shared long-command writer; the
 * remaining arguments are zero or empty.
 */
#include "client/core/idle_notice.h"

#include "client/net/messages.h"

std::array<std::uint8_t, kIdleNoticeSize> make_idle_notice(std::int16_t tile_x, std::int16_t tile_y,
                                                           std::int32_t value) {
  std::array<std::uint8_t, kIdleNoticeSize> bytes{};
  make_long_common_command(bytes.data(), kIdleCommand, tile_x, tile_y, 0, value, 0, 0, {}, 0);
  return bytes;
}
