// The development server's one thread: two listeners on 127.0.0.1 (login and
// game) and the UDP side channel, each connection a server-role session, each
// message handed to the login or game service. The kill-replay service's HTTP
// side serves on a thread of its own; what it did reaches the record here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "tools/dev_world/stage_record.h"

namespace qm::dev_world {

struct ServerOptions {
  std::filesystem::path world_folder;
  // Only a loopback address is accepted.
  std::string host = "127.0.0.1";
  int login_port = 2500;
  int game_port = 9907;
  // The UDP side channel's port; -1 runs no side channel.
  int udp_port = -1;
  // The kill-replay service's HTTP port; 0 picks a free one.
  int kill_replay_port = 0;
  std::uint8_t light_level = 1;
  // Extra characters around each player that enters (0..kMaxCrowd).
  int crowd = 0;
  // The account whose character enters as game master; empty keeps the
  // book's own (kDemoGameMaster), kNoGameMaster makes nobody one.
  std::string game_master;
  // Lucia, who answers the player's chat lines in Spanish.
  bool spanish_neighbour = false;
  // Cora, who stands on her mount near the start.
  bool mounted_rider = false;
  // Where the record goes (null: kept in memory only).
  std::ostream* record = nullptr;

  // Connections open at once; more are closed as they come.
  std::size_t max_connections = 32;
  // Replies waiting for a peer that does not read; beyond this it is dropped.
  std::size_t max_outgoing_bytes = 1024 * 1024;
  // A connection that sends nothing this long is closed: a login connection
  // after its reply (the client closes it itself, normally at once), a game
  // connection before its entry, and any connection told to close.
  std::uint64_t idle_timeout_ms = 30000;
};

class ServerLoop {
 public:
  // Throws std::runtime_error with a clear message for a non-loopback host,
  // a taken port, or a world folder that cannot be read. Port 0 picks a free one.
  explicit ServerLoop(const ServerOptions& options);
  ~ServerLoop();
  ServerLoop(const ServerLoop&) = delete;
  ServerLoop& operator=(const ServerLoop&) = delete;

  int login_port() const;
  int game_port() const;
  // 0 without a side channel.
  int udp_port() const;
  int kill_replay_port() const;
  // Serves for up to `wait_ms` (accept, read, answer, send).
  void poll_once(int wait_ms);
  // Serves until `stop` returns true (checked at least every 100 ms).
  void run(const std::function<bool()>& stop);

  const StageRecord& record() const;
  // Connections open now, and the reply bytes they hold unsent.
  std::size_t connection_count() const;
  std::size_t buffered_bytes() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qm::dev_world
