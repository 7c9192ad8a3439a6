// The game server's side of the map editor: a saved spot's monster shown to
// the player on the demo map, a step onto an edited teleport, and a closed
// map's card for those it keeps out or sends to the city.
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/game_service.h"

#include <algorithm>
#include <optional>

namespace qm::dev_world {

namespace {

std::string tile_words(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

}  // namespace

Reply GameService::answer_map_editor(GameConnection& connection, const Bytes& message) {
  MapEditorAnswer answer = map_editor_.answer(
      {connection.game_master, connection.character, connection.map_key, connection.home}, message);
  for (const std::string& line : answer.spot_records) record_.write(kGmStage, line);
  if (!answer.record.empty()) record_.write(kGmStage, answer.record);
  Reply reply{std::move(answer.messages), false};
  connection.spot_monsters = map_editor_.spot_monsters();
  if (connection.map_key == kDemoMapKey) {
    for (Bytes& event : answer.spot_events) reply.messages.push_back(std::move(event));
  }
  if (answer.send_asker_to_city) {
    send_to_city(connection, reply);
    reply.messages.push_back(map_closed_bytes(answer.closed_map, true, answer.closed_reason));
    record_.write(kGmStage, "map closed card " + answer.closed_map + " sent to city");
  }
  return reply;
}

bool GameService::take_editor_teleport(GameConnection& connection, Reply& reply) {
  if (connection.map_key != kDemoMapKey) return false;
  const Tile at{connection.tile_x, connection.tile_y};
  const EditorTeleport* teleport = map_editor_.teleport_on(kDemoMapKey, at);
  if (teleport == nullptr || (teleport->dest_map != kDemoMapKey && teleport->dest_map != kArenaMapKey)) return false;
  // Copied: the move below may not outlive a change of the editor's copy, and
  // a taken arrival tile gives way to the nearest open one, as the tester
  // menu's teleport to a tile does.
  const EditorTeleport door = *teleport;
  const Tile wanted{door.dest_x, door.dest_y};
  std::optional<Tile> landing;
  for (int ring = 0; ring <= kTeleportSearchRings && !landing; ++ring) {
    for (int dy = -ring; dy <= ring && !landing; ++dy) {
      for (int dx = -ring; dx <= ring && !landing; ++dx) {
        const Tile t{wanted.x + dx, wanted.y + dy};
        if (chebyshev(t, wanted) == ring && open_demo_ground(connection, t)) landing = t;
      }
    }
  }
  const std::string record = "map teleport " + tile_words(at.x, at.y) + " -> " + door.dest_map + " " +
                             tile_words(wanted.x, wanted.y);
  if (!landing) {
    record_.write(kGmStage, record + " refused: not an open tile");
    return true;
  }
  record_.write(kGmStage, record);
  if (door.facing >= 1 && door.facing <= kMostFacing) connection.direction = door.facing;
  take_tester_teleport(connection, {door.dest_map, true, *landing}, reply);
  note_closed_map(connection, reply);
  return true;
}

void GameService::note_closed_map(GameConnection& connection, Reply& reply) {
  const EditorAccess* access = map_editor_.closed_to(connection.map_key, connection.character, connection.game_master);
  if (access == nullptr) return;
  const std::string key = map_editor_.find(connection.map_key)->key;
  reply.messages.push_back(map_closed_bytes(key, false, access->reason));
  record_.write(kGmStage, "map closed card " + key);
}

}  // namespace qm::dev_world
