// A scripted login/game server on 127.0.0.1 for the session tests: it speaks
// our framing and session crypto in the server role and is pumped from the
// test's own thread, so no test waits on a background thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "tests/support/server_session.h"

namespace qm::test {

class NetScriptedServer {
 public:
  // `receive_buffer` > 0 gives accepted connections a small system receive
  // buffer, so a client's writes back up quickly.
  explicit NetScriptedServer(int receive_buffer = 0);
  ~NetScriptedServer();
  NetScriptedServer(const NetScriptedServer&) = delete;
  NetScriptedServer& operator=(const NetScriptedServer&) = delete;

  int port() const { return port_; }
  bool has_peer() const { return peer_fd_ >= 0; }
  bool secured() const { return session_ && session_->secured(); }
  bool peer_closed() const { return peer_closed_; }
  // The client sent something that does not open (bad greeting, bad tag).
  bool protocol_error() const { return session_ && session_->protocol_error(); }
  const std::vector<Bytes>& received() const { return received_; }
  void clear_received() { received_.clear(); }
  std::uint64_t client_counter() const { return session_ ? session_->client_counter() : 0; }
  std::uint64_t server_counter() const { return session_ ? session_->server_counter() : 0; }

  // Accepts a waiting client (a new one once the last was closed), reads what arrived (unless reading is paused),
  // answers a greeting and opens frames. Waits up to `wait_ms` for activity.
  void pump(int wait_ms = 1);
  void set_reading(bool reading) { reading_ = reading; }
  // When off, the server never answers the client's greeting by itself.
  void set_auto_greet(bool greet) {
    auto_greet_ = greet;
    session_->set_auto_greet(greet);
  }

  // Sends our greeting (fresh nonce) and derives the keys once the client's is known.
  void send_greeting();
  void send_raw(const Bytes& bytes);
  // A sealed frame for `message` with the next server counter, not yet sent.
  Bytes seal_frame(const Bytes& message) { return session_->seal_frame(message); }
  void send_message(const Bytes& message) { send_raw(seal_frame(message)); }
  void close_peer();
  // Ends the connection with a reset instead of an orderly close.
  void reset_peer();

 private:
  void accept_peer();
  void read_peer();
  void flush();

  int listen_fd_ = -1;
  int peer_fd_ = -1;
  int port_ = 0;
  int receive_buffer_ = 0;
  bool reading_ = true;
  bool auto_greet_ = true;
  bool peer_closed_ = false;
  std::unique_ptr<ServerSession> session_ = std::make_unique<ServerSession>();
  std::vector<Bytes> received_;
};

// A port on 127.0.0.1 with nobody listening: connecting there is refused.
int unused_local_port();

}  // namespace qm::test
