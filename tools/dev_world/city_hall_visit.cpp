/*
 * Builds the guest's view entry and the trade request, and reads the values of the player's trade
 * commands. The functions share no state: each works from its arguments and constants alone.
 */
#include "tools/dev_world/city_hall_visit.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/world_messages.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {
constexpr std::uint8_t kHasObject = 0x01;
constexpr std::uint8_t kFacingWest = 7;
}  // namespace

Bytes hall_guest_entry(Tile player, const std::string& name, std::uint16_t player_type) {
  // The entry places the guest relative to the view block's origin, so `player` must be a tile of
  // the hall's own map.
  const Tile origin = view_block_origin(player);
  qm::test::ViewPlayerRecord record;
  record.object_id = kHallGuestObjectId;
  record.player_type = player_type;
  record.direction = kFacingWest;
  record.name = name;
  return qm::test::view_entry(static_cast<std::int16_t>(kHallGuestTile.x - origin.x),
                              static_cast<std::int16_t>(kHallGuestTile.y - origin.y), kHasObject,
                              {qm::test::view_player(record)});
}

Bytes trade_ask_bytes(std::int32_t asker, std::string_view name) {
  qm::test::MessageBuilder m(qm::shared::net::kMsgNotify, kNotifyTradeAsk);
  m.u32(6, static_cast<std::uint32_t>(asker));
  Bytes out = m.length(kTradeAskSize).bytes();
  // Runs after the length is set to 22 bytes: the name starts at 10, so the last index written is
  // 21. A longer name is cut, and one of 12 bytes has no terminator.
  for (std::size_t i = 0; i < name.size() && i < kTradeAskNameBytes; ++i) {
    out[10 + i] = static_cast<std::uint8_t>(name[i]);
  }
  return out;
}

bool read_trade_ask_command(const Bytes& message, TradeAskCommand& out) {
  // The exact length keeps both reads inside the message; on false `out` is left as it was.
  if (message.size() != qm::shared::net::kCommonCommandSize) return false;
  out.target = static_cast<std::int32_t>(qm::shared::net::get_u32(message.data() + 11));
  out.value = static_cast<std::int32_t>(qm::shared::net::get_u32(message.data() + 15));
  return true;
}

}  // namespace qm::dev_world
