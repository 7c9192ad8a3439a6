// The game object's side of the server connections: the send path, the
// per-frame polls, login responses and game-message dispatch. Works on the
// session state and reaches the rest of the client through the host.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "client/net/net_session_host.h"
#include "client/net/messages.h"
#include "client/net/net_session_state.h"

namespace qm::shared::net {

inline constexpr int kGameConnection = 1;
inline constexpr int kLoginConnection = 2;
inline constexpr int kSocketQueueLimit = 300;
inline constexpr std::size_t kPollMessageBudget = 120;
inline constexpr std::uint32_t kPollTimeBudgetMs = 3;

inline constexpr std::uint8_t kModeConnectionLost = 5;
inline constexpr std::uint8_t kModeLogin = 8;
inline constexpr std::uint8_t kModeWaitingResponse = 12;

// Reasons stored for the connection-lost overlay.
inline constexpr char kReasonSendFail[] = "G:sendFail";
inline constexpr char kReasonSockErr[] = "G:SockErr";
inline constexpr char kReasonClosed[] = "G:Closed";
inline constexpr char kReasonDrainPrefix[] = "G:drain:";
inline constexpr char kReasonTooLarge[] = "G:MsgSizeTooLarge";
inline constexpr char kReasonReqObjFail[] = "G:reqObjFail";
inline constexpr char kLoginReasonSockErr[] = "SockErr";
inline constexpr char kLoginReasonClosed[] = "Closed";
inline constexpr char kLoginReasonDrain[] = "drain";
inline constexpr char kLoginReasonTooLarge[] = "MsgSizeTooLarge";

// Whether the UDP side channel may carry this message (id and type).
bool is_side_channel_eligible(std::uint32_t id, std::uint16_t type);

class NetSession {
 public:
  NetSession(NetSessionState& state, INetSessionHost& host) : state_(state), host_(host) {}

  // Makes a new game socket on the shared context and connects it.
  void connect_game_socket();

  bool send_message(const std::uint8_t* bytes, std::size_t length);
  bool try_send_alternate(ASIOSocket& socket, const std::uint8_t* bytes, std::size_t length);
  bool on_send_result(int result);
  void request_object(std::uint16_t object_id);
  void send_position_command(std::string_view map_name, std::int32_t value);

  void poll_game_socket();
  void poll_login_socket();
  void on_connected(int kind);
  void on_login_message(const std::uint8_t* bytes, std::size_t length);
  // `length` keeps the header read inside the message; the login socket closes after.
  void on_login_response(const std::uint8_t* bytes, std::size_t length = kMessageHeaderSize);

  void on_game_message(std::size_t length, const std::uint8_t* bytes);
  void on_citizenship_answer(const std::uint8_t* bytes);
  void clear_queued_command();

 private:
  // Sends with the usual order: side channel first, then TCP and its result.
  bool send_on_game_socket(const std::uint8_t* bytes, std::size_t length);
  void end_game_connection();
  void lose_login_connection(std::int32_t code, const char* reason);

  NetSessionState& state_;
  INetSessionHost& host_;
};

}  // namespace qm::shared::net
