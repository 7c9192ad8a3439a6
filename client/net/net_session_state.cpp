// Out-of-line so that the game object's header needs no socket internals.
#include "client/net/net_session_state.h"

NetSessionState::NetSessionState() = default;

NetSessionState::~NetSessionState() {
  // Sockets before the context they are registered with.
  m_game_socket.reset();
  m_login_socket.reset();
  m_io_context.reset();
}
