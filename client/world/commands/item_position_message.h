// Tells the server where the inventory window shows an item. It goes straight
// on the socket, without the key byte send_message adds.
#pragma once

#include <cstddef>
#include <cstdint>

class CGame;

inline constexpr std::uint32_t kMsgItemPosition = 0x180ACE0A;
inline constexpr std::size_t kItemPositionSize = 11;

void send_item_position(CGame& game, int slot, std::int16_t x, std::int16_t y);
