// The client's framed, sealed TCP connection to the login or the game server.
// Nothing runs in the background: the owner polls it once per frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "client/net/session_crypto.h"

namespace asio {
class io_context;
}

namespace qm::shared::net {

// A received message as the socket keeps it: the message followed by 1024
// zero bytes, so handlers reading fixed fields past a short message read zeros.
struct InboundMessage {
  static constexpr std::size_t kZeroTail = 1024;
  std::vector<std::uint8_t> bytes;
  std::uint64_t length = 0;
};

// The io_context every socket of the game object shares, with a work guard so
// it never runs out of work; it is polled, never run, and starts no thread.
class NetIoContext {
 public:
  NetIoContext();
  ~NetIoContext();
  NetIoContext(const NetIoContext&) = delete;
  NetIoContext& operator=(const NetIoContext&) = delete;

  asio::io_context& context();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class ASIOSocket {
 public:
  enum class SocketState : std::uint8_t { none, open, closed };
  enum class ReadStage : std::uint8_t { length, body };
  enum class HandshakeStage : std::uint8_t { none, greeting_sent };

  static constexpr std::uint64_t kLargestMessageSize = 65517;
  static constexpr int kSystemBufferSize = 120000;
  static constexpr std::size_t kDrainBatch = 300;
  static constexpr std::size_t kInboundLimit = 2000;
  // A refused or failed connect is tried again after this delay, doubled per
  // failure up to the cap, so a server that is down is not hammered each frame.
  static constexpr std::uint32_t kFirstRetryDelayMs = 250;
  static constexpr std::uint32_t kRetryDelayCapMs = 4000;

  ASIOSocket(asio::io_context& io, int queue_limit);
  virtual ~ASIOSocket();
  ASIOSocket(const ASIOSocket&) = delete;
  ASIOSocket& operator=(const ASIOSocket&) = delete;

  // Literal IPv4 or IPv6 addresses only; no name look-up.
  bool connect(const char* address, int port);
  bool set_max_message_size(std::uint64_t n);
  int poll();
  int drain_to_queue();
  const std::uint8_t* current_message(std::uint64_t* length) const;
  void push_inbound(const std::uint8_t* bytes, std::uint64_t length);
  bool pop_message(InboundMessage& out) const;
  bool drop_message();
  int send(const std::uint8_t* message, std::uint64_t length);
  // Until a message with this id has gone out, every other one is refused
  // with kNetHeldBack: a server reads the first message of a connection as
  // its opening and closes on anything else. 0 lifts the rule.
  void require_first_message(std::uint32_t id);
  // Whether send would take the message now rather than hold it back; a
  // message held back is logged (the first few of each connection).
  bool admits(const std::uint8_t* message, std::uint64_t length);
  std::uint32_t awaited_first_message() const { return first_message_id_; }
  std::size_t held_back_count() const { return held_back_; }

  std::size_t inbound_count() const { return inbound_queue_.size(); }
  std::size_t backlog_count() const { return send_backlog_.size(); }
  std::size_t pre_handshake_count() const { return pre_handshake_queue_.size(); }
  std::uint64_t max_message_size() const { return max_message_size_; }
  // Why the socket last cut its connection; empty while it never did.
  const std::string& cut_reason() const { return cut_reason_; }
  // The delay before the next attempt after a failed connect; 0 while none waits.
  std::uint32_t retry_delay_ms() const { return retry_pending_ ? retry_delay_ms_ : 0; }

  // Read directly by the owner and the UDP side channel.
  std::int32_t last_error = 0;
  std::uint8_t connected = 0;
  std::uint8_t writable = 0;
  SocketState state = SocketState::none;
  std::uint8_t secured = 0;
  std::unique_ptr<SessionCrypto> crypto;

 private:
  struct Impl;
  struct BacklogEntry {
    std::vector<std::uint8_t> bytes;
    std::uint64_t sent = 0;
  };

  void on_connected();
  int on_readable();
  int check_frame_length(std::uint64_t frame_length);
  int on_frame(std::uint8_t* frame, std::uint64_t frame_length);
  int cut_connection(const char* reason);
  std::string peer_address_text() const;
  void reset_session();
  void reset_reader();
  int write_now(const std::uint8_t* bytes, std::uint64_t count);
  bool queue_send(const std::uint8_t* bytes, std::uint64_t count);
  void flush_pre_handshake_queue();
  int flush_backlog();

  std::unique_ptr<Impl> impl_;
  std::vector<std::uint8_t> receive_buffer_;
  std::vector<std::uint8_t> send_buffer_;
  std::uint64_t max_message_size_ = 0;
  ReadStage read_stage_ = ReadStage::length;
  std::uint64_t remaining_ = 2;
  std::uint64_t filled_ = 0;
  std::uint64_t message_length_ = 0;
  // Set once a frame was refused for its size: its body is never read as frames.
  bool frame_refused_ = false;
  HandshakeStage handshake_stage_ = HandshakeStage::none;
  std::uint8_t local_nonce_[kNonceSize] = {};
  std::deque<std::vector<std::uint8_t>> pre_handshake_queue_;
  std::string address_text_;
  std::string cut_reason_;
  std::int32_t port_ = 0;
  std::deque<BacklogEntry> send_backlog_;
  std::int32_t queue_limit_ = 0;
  std::deque<InboundMessage> inbound_queue_;
  bool retry_pending_ = false;
  std::uint32_t first_message_id_ = 0;
  std::size_t held_back_ = 0;
  std::uint32_t retry_at_ms_ = 0;
  std::uint32_t retry_delay_ms_ = 0;
};

}  // namespace qm::shared::net
