// The game object's socket to a scripted loopback server, driven from the
// test: both sides are pumped in turn until a condition holds.
#pragma once

#include "client/core/game.h"
#include "client/net/asio_socket.h"
#include "tests/support/net_scripted_server.h"

namespace qm::test {

inline void pump_game_once(CGame& game, NetScriptedServer& server) {
  game.poll_game_socket();
  server.pump(1);
}

template <typename Done>
bool pump_game_until(CGame& game, NetScriptedServer& server, Done done) {
  for (int i = 0; i < 4000; ++i) {
    if (done()) return true;
    pump_game_once(game, server);
  }
  return done();
}

// Connects the game socket to the server and waits for the secured handshake;
// what the game sent on entry is then forgotten. False when it never secured.
inline bool connect_game_to(CGame& game, NetScriptedServer& server) {
  game.m_game_server_address = "127.0.0.1";
  game.m_game_server_port = server.port();
  game.connect_game_socket();
  const bool ok = pump_game_until(game, server, [&] {
    return game.m_game_socket != nullptr && game.m_game_socket->secured == 1 && server.secured();
  });
  for (int i = 0; i < 5; ++i) pump_game_once(game, server);
  server.clear_received();
  return ok;
}

}  // namespace qm::test
