// "/dev cityhall": the player stands in the city hall with Bram two tiles
// away, so the player menu can be tried on him. Asking him to trade (2767)
// brings his own request back (3216); accepting it (2768) opens the demo
// trade with him.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

inline constexpr std::string_view kCityHallLine = "/dev cityhall";
inline constexpr std::uint16_t kCmdAskTrade = 2767;
inline constexpr std::uint16_t kCmdAnswerTradeAsk = 2768;
inline constexpr std::uint16_t kNotifyTradeAsk = 3216;
inline constexpr std::size_t kTradeAskSize = 22;
inline constexpr std::size_t kTradeAskNameBytes = 12;
// Clear of the other ids the dev world hands out (900 the neighbour, 901 the rider).
inline constexpr std::uint16_t kHallGuestObjectId = 902;
inline constexpr Tile kHallGuestTile{kCityHallArrival.x, kCityHallArrival.y + 2};

// The guest as one entry of the map-enter view block of a player on `player`.
Bytes hall_guest_entry(Tile player, const std::string& name, std::uint16_t player_type);

// The trade request naming the asker: id at 6, the name's first 12 bytes at 10.
Bytes trade_ask_bytes(std::int32_t asker, std::string_view name);

struct TradeAskCommand {
  std::int32_t target = 0;  // at 11
  std::int32_t value = 0;   // at 15
};
// The two values of a 27-byte common command; none for another length.
bool read_trade_ask_command(const Bytes& message, TradeAskCommand& out);

}  // namespace qm::dev_world
