// The per-frame polls of the game and login sockets, the first request of a
// fresh connection and the login server's responses.
#include <cstring>
#include <string>

#include "client/assets/clock.h"
#include "client/base/logger.h"
#include "client/net/messages.h"
#include "client/net/net_log.h"
#include "client/net/net_results.h"
#include "client/net/net_session.h"

namespace qm::shared::net {

namespace {

// The message a poll just completed joins the inbound queue ahead of the drain.
void queue_current_message(ASIOSocket& socket) {
  std::uint64_t length = 0;
  const std::uint8_t* message = socket.current_message(&length);
  if (message != nullptr && length != 0) socket.push_inbound(message, length);
}

// This format and the next two must keep the same placeholders in the same order, because the
// lambda in poll_game_socket fills whichever it gets with the last id, type and size.
constexpr char kGameSocketErrorLine[] =
    "[NET] ConnectionLost: SocketError (last_recv_msg_id=0x%08X msg_type=0x%04X "
    "last_recv_size=%u)";
constexpr char kGameSocketClosedLine[] =
    "[NET] ConnectionLost: SocketClosed (last_recv_msg_id=0x%08X msg_type=0x%04X "
    "last_recv_size=%u)";
constexpr char kGameTooLargeLine[] =
    "[NET] ConnectionLost: MsgSizeTooLarge (last_recv_msg_id=0x%08X msg_type=0x%04X "
    "last_recv_size=%u)";
constexpr char kGameDrainLine[] =
    "[NET] ConnectionLost: drain_to_queue ret=%d (%s) WSAErr=%d (last_recv_msg_id=0x%08X "
    "msg_type=0x%04X last_recv_size=%u)";
constexpr char kLoginErrorLine[] = "[NET] Login socket error (WSAErr=%d)";
constexpr char kLoginClosedLine[] = "[NET] Login socket closed (WSAErr=%d)";
constexpr char kLoginTooLargeLine[] = "[NET] Login socket message too large (WSAErr=%d)";
constexpr char kLoginDrainLine[] = "[NET] Login drain_to_queue failed: %d (WSAErr=%d)";
constexpr char kLightLevelLine[] = "[night] la hora del mundo con el login: %d (1 dia, 2 noche)";
// The dash is the single byte 0x97, as the log has always carried it.
constexpr char kUnhandledResponseLine[] = "Unhandled log response %u \x97 no active screen claimed it";

// Cut to 32 bits, which elapsed times survive: the unsigned difference stays right across a wrap,
// as 1 - 0xFFFFFFFF gives 2.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(qm::shared::get_time_ms()); }

void log_line(int level, const std::string& text) {
  if (qm::logger::is_enabled(level)) qm::logger::write(0, level, text);
}

// Id and type of a message of any length; missing bytes read as zero.
void read_header(const std::uint8_t* bytes, std::size_t length, std::uint32_t* id,
                 std::uint16_t* type) {
  std::uint8_t header[kMessageHeaderSize] = {};
  if (bytes != nullptr) std::memcpy(header, bytes, std::min(length, kMessageHeaderSize));
  *id = get_u32(header);
  *type = get_u16(header + 4);
}

}  // namespace

// Picks what the player sees when the game connection ends. A pending character switch is tested
// first and leaves m_suppress_next_loss set; otherwise that flag swallows one loss without a mode
// change. The socket is destroyed in each case, so a caller must not use its raw pointer
// afterwards.
void NetSession::end_game_connection() {
  if (!state_.m_switch_target_name.empty()) {
    // The server ends the connection on purpose after an accepted character switch.
    state_.m_auto_login = !state_.m_account_name.empty();
    host_.change_game_mode(kModeLogin);
  } else if (state_.m_suppress_next_loss) {
    state_.m_suppress_next_loss = false;
  } else {
    host_.change_game_mode(kModeConnectionLost);
  }
  state_.m_game_socket.reset();
}

// Polls once, ends the connection on a fatal result, sends the game entry on a fresh one, then
// drains the stream into the queue and dispatches from it within a budget.
void NetSession::poll_game_socket() {
  if (state_.m_game_socket == nullptr) return;
  const int result = state_.m_game_socket->poll();
  const auto lose = [&](const char* line, std::int32_t code, const char* reason) {
    log_line(qm::logger::log, format_log(line, state_.m_last_recv_id,
                                         unsigned(state_.m_last_recv_type),
                                         state_.m_last_recv_size));
    // Code and reason are stored before end_game_connection, so they are already in the state when
    // the host changes mode.
    state_.m_disconnect_code = code;
    state_.m_disconnect_reason = reason;
    end_game_connection();
  };
  if (result == kNetError) {
    lose(kGameSocketErrorLine, state_.m_game_socket->last_error, kReasonSockErr);
    return;
  }
  if (result == kNetClosed) {
    lose(kGameSocketClosedLine, state_.m_game_socket->last_error, kReasonClosed);
    return;
  }
  if (result == kNetTooLarge) {
    // The refused frame's body is still in the stream; nothing after it can be
    // read as frames, so the connection ends here.
    lose(kGameTooLargeLine, kNetTooLarge, kReasonTooLarge);
    return;
  }
  if (result == kNetConnected) on_connected(kGameConnection);

  // Fetched again after on_connected, since a failed send of the game entry resets the socket.
  ASIOSocket* socket = state_.m_game_socket.get();
  if (socket == nullptr || socket->connected != 1) return;

  if (result == kNetMessage) queue_current_message(*socket);

  const int drained = socket->drain_to_queue();
  // A failed drain ends the connection before the dispatch loop, so messages still in the queue
  // are not handled.
  if (drained < 0) {
    const char* text = drain_result_text(drained);
    log_line(qm::logger::log,
             format_log(kGameDrainLine, drained, text, socket->last_error, state_.m_last_recv_id,
                        unsigned(state_.m_last_recv_type), state_.m_last_recv_size));
    // Read from the socket before end_game_connection destroys it. A drain result of -2 stores the
    // reason "G:drain:SocketClosed".
    state_.m_disconnect_code = socket->last_error;
    state_.m_disconnect_reason = std::string(kReasonDrainPrefix) + text;
    end_game_connection();
    return;
  }

  // Both poll loops fill this one session record, so a handler must not keep the bytes it is given
  // or start another poll while reading them.
  InboundMessage& record = state_.m_poll_message;
  const std::uint32_t start = now_ms();
  for (std::size_t handled = 0; handled < kPollMessageBudget; ++handled) {
    // Checked between messages, so one slow handler can overrun it. Started at 1000, the loop goes
    // on at 1003 and stops at 1004; what is left waits in the queue for a later poll.
    if (now_ms() - start > kPollTimeBudgetMs) break;
    if (!socket->pop_message(record)) break;
    state_.m_last_recv_ms = now_ms();
    if (record.length != 0) {
      state_.m_last_recv_size = static_cast<std::uint32_t>(record.length);
      // A message shorter than the header updates only the size; id and type stay those of the
      // last message with a full header.
      if (record.length >= kMessageHeaderSize) {
        state_.m_last_recv_id = get_u32(record.bytes.data());
        state_.m_last_recv_type = get_u16(record.bytes.data() + 4);
      }
      on_game_message(static_cast<std::size_t>(record.length), record.bytes.data());
    }
    // A handler that lost (or replaced) the connection ends the loop; its
    // queue went with the old socket.
    if (state_.m_game_socket.get() != socket) break;
    // Must stay below the socket check: once a handler has reset the connection, this pointer
    // dangles.
    socket->drop_message();
  }
}

// Unlike end_game_connection, it knows no character switch or suppressed loss and shows the
// connection-lost mode every time.
void NetSession::lose_login_connection(std::int32_t code, const char* reason) {
  state_.m_disconnect_code = code;
  state_.m_disconnect_reason = reason;
  host_.change_game_mode(kModeConnectionLost);
  state_.m_login_socket.reset();
}

void NetSession::poll_login_socket() {
  if (state_.m_login_socket == nullptr) return;
  const int result = state_.m_login_socket->poll();
  // Copied now because the loss paths below destroy the socket that holds it.
  const std::int32_t error = state_.m_login_socket->last_error;
  if (result == kNetError) {
    log_line(qm::logger::log, format_log(kLoginErrorLine, error));
    lose_login_connection(error, kLoginReasonSockErr);
    return;
  }
  if (result == kNetClosed) {
    log_line(qm::logger::log, format_log(kLoginClosedLine, error));
    lose_login_connection(error, kLoginReasonClosed);
    return;
  }
  if (result == kNetTooLarge) {
    log_line(qm::logger::log, format_log(kLoginTooLargeLine, error));
    // Stores the poll result -132 as the disconnect code, while the log line carries the socket's
    // own error.
    lose_login_connection(kNetTooLarge, kLoginReasonTooLarge);
    return;
  }
  if (result == kNetConnected) on_connected(kLoginConnection);

  ASIOSocket* socket = state_.m_login_socket.get();
  if (socket == nullptr || socket->connected != 1) return;

  if (result == kNetMessage) queue_current_message(*socket);

  const int drained = socket->drain_to_queue();
  if (drained < 0) {
    log_line(qm::logger::log, format_log(kLoginDrainLine, drained, socket->last_error));
    lose_login_connection(socket->last_error, kLoginReasonDrain);
    return;
  }

  InboundMessage& record = state_.m_poll_message;
  const std::uint32_t start = now_ms();
  // Static tables, the server configuration and the login list do not close the socket here, so
  // several of them can be handled before the response ends the loop.
  for (std::size_t handled = 0; handled < kPollMessageBudget; ++handled) {
    if (now_ms() - start > kPollTimeBudgetMs) break;
    if (!socket->pop_message(record)) break;
    state_.m_last_recv_ms = now_ms();
    if (record.length != 0) {
      on_login_message(record.bytes.data(), static_cast<std::size_t>(record.length));
    }
    // One login connection serves one response: the response closes it.
    if (state_.m_login_socket.get() != socket) break;
    socket->drop_message();
  }
}

void NetSession::on_connected(int kind) {
  // Comes before the send: a failed game entry switches to connection lost, and a later change to
  // waiting would cover that.
  host_.change_game_mode(kModeWaitingResponse);
  if (kind == kGameConnection) {
    if (state_.m_game_socket == nullptr) return;
    std::uint8_t entry[kGameEntrySize];
    GameEntryFields fields;
    fields.character_name = state_.m_character_name;
    fields.account_name = state_.m_account_name;
    fields.password = state_.m_password;
    fields.observer_mode = host_.observer_mode();
    fields.entry_ticket = state_.m_entry_ticket;
    make_game_entry(entry, fields);
    // The result needs no check, as send_message has already recorded and handled a loss. Until
    // this entry goes out, the socket holds back other messages.
    send_on_game_socket(entry, sizeof entry);
    std::memset(entry, 0, sizeof entry);
  } else if (kind == kLoginConnection) {
    if (state_.m_pending_login_message.empty() || state_.m_login_socket == nullptr) return;
    state_.m_login_socket->send(state_.m_pending_login_message.data(),
                                state_.m_pending_login_message.size());
    // Emptied so that the request goes out once; a later login connection sends nothing until it
    // is filled again.
    state_.m_pending_login_message.clear();
  }
}

// Routes by id, and an id not listed counts as the login response, which closes the connection.
void NetSession::on_login_message(const std::uint8_t* bytes, std::size_t length) {
  state_.m_last_login_msg_size = static_cast<std::uint32_t>(length);
  std::uint32_t id = 0;
  std::uint16_t type = 0;
  read_header(bytes, length, &id, &type);
  switch (id) {
    case kMsgBalanceConfig:
    case kMsgColorPalette:
    case kMsgAttributeTypes:
      host_.on_login_static_table(id, bytes, length);
      return;
    case kMsgServerConfig:
      host_.apply_server_configuration(bytes, length);
      // Byte 20 exists only from a length of 21; a shorter configuration is still applied but
      // leaves the light level alone.
      if (length >= 21) {
        host_.set_light_level(bytes[20]);
        log_line(qm::logger::log, format_log(kLightLevelLine, int(bytes[20])));
      }
      return;
    case kMsgLoginList:
      host_.on_login_list_message(bytes, length);
      return;
    default:
      on_login_response(bytes, length);
      return;
  }
}

// The response code is the header's type field. The screen is asked first and the front end only
// if it declines; unclaimed responses are logged, and the socket closes either way. A caller that
// omits the length must pass at least a full header.
void NetSession::on_login_response(const std::uint8_t* bytes, std::size_t length) {
  std::uint32_t id = 0;
  std::uint16_t code = 0;
  read_header(bytes, length, &id, &code);
  if (!host_.screen_on_login_response(code, bytes) && !host_.on_front_end_response(code, bytes)) {
    log_line(qm::logger::warn, format_log(kUnhandledResponseLine, unsigned(code)));
  }
  state_.m_login_socket.reset();
}

}  // namespace qm::shared::net
