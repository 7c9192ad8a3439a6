// Answers the object request from what the player's map shows.
#include "tools/dev_world/object_request.h"

#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/effect_triggers.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The move event of the crowd and the NPCs, turned into a refresh: the
// object is drawn where it stands rather than stepping there.
Bytes as_refresh(Bytes event) {
  // Bytes 4 and 5 hold the event type, low byte first, so 100 is written as 0x64 and 0x00. The
  // rest of the event stays as built. An event too short to hold a type is returned unchanged.
  if (event.size() >= 6) {
    event[4] = static_cast<std::uint8_t>(kObjectEventRefresh & 0xFF);
    event[5] = static_cast<std::uint8_t>(kObjectEventRefresh >> 8);
  }
  return event;
}

// The kind indexes the table without a check here, so callers must test its range first, as the
// search below does.
Bytes npc_refresh(const NpcPlace& npc) {
  const DemoNpcKind& kind = kDemoNpcKinds[npc.kind];
  return as_refresh(npc_move_bytes(npc.object_id, static_cast<std::int16_t>(npc.tile.x),
                                   static_cast<std::int16_t>(npc.tile.y), static_cast<std::uint16_t>(kind.npc_type),
                                   kNpcDirection, kind.view_name));
}

}  // namespace

bool is_object_request(const Bytes& message) {
  return message.size() == net::kObjectRequestSize && net::get_u32(message.data()) == kMsgObjectRequest;
}

// Looks for the id in a fixed order: the player, the NPC groups, then the crowd. The first match
// answers with one event and ends the search.
ObjectAnswer answer_object_request(const GameConnection& connection, const Bytes& message) {
  ObjectAnswer answer;
  // This check guards the read of the id at byte 4.
  if (!is_object_request(message)) {
    answer.record = "object request of " + std::to_string(message.size()) + " bytes refused";
    return answer;
  }
  const std::uint16_t id = net::get_u16(message.data() + 4);
  const std::string named = "object " + std::to_string(id);
  if (id == connection.object_id) {
    answer.messages.push_back(player_status_event_bytes(view_of(connection), {connection.tile_x, connection.tile_y}));
    answer.record = named + " described (the player)";
    return answer;
  }
  for (const std::vector<NpcPlace>& group : {npcs_on_map(connection), other_npcs_on_map(connection)}) {
    for (const NpcPlace& npc : group) {
      // An entry whose kind lies outside the table is passed over even when its id matches, since
      // npc_refresh could not look it up.
      if (npc.object_id != id || npc.kind >= kDemoNpcKinds.size()) continue;
      answer.messages.push_back(npc_refresh(npc));
      answer.record = named + " described at " + tile_text(npc.tile);
      return answer;
    }
  }
  // Crowd members are searched on the demo ground only; elsewhere their ids fall through to the
  // answer without messages.
  if (on_demo_ground(connection)) {
    for (const CrowdMember& member : connection.crowd.members()) {
      // A member without `player` set is not described, even if the id is the one asked for.
      if (member.object_id != id || !member.player) continue;
      answer.messages.push_back(as_refresh(crowd_move_bytes(member)));
      answer.record = named + " described at " + tile_text(member.tile);
      return answer;
    }
  }
  answer.record = named + " not on the map";
  return answer;
}

}  // namespace qm::dev_world
