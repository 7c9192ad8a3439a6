// Out-of-line so that the game object's header needs no socket internals.
#include "client/net/net_session_state.h"

// The game object's one io_context comes with it, as every socket it makes needs it.
NetSessionState::NetSessionState() : m_io_context(std::make_unique<qm::shared::net::NetIoContext>()) {}

NetSessionState::~NetSessionState() {
  // Sockets before the context they are registered with.
  m_game_socket.reset();
  m_login_socket.reset();
  m_io_context.reset();
}
