/*
 * Packs a slot and its window position into a fixed 11-byte message, low byte first, and offers it
 * to the alternate sender before the socket. Without a socket nothing is sent.
 */
#include "client/world/commands/item_position_message.h"

#include <array>

#include "client/core/game.h"
#include "client/net/asio_socket.h"

void send_item_position(CGame& game, int slot, std::int16_t x, std::int16_t y) {
  std::array<std::uint8_t, kItemPositionSize> msg{};
  for (std::size_t i = 0; i < 4; ++i) msg[i] = static_cast<std::uint8_t>(kMsgItemPosition >> (8 * i));
  // Bytes 4 and 5 keep the zeros of the initialiser; the slot is cut to one byte.
  msg[6] = static_cast<std::uint8_t>(slot);
  const auto ux = static_cast<std::uint16_t>(x);
  const auto uy = static_cast<std::uint16_t>(y);
  msg[7] = static_cast<std::uint8_t>(ux);
  msg[8] = static_cast<std::uint8_t>(ux >> 8);
  msg[9] = static_cast<std::uint8_t>(uy);
  msg[10] = static_cast<std::uint8_t>(uy >> 8);
  if (game.m_game_socket == nullptr) return;
  // When the alternate sender takes the message, the socket is not used and on_send_result is not
  // called.
  if (game.try_send_alternate(*game.m_game_socket, msg.data(), msg.size())) return;
  game.on_send_result(game.m_game_socket->send(msg.data(), msg.size()));
}
