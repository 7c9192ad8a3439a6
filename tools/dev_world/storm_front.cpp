/*
 * Turns typed storm lines and passing time into storm-front notices. answer_storm_line changes the
 * caller's StormFront and returns the first notice, marked approaching. step_storm_front then
 * repeats it as on, from the stored centre, until the off line resets that state.
 */
#include "tools/dev_world/storm_front.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/connection_views.h"

namespace qm::dev_world {

namespace {

constexpr std::int16_t kTenths = 10;

}  // namespace

Bytes storm_front_bytes(std::uint8_t mode, Tile centre) {
  return qm::test::MessageBuilder(qm::shared::net::kMsgNotify, kStormFrontNotice)
      .u8(6, mode)
      .i16(7, static_cast<std::int16_t>(centre.x * kTenths))
      .i16(9, static_cast<std::int16_t>(centre.y * kTenths))
      .u8(11, kStormRadius)
      .u8(12, kStormFallWidth)
      .length(kStormFrontSize)
      .bytes();
}

std::optional<StormAnswer> answer_storm_line(std::string_view line, StormFront& storm, Tile player,
                                             std::uint64_t now_ms) {
  if (line == kStormOffLine) {
    // Read before the reset, which clears the flag that decides whether an off notice is sent.
    const bool was_on = storm.on;
    storm = StormFront{};
    if (!was_on) return StormAnswer{{}, "storm off: none blows"};
    return StormAnswer{{storm_front_bytes(kStormOff, player)}, "storm off"};
  }
  if (line != kStormLine) return std::nullopt;
  storm.on = true;
  storm.centre = player;
  storm.next_refresh_ms = now_ms + kStormRefreshMs;
  return StormAnswer{{storm_front_bytes(kStormApproaching, player)}, "storm at " + tile_text(player)};
}

std::vector<Bytes> step_storm_front(StormFront& storm, std::uint64_t now_ms) {
  if (!storm.on || now_ms < storm.next_refresh_ms) return {};
  // Counted from now, not from the due time, so a late step sends one notice and no burst: due at
  // 13000 but stepped at 15000, the next is due at 18000.
  storm.next_refresh_ms = now_ms + kStormRefreshMs;
  return {storm_front_bytes(kStormOn, storm.centre)};
}

}  // namespace qm::dev_world
