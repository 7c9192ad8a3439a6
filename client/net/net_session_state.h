// What the network session keeps in the game object: both server connections,
// why the last one was lost, the last message seen and the login data.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/net/asio_socket.h"

// The player's command that waits for a server answer before it is replayed.
struct QueuedCommand {
  std::uint8_t pending = 0;
  std::uint32_t time_ms = 0;
  std::int32_t values[4] = {};
  std::string text;
};

struct NetSessionState {
  NetSessionState();
  ~NetSessionState();
  NetSessionState(const NetSessionState&) = delete;
  NetSessionState& operator=(const NetSessionState&) = delete;

  // Shared by both sockets; polled by them, never run. Made with the state.
  std::unique_ptr<qm::shared::net::NetIoContext> m_io_context;
  std::unique_ptr<qm::shared::net::ASIOSocket> m_game_socket;
  std::unique_ptr<qm::shared::net::ASIOSocket> m_login_socket;
  std::string m_game_server_address;
  std::int32_t m_game_server_port = 0;

  std::vector<std::uint8_t> m_pending_login_message;
  std::int32_t m_disconnect_code = 0;
  std::string m_disconnect_reason;
  std::uint32_t m_last_recv_id = 0;
  std::uint16_t m_last_recv_type = 0;
  std::uint32_t m_last_recv_size = 0;
  std::uint32_t m_last_recv_ms = 0;
  std::uint32_t m_last_login_msg_size = 0;
  std::int32_t m_ping_ms = -1;
  std::string m_switch_target_name;
  bool m_auto_login = false;
  bool m_suppress_next_loss = false;

  std::string m_account_name;
  std::string m_password;
  std::string m_character_name;
  std::string m_entry_ticket;
  std::string m_town_name;
  QueuedCommand m_queued_command;

  // The polls pop every message into this one record, reusing its storage.
  qm::shared::net::InboundMessage m_poll_message;
};
