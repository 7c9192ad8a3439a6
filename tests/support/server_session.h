// One connection in the server role, without a socket: bytes from the client
// go in, opened messages and sealed bytes to send come out. The scripted test
// server and the development world server both speak through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "client/net/session_crypto.h"

namespace qm::test {

using Bytes = std::vector<std::uint8_t>;

class ServerSession {
 public:
  ServerSession();
  ~ServerSession();
  ServerSession(const ServerSession&) = delete;
  ServerSession& operator=(const ServerSession&) = delete;

  // Why the bytes stopped being read.
  enum class Fault { none, bad_greeting, short_frame, oversize_frame, bad_tag, unsecured_data };

  // When off, the session never answers the client's greeting by itself.
  void set_auto_greet(bool greet) { auto_greet_ = greet; }
  // A frame announcing a longer message is refused as soon as its length
  // arrives, so a peer cannot make us hold a large frame. The 16-bit length
  // field bounds it anyway.
  void set_max_message_size(std::size_t bytes) { max_message_ = bytes; }
  // Bytes as they arrived. A greeting or frame that does not open sets
  // protocol_error() and drops everything after it.
  void feed(const std::uint8_t* data, std::size_t size);
  // Messages opened since the last call, in order.
  std::vector<Bytes> take_messages();
  // Bytes queued for the client since the last call.
  Bytes take_outgoing();

  // Queues our greeting (fresh nonce) and derives the keys once the client's is known.
  void send_greeting();
  // A sealed frame for `message` with the next server counter, not yet queued.
  Bytes seal_frame(const Bytes& message);
  void send_message(const Bytes& message);
  void send_raw(const Bytes& bytes);

  bool greeted() const { return greeted_; }
  bool secured() const { return secured_; }
  bool protocol_error() const { return fault_ != Fault::none; }
  Fault fault() const { return fault_; }
  // The length the refused frame announced (oversize_frame only).
  std::size_t refused_length() const { return refused_length_; }
  // Bytes received but not yet a whole greeting or frame.
  std::size_t pending_bytes() const { return inbox_.size(); }
  // The session keys once secured (the side channel binds with them); else null.
  qm::shared::net::SessionCrypto* crypto() const { return secured_ ? crypto_.get() : nullptr; }
  std::uint64_t client_counter() const;
  std::uint64_t server_counter() const;

 private:
  void parse();
  void secure_if_ready();
  void fail(Fault fault);

  bool auto_greet_ = true;
  bool greeted_ = false;
  bool have_client_nonce_ = false;
  bool secured_ = false;
  Fault fault_ = Fault::none;
  std::size_t max_message_ = 0xFFFF;
  std::size_t refused_length_ = 0;
  std::uint8_t client_nonce_[qm::shared::net::kNonceSize] = {};
  std::uint8_t server_nonce_[qm::shared::net::kNonceSize] = {};
  std::unique_ptr<qm::shared::net::SessionCrypto> crypto_;
  Bytes inbox_;
  Bytes outbox_;
  std::vector<Bytes> messages_;
};

}  // namespace qm::test
