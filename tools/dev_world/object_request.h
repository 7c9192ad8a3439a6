// The client's object request (0x0DF40000, the object id in its type field):
// a motion or map message named an object the client does not know, and the
// world describes it again with a full refresh of the object at its tile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "client/net/messages.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct GameConnection;

// The object event's type that redraws an object whole.
inline constexpr std::uint16_t kObjectEventRefresh = 100;

using qm::shared::net::kMsgObjectRequest;

bool is_object_request(const Bytes& message);

struct ObjectAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// The refresh of the player, an NPC or monster of the player's map, or a
// crowd member with that id; nothing for an id the map does not show.
ObjectAnswer answer_object_request(const GameConnection& connection, const Bytes& message);

}  // namespace qm::dev_world
