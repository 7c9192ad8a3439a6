// Stub: replaced by the server loop's helper.
#include "tools/dev_world/server_loop.h"

#include <stdexcept>

namespace qm::dev_world {

struct ServerLoop::State {};

ServerLoop::ServerLoop(const ServerOptions&) { throw std::runtime_error("dev_world_server: not built yet"); }
ServerLoop::~ServerLoop() = default;
int ServerLoop::login_port() const { return 0; }
int ServerLoop::game_port() const { return 0; }
void ServerLoop::poll_once(int) {}
void ServerLoop::run(const std::function<bool()>&) {}

}  // namespace qm::dev_world
