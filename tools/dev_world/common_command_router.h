// Routes the client's common command (0x0FA314DC) by its command number to
// the service that serves it; a number nobody serves is left to the server's
// "unhandled" record.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct GameConnection;

// The command number of a common command of any form; none for any other
// message.
std::optional<std::uint16_t> common_command_number(const Bytes& message);

class CommonCommandRouter {
 public:
  using Route = std::function<Reply(GameConnection&, const Bytes&)>;

  void add(std::uint16_t command, Route route);
  // The served command's reply; none for another message or an unserved
  // command number.
  std::optional<Reply> route(GameConnection& connection, const Bytes& message) const;

 private:
  std::unordered_map<std::uint16_t, Route> routes_;
};

}  // namespace qm::dev_world
