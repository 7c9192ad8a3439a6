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

  // When off, the session never answers the client's greeting by itself.
  void set_auto_greet(bool greet) { auto_greet_ = greet; }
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
  bool protocol_error() const { return protocol_error_; }
  // Bytes received but not yet a whole greeting or frame.
  std::size_t pending_bytes() const { return inbox_.size(); }
  std::uint64_t client_counter() const;
  std::uint64_t server_counter() const;

 private:
  void parse();
  void secure_if_ready();

  bool auto_greet_ = true;
  bool greeted_ = false;
  bool have_client_nonce_ = false;
  bool secured_ = false;
  bool protocol_error_ = false;
  std::uint8_t client_nonce_[qm::shared::net::kNonceSize] = {};
  std::uint8_t server_nonce_[qm::shared::net::kNonceSize] = {};
  std::unique_ptr<qm::shared::net::SessionCrypto> crypto_;
  Bytes inbox_;
  Bytes outbox_;
  std::vector<Bytes> messages_;
};

}  // namespace qm::test
