// The send path of the game object: one road per message (side channel or
// game socket), and a lost connection handled where a send notices it.
#include "client/net/net_session.h"

#include <cstdio>
#include <string>

#include "client/base/logger.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"
#include "client/net/net_results.h"

namespace qm::shared::net {

namespace {

constexpr std::uint32_t kSideChannelIds[] = {
    0x00000AB8, 0x00000AB9, 0x00000ABE, 0x03203203, 0x03203204, 0x03203205, 0x03203206,
    0x03203207, 0x03203208, 0x05040208, 0x0DF30751, 0x0DF40000, 0x0EA03201, 0x0FA314EB,
    0x0FC94214, 0x0FC94215, 0x0FC9421E, 0x11A01000, 0x11A01001, 0x180ACE0A, 0x1C000001,
    0x1C000003, 0x1D000001, 0x1E000001, 0x1F000001, 0x220B3000, 0x27B314D0, 0x28020F01,
    0x2900AD30};

constexpr char kSendFailLine[] =
    "[NET] ConnectionLost: send failed result=%d (last_recv_msg_id=0x%08X msg_type=0x%04X "
    "last_recv_size=%u)";
constexpr char kRequestObjectFailLine[] = "[NET] ConnectionLost: G:reqObjFail send_msg=%d";

}  // namespace

bool is_side_channel_eligible(std::uint32_t id, std::uint16_t type) {
  // Every command has a length in the table, so every one may take the side channel.
  if (id == kMsgCommonCommand) return common_command_length(type) != 0;
  if (id == kMsgMotion) return type <= 8 && type != 6;
  for (std::uint32_t eligible : kSideChannelIds) {
    if (eligible == id) return true;
  }
  return false;
}

void NetSession::connect_game_socket() {
  if (state_.m_io_context == nullptr) state_.m_io_context = std::make_unique<NetIoContext>();
  state_.m_game_socket.reset();
  state_.m_game_socket =
      std::make_unique<ASIOSocket>(state_.m_io_context->context(), kSocketQueueLimit);
  // Whatever a window or timer sends while the connection opens must not
  // reach the server before the game entry, which it reads as the opening.
  state_.m_game_socket->require_first_message(kMsgGameEntry);
  state_.m_game_socket->connect(state_.m_game_server_address.c_str(), state_.m_game_server_port);
  state_.m_game_socket->set_max_message_size(kMaxMessageSize);
}

bool NetSession::send_message(const std::uint8_t* bytes, std::size_t length) {
  if (state_.m_game_socket == nullptr) {
    // Between two servers a handler may still answer: its message is dropped.
    if (qm::logger::is_enabled(qm::logger::log)) {
      qm::logger::write(0, qm::logger::log,
                        format_log("[net] no game connection: message of %zu bytes dropped",
                                   length));
    }
    return false;
  }
  // Held back here too, or the side channel would carry it ahead of the entry.
  if (!state_.m_game_socket->admits(bytes, length)) return false;
  if (try_send_alternate(*state_.m_game_socket, bytes, length)) return true;
  const int result = state_.m_game_socket->send(bytes, length);
  if (!on_send_result(result)) return false;
  // A message refused for its size or for a socket not yet open is dropped:
  // the connection goes on, but the caller must not take it as sent.
  return result != kNetTooLarge && result != kNetNotOpen && result != kNetHeldBack;
}

bool NetSession::try_send_alternate(ASIOSocket& socket, const std::uint8_t* bytes,
                                    std::size_t length) {
  if (bytes == nullptr || length < kMessageHeaderSize) return false;
  if (!is_side_channel_eligible(get_u32(bytes), get_u16(bytes + 4))) return false;
  return host_.udp_channel_send(bytes, length, socket);
}

bool NetSession::on_send_result(int result) {
  if (!is_loss_result(result)) return true;
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log,
                      format_log(kSendFailLine, result, state_.m_last_recv_id,
                                 unsigned(state_.m_last_recv_type), state_.m_last_recv_size));
  }
  state_.m_disconnect_code = result;
  state_.m_disconnect_reason = kReasonSendFail;
  host_.change_game_mode(kModeConnectionLost);
  state_.m_game_socket.reset();
  return false;
}

bool NetSession::send_on_game_socket(const std::uint8_t* bytes, std::size_t length) {
  return send_message(bytes, length);
}

void NetSession::request_object(std::uint16_t object_id) {
  if (state_.m_game_socket == nullptr) return;
  std::uint8_t message[kObjectRequestSize];
  make_object_request(message, object_id);
  // Never offered to the side channel: the answer must follow the motion
  // stream that named the object.
  const int result = state_.m_game_socket->send(message, sizeof message);
  if (!is_loss_result(result)) return;
  if (qm::logger::is_enabled(qm::logger::log)) {
    qm::logger::write(0, qm::logger::log, format_log(kRequestObjectFailLine, result));
  }
  state_.m_disconnect_code = result;
  state_.m_disconnect_reason = kReasonReqObjFail;
  host_.change_game_mode(kModeConnectionLost);
  state_.m_game_socket.reset();
}

void NetSession::send_position_command(std::string_view map_name, std::int32_t value) {
  std::uint8_t message[kPositionCommandSize];
  make_position_command(message, host_.player_tile_x(), host_.player_tile_y(), value, map_name);
  if (state_.m_game_socket == nullptr) return;
  send_on_game_socket(message, sizeof message);
}

void NetSession::clear_queued_command() {
  state_.m_queued_command.pending = 0;
  state_.m_queued_command.time_ms = 0;
  for (std::int32_t& value : state_.m_queued_command.values) value = 0;
  state_.m_queued_command.text.clear();
}

}  // namespace qm::shared::net
