/*
 * Reads the command number out of a message and calls the route registered under it; nullopt tells
 * the caller that no route took the message.
 */
#include "tools/dev_world/common_command_router.h"

#include "client/net/messages.h"

namespace qm::dev_world {

std::optional<std::uint16_t> common_command_number(const Bytes& message) {
  namespace net = qm::shared::net;
  // Six bytes cover the type at 0 and the number at 4.
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return std::nullopt;
  return net::get_u16(message.data() + 4);
}

// A second route for the same number replaces the first.
void CommonCommandRouter::add(std::uint16_t command, Route route) { routes_[command] = std::move(route); }

std::optional<Reply> CommonCommandRouter::route(GameConnection& connection, const Bytes& message) const {
  const std::optional<std::uint16_t> command = common_command_number(message);
  if (!command) return std::nullopt;
  const auto it = routes_.find(*command);
  if (it == routes_.end()) return std::nullopt;
  return it->second(connection, message);
}

}  // namespace qm::dev_world
