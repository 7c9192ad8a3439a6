// Result codes of the server connections and the Winsock-style error numbers
// the client reports for socket failures (logs, the connection-lost overlay).
#pragma once

#include <cstdint>

namespace qm::shared::net {

inline constexpr int kNetNothing = 0;
inline constexpr int kNetNotOpen = -121;
inline constexpr int kNetConnected = -122;
inline constexpr int kNetConnectFailed = -123;
inline constexpr int kNetNeedMore = -124;
inline constexpr int kNetMessage = -125;
inline constexpr int kNetClosed = -127;
inline constexpr int kNetWouldBlock = -128;
inline constexpr int kNetError = -129;
inline constexpr int kNetNeverConnected = -131;
inline constexpr int kNetTooLarge = -132;
inline constexpr int kNetQueueFull = -134;
inline constexpr int kNetBacklogPending = -135;
// Refused because the connection's opening message has not gone out yet.
inline constexpr int kNetHeldBack = -136;

// What drain_to_queue returns after an error, a close and an oversize frame.
inline constexpr int kDrainSocketError = -1;
inline constexpr int kDrainSocketClosed = -2;
inline constexpr int kDrainTooLarge = -3;

// last_error after the socket itself ended a connection.
inline constexpr std::int32_t kCutConnectionCode = 0xC0DE;

// For a sender: the results that mean the connection is lost.
inline bool is_loss_result(int result) {
  return result == kNetError || result == kNetClosed || result == kNetQueueFull;
}

// "SocketError", "SocketClosed", "MsgSizeTooLarge" or "Unknown".
const char* drain_result_text(int drain_result);

// The Winsock number of a system error value (ECONNREFUSED gives 10061 and so
// on), so logs and the overlay show the codes players and support know; an
// errno without a counterpart is returned unchanged.
std::int32_t winsock_error_code(int system_error);

}  // namespace qm::shared::net
