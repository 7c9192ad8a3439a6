// What a server service hands back for one client message.
#pragma once

#include <cstdint>
#include <vector>

namespace qm::dev_world {

using Bytes = std::vector<std::uint8_t>;

// Client messages longer than this are refused unread.
inline constexpr std::size_t kMaxClientMessage = 4096;

struct Reply {
  // Plain messages (id, type, payload); the session seals each in its own frame.
  std::vector<Bytes> messages;
  // Close the connection once the messages are sent.
  bool close = false;
};

}  // namespace qm::dev_world
