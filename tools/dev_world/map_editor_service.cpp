// The map editor's requests as the development world serves them, over its
// own copies of the demo map and the arena's map.
#include "tools/dev_world/map_editor_service.h"

#include <algorithm>
#include <initializer_list>

#include "client/net/messages.h"
#include "common/message_reader.h"
#include "tools/dev_world/arena_room_service.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/text_fill.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;


// The polygon spot's corners and the map's waypoints, as steps from the
// start: the polygon to the north-east, the patrol to the north-west.
constexpr std::array<std::pair<int, int>, 5> kPolygonCorners = {{{8, -10}, {16, -8}, {18, -2}, {12, 2}, {7, -4}}};
constexpr std::array<std::pair<int, int>, 4> kWaypointSteps = {{{-14, -8}, {-8, -12}, {-3, -9}, {-6, -4}}};
constexpr std::uint8_t kPolygonMaxAlive = 8;
constexpr std::int16_t kPolygonAlive = 5;
constexpr std::uint8_t kPathMaxAlive = 3;
constexpr std::int16_t kPathAlive = 2;
// A place in kDemoBossKinds. editor_monsters lists the NPC kinds before the bosses, so
// demo_editor_map adds the number of NPC kinds to it: with 12 kinds the path's monster would be 12
// + 5 = 17.
constexpr std::size_t kPathBossIndex = 5;  // the Ogre

std::string lowered(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string tile_words(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The two casts keep a negative number's bit pattern, so -1 goes out as 0xFFFF. Nothing here
// checks the message's length: the caller must have made it long enough for at + 2 bytes.
void put_i16(Bytes& out, std::size_t at, int value) {
  net::put_u16(out.data() + at, static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
}

void put_u32(Bytes& out, std::size_t at, std::size_t value) {
  net::put_u32(out.data() + at, static_cast<std::uint32_t>(value));
}

void put_text(Bytes& out, std::size_t at, std::size_t width, std::string_view text) {
  net::write_text_field(out.data() + at, width, text);
}

// The bytes start at zero, so a field or padding byte the caller skips is sent as 0, and the
// builders below count on that for empty lists and for fields they leave out.
Bytes gm_reply(std::uint16_t sub_command, std::size_t size) {
  Bytes out(size, 0);
  net::put_u32(out.data(), kMsgGmReply);
  net::put_u16(out.data() + kGmSubCommandAt, sub_command);
  return out;
}

// The inner max keeps the upper bound at 0 or more, since std::clamp with its bounds crossed is
// undefined. On a map 100 wide, -3 becomes 0 and 104 becomes 99; at size 0 the result is 0.
int clamp_to(int value, int size) { return std::clamp(value, 0, std::max(size - 1, 0)); }

// The box holding every listed tile.
template <typename Tiles>
void bound_spot(EditorSpot& spot, const Tiles& tiles) {
  // Needs at least one tile, as front is read unchecked. Both end tiles count, hence the + 1
  // below: tiles with x from 4 to 6 give a width of 3.
  int left = tiles.front().first, right = left, top = tiles.front().second, bottom = top;
  for (const auto& [x, y] : tiles) {
    left = std::min<int>(left, x);
    right = std::max<int>(right, x);
    top = std::min<int>(top, y);
    bottom = std::max<int>(bottom, y);
  }
  spot.x = static_cast<std::int16_t>(left);
  spot.y = static_cast<std::int16_t>(top);
  spot.width = static_cast<std::int16_t>(right - left + 1);
  spot.height = static_cast<std::int16_t>(bottom - top + 1);
}

// Called once is_map_editor_request has passed the number, so the default stands for the two tile
// batches, blocked tiles and safe zone, which share one size. A new sub-command needs its own case
// here as well as one there.
std::size_t expected_size(std::uint16_t sub_command) {
  switch (sub_command) {
    case kGmMapRequest: return kMapRequestSize;
    case kGmSpotEdit: return kSpotEditSize;
    case kGmTeleportEdit: return kTeleportEditSize;
    case kGmAccessEdit: return kAccessEditSize;
    default: return kTileBatchSize;
  }
}

bool inside(const EditorMap& map, int x, int y) { return x >= 0 && y >= 0 && x < map.width && y < map.height; }

// The first free tile row of kDoorTiles walkable tiles on the rings around
// the start, clear of the NPCs; none on a map with no room.
bool find_door(const DemoMap& map, Tile start, const std::vector<NpcPlace>& npcs, Tile& found) {
  for (int ring = kDoorNearest; ring <= kDoorFarthest; ++ring) {
    for (int dy = -ring; dy <= ring; ++dy) {
      for (int dx = -ring; dx <= ring; ++dx) {
        const Tile first{start.x + dx, start.y + dy};
        // The loops walk the whole square, and this keeps its rim: at ring 2, 16 of the 25 tiles.
        // Nearer tiles were tried in earlier rings, so the door lands as near the start as it can,
        // from kDoorNearest on. The ring is measured to the door's first tile, and the others run
        // east of it.
        if (chebyshev(first, start) != ring) continue;
        bool free = true;
        for (int k = 0; k < kDoorTiles && free; ++k) {
          const Tile tile{first.x + k, first.y};
          free = map.walkable(tile.x, tile.y) && !(tile == kDemoMapGate) &&
                 std::none_of(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) { return npc.tile == tile; });
        }
        if (free) {
          found = first;
          return true;
        }
      }
    }
  }
  return false;
}

GmAnswer edit_result(std::uint8_t status, std::uint16_t answers, std::string_view text, std::string record) {
  if (status != kEditDone) record += " refused: " + std::string(text);
  return {{edit_result_bytes(status, answers, text)}, std::move(record)};
}

}  // namespace

// An id here is the entry's place in the list. Spots store that number, and answer_spot_edit
// accepts one below the list's length, so the order must stay NPC kinds first, then bosses:
// demo_editor_map uses an NPC's kind as its id directly.
std::vector<EditorMonster> editor_monsters() {
  std::vector<EditorMonster> out;
  for (const DemoNpcKind& kind : kDemoNpcKinds) {
    out.push_back({static_cast<std::int16_t>(out.size()), static_cast<std::int16_t>(kind.owner_type), kind.table_name});
  }
  // A boss's type is also the owner type its sheets are drawn for.
  for (const DemoBossKind& boss : kDemoBossKinds) {
    out.push_back({static_cast<std::int16_t>(out.size()), boss.npc_type, boss.table_name});
  }
  return out;
}

// Builds the spots in a fixed order: one for each NPC, then the polygon, then the path, each
// taking the list's length as its id before it is added. The start must be the one make_maps
// passes to place_npcs, so the tiles kept there match these spots.
EditorMap demo_editor_map(const DemoMap& map, Tile start) {
  EditorMap out;
  out.key = kDemoMapKey;
  out.width = map.width();
  out.height = map.height();

  const std::vector<NpcPlace> npcs = place_npcs(map, start);
  for (const NpcPlace& npc : npcs) {
    EditorSpot spot;
    spot.id = static_cast<std::uint8_t>(out.spots.size());
    spot.monster = static_cast<std::int16_t>(npc.kind);
    spot.alive = 1;
    // Two opposite corners are enough for bound_spot. In the open they give a 3 by 3 box; for an
    // NPC at 0,7 the left side is clamped, the corners are 0,6 and 1,8, and the box is 2 wide and
    // 3 high.
    const std::array<std::pair<int, int>, 2> box = {{{clamp_to(npc.tile.x - 1, out.width), clamp_to(npc.tile.y - 1, out.height)},
                                                     {clamp_to(npc.tile.x + 1, out.width), clamp_to(npc.tile.y + 1, out.height)}}};
    bound_spot(spot, box);
    out.spots.push_back(spot);
  }

  EditorSpot polygon;
  polygon.id = static_cast<std::uint8_t>(out.spots.size());
  polygon.shape = 3;
  polygon.max_alive = kPolygonMaxAlive;
  polygon.alive = kPolygonAlive;
  for (const auto& [dx, dy] : kPolygonCorners) {
    polygon.corners.emplace_back(static_cast<std::int16_t>(clamp_to(start.x + dx, out.width)),
                                 static_cast<std::int16_t>(clamp_to(start.y + dy, out.height)));
  }
  bound_spot(polygon, polygon.corners);
  out.spots.push_back(polygon);

  EditorSpot path;
  path.id = static_cast<std::uint8_t>(out.spots.size());
  path.shape = 2;
  path.max_alive = kPathMaxAlive;
  path.alive = kPathAlive;
  path.monster = static_cast<std::int16_t>(kDemoNpcKinds.size() + kPathBossIndex);
  std::vector<std::pair<int, int>> patrol;
  for (const auto& [dx, dy] : kWaypointSteps) {
    const EditorWaypoint waypoint{static_cast<std::uint8_t>(out.waypoints.size()),
                                  static_cast<std::int16_t>(clamp_to(start.x + dx, out.width)),
                                  static_cast<std::int16_t>(clamp_to(start.y + dy, out.height))};
    out.waypoints.push_back(waypoint);
    path.waypoints.push_back(waypoint.id);
    patrol.emplace_back(waypoint.x, waypoint.y);
  }
  bound_spot(path, patrol);
  out.spots.push_back(path);

  Tile door;
  // The door is a row of single-tile teleports with ids from 0, all arriving at the start's tile
  // on the arena's map. That tile exists there because make_maps gives the arena the demo map's
  // size. A map with no room gets no door, and the gate below then takes id 0.
  if (find_door(map, start, npcs, door)) {
    for (int k = 0; k < kDoorTiles; ++k) {
      out.teleports.push_back({static_cast<std::int16_t>(k), static_cast<std::int16_t>(door.x + k),
                               static_cast<std::int16_t>(door.y), static_cast<std::int16_t>(start.x),
                               static_cast<std::int16_t>(start.y), kDoorFacing, kArenaMapKey});
    }
  }

  // The gate the world walks players through to the city hall.
  if (inside(out, kDemoMapGate.x, kDemoMapGate.y)) {
    out.teleports.push_back({static_cast<std::int16_t>(out.teleports.size()), static_cast<std::int16_t>(kDemoMapGate.x),
                             static_cast<std::int16_t>(kDemoMapGate.y), static_cast<std::int16_t>(kCityHallArrival.x),
                             static_cast<std::int16_t>(kCityHallArrival.y), 0, kCityHallMapKey});
  }

  out.safe.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
  // The upper ends are left out, so an even side gives exactly that many tiles: side 10 around 50
  // covers 45 to 54. Near an edge the inside test matters, as x = -1 would otherwise mark the last
  // tile of the row above.
  for (int y = start.y - kSafeSquareSide / 2; y < start.y + kSafeSquareSide / 2; ++y) {
    for (int x = start.x - kSafeSquareSide / 2; x < start.x + kSafeSquareSide / 2; ++x) {
      if (inside(out, x, y)) out.safe[static_cast<std::size_t>(y) * out.width + x] = 1;
    }
  }
  return out;
}

// Fills a message of fixed size. Each list is cut to the room it has, and the count written is the
// cut one, so the count never promises entries that were not sent.
Bytes map_snapshot_bytes(const EditorMap& map, const std::vector<EditorMap>& listed, bool with_monsters,
                         std::int16_t players_on_map) {
  Bytes out = gm_reply(kGmMapSnapshot, kSnapshotSize);
  out[kSnapStatusAt] = kSnapshotDone;
  out[kSnapClosedAt] = map.access.closed ? 1 : 0;
  out[kSnapAccessModeAt] = map.access.mode;
  out[kSnapSendToCityAt] = map.access.send_to_city ? 1 : 0;
  put_text(out, kSnapKeyAt, kMapKeyWidth, map.key);
  const std::size_t invited = std::min(map.access.invited.size(), kMostInvited);
  out[kSnapInvitedCountAt] = static_cast<std::uint8_t>(invited);
  put_text(out, kSnapAccessKeyAt, kMapKeyWidth, map.key);
  put_i16(out, kSnapWidthAt, map.width);
  put_i16(out, kSnapHeightAt, map.height);
  put_i16(out, kSnapPlayersAt, players_on_map);
  // Opening a map leaves its old reason and invitations in access, so the reason is held back
  // unless the map is closed now.
  if (map.access.closed) put_text(out, kSnapReasonAt, kMapReasonWidth, map.access.reason);
  for (std::size_t n = 0; n < invited; ++n) {
    put_text(out, kSnapInvitedAt + n * kAccessNameWidth, kAccessNameWidth, map.access.invited[n]);
  }

  const std::size_t maps = std::min(listed.size(), kMostListedEditorMaps);
  net::put_u16(out.data() + kSnapMapCountAt, static_cast<std::uint16_t>(maps));
  for (std::size_t n = 0; n < maps; ++n) {
    put_text(out, kSnapMapKeysAt + n * kMapKeyWidth, kMapKeyWidth, listed[n].key);
    out[kSnapMapClosedAt + n] = listed[n].access.closed ? 1 : 0;
  }

  const std::size_t spots = std::min(map.spots.size(), kMostSpots);
  net::put_u16(out.data() + kSnapSpotCountAt, static_cast<std::uint16_t>(spots));
  for (std::size_t n = 0; n < spots; ++n) {
    const EditorSpot& spot = map.spots[n];
    const std::size_t at = kSnapSpotsAt + n * kSpotEntrySize;
    out[at] = spot.id;
    out[at + 1] = spot.shape;
    out[at + 2] = spot.max_alive;
    put_i16(out, at + 4, spot.x);
    put_i16(out, at + 6, spot.y);
    put_i16(out, at + 8, spot.width);
    put_i16(out, at + 10, spot.height);
    put_i16(out, at + 12, spot.monster);
    put_i16(out, at + 14, spot.alive);
    // A spot's shape lives in a second array under the same n. In its block the counts take bytes
    // 0 and 1, the x values start at 2, the y values at 34 and the waypoint ids at 66. That leaves
    // 32 bytes per axis, so kMostCorners can't pass 16 without the x values running into the y
    // values.
    const std::size_t shape = kSnapShapesAt + n * kShapeBlockSize;
    const std::size_t corners = std::min(spot.corners.size(), kMostCorners);
    const std::size_t waypoints = std::min(spot.waypoints.size(), kMostSpotWaypoints);
    out[shape] = static_cast<std::uint8_t>(corners);
    out[shape + 1] = static_cast<std::uint8_t>(waypoints);
    for (std::size_t k = 0; k < corners; ++k) {
      put_i16(out, shape + 2 + 2 * k, spot.corners[k].first);
      put_i16(out, shape + 34 + 2 * k, spot.corners[k].second);
    }
    for (std::size_t k = 0; k < waypoints; ++k) out[shape + 66 + k] = spot.waypoints[k];
  }

  const std::size_t teleports = std::min(map.teleports.size(), kMostTeleports);
  net::put_u16(out.data() + kSnapTeleportCountAt, static_cast<std::uint16_t>(teleports));
  for (std::size_t n = 0; n < teleports; ++n) {
    const EditorTeleport& teleport = map.teleports[n];
    const std::size_t at = kSnapTeleportsAt + n * kTeleportEntrySize;
    put_i16(out, at, teleport.id);
    put_i16(out, at + 2, teleport.x);
    put_i16(out, at + 4, teleport.y);
    put_i16(out, at + 6, teleport.dest_x);
    put_i16(out, at + 8, teleport.dest_y);
    out[at + 10] = teleport.facing;
    put_text(out, at + 12, kMapKeyWidth, teleport.dest_map);
  }

  if (with_monsters) {
    const std::vector<EditorMonster> monsters = editor_monsters();
    const std::size_t count = std::min(monsters.size(), kMostMonsters);
    net::put_u16(out.data() + kSnapMonsterCountAt, static_cast<std::uint16_t>(count));
    for (std::size_t n = 0; n < count; ++n) {
      const std::size_t at = kSnapMonstersAt + n * kMonsterEntrySize;
      put_i16(out, at, monsters[n].id);
      put_i16(out, at + 2, monsters[n].appearance);
      put_text(out, at + 4, kMonsterNameWidth, monsters[n].name);
    }
  }

  const std::size_t waypoints = std::min(map.waypoints.size(), kMostMapWaypoints);
  net::put_u16(out.data() + kSnapWaypointCountAt, static_cast<std::uint16_t>(waypoints));
  for (std::size_t n = 0; n < waypoints; ++n) {
    const std::size_t at = kSnapWaypointsAt + n * kWaypointEntrySize;
    out[at] = map.waypoints[n].id;
    put_i16(out, at + 2, map.waypoints[n].x);
    put_i16(out, at + 4, map.waypoints[n].y);
  }
  return out;
}

Bytes unknown_map_snapshot_bytes(std::string_view key) {
  Bytes out = gm_reply(kGmMapSnapshot, kSnapshotSize);
  out[kSnapStatusAt] = kSnapshotUnknownMap;
  put_text(out, kSnapKeyAt, kMapKeyWidth, key);
  return out;
}

Bytes edit_result_bytes(std::uint8_t status, std::uint16_t answers, std::string_view text) {
  Bytes out = gm_reply(kGmEditResult, kEditResultSize);
  out[kEditStatusAt] = status;
  out[kEditAnswersAt] = static_cast<std::uint8_t>(answers);
  put_text(out, kEditTextAt, kEditTextWidth, text);
  return out;
}

// Sends the safe tiles as runs along rows: a row 0 0 1 1 1 0 1 gives a run at x 2 of length 3 and
// one at x 6 of length 1. A run stops at the row's end, so a zone over several rows has at least
// one run in each.
std::vector<Bytes> safe_rows_bytes(const EditorMap& map) {
  struct Run {
    int y, x, length;
  };
  std::vector<Run> runs;
  if (map.safe.size() == static_cast<std::size_t>(map.width) * static_cast<std::size_t>(map.height)) {
    for (int y = 0; y < map.height; ++y) {
      const std::uint8_t* row = map.safe.data() + static_cast<std::size_t>(y) * map.width;
      for (int x = 0; x < map.width;) {
        if (row[x] == 0) {
          ++x;
          continue;
        }
        const int first = x;
        while (x < map.width && row[x] != 0) ++x;
        runs.push_back({y, first, x - first});
      }
    }
  }
  // Long lists get bigger messages before they get more of them than kMostSafeMessages. The
  // division rounds up: if that cap were 10, 95 runs would need (95 + 9) / 10 = 10 a message. The
  // lower bound of 1 keeps the loop below moving, and the upper one keeps a message within its
  // limit.
  const std::size_t per_message = std::clamp<std::size_t>(
      std::max(kSafeRunsPerMessage, (runs.size() + kMostSafeMessages - 1) / kMostSafeMessages), 1, kMostRunsPerMessage);
  std::vector<Bytes> out;
  std::size_t first = 0;
  // The body runs once even with no runs, so an empty zone is still answered, by one message with
  // count 0 and total 0.
  do {
    const std::size_t count = std::min(per_message, runs.size() - first);
    Bytes message = gm_reply(kGmSafeRows, kSafeRowsHeadSize + count * kSafeRunSize);
    put_text(message, kSafeRowsKeyAt, kMapKeyWidth, map.key);
    put_i16(message, kSafeRowsWidthAt, map.width);
    put_i16(message, kSafeRowsHeightAt, map.height);
    put_u32(message, kSafeRowsFirstAt, first);
    put_u32(message, kSafeRowsTotalAt, runs.size());
    net::put_u16(message.data() + kSafeRowsCountAt, static_cast<std::uint16_t>(count));
    for (std::size_t k = 0; k < count; ++k) {
      const Run& run = runs[first + k];
      const std::size_t at = kSafeRowsHeadSize + k * kSafeRunSize;
      put_i16(message, at, run.y);
      put_i16(message, at + 2, run.x);
      put_i16(message, at + 4, run.length);
    }
    out.push_back(std::move(message));
    first += count;
  } while (first < runs.size());
  return out;
}

// The length is tested before the two sub-command bytes are read, so a short message is turned
// down here. The exact size is left to MapEditorDesk::answer, which can then record the refusal.
bool is_map_editor_request(const Bytes& message) {
  if (!is_gm_request(message) || message.size() < kGmSubCommandAt + 2) return false;
  switch (net::get_u16(message.data() + kGmSubCommandAt)) {
    case kGmMapRequest:
    case kGmSpotEdit:
    case kGmBlockedBatch:
    case kGmTeleportEdit:
    case kGmAccessEdit:
    case kGmSafeZone: return true;
    default: return false;
  }
}

// The stored keys must be lower case, since just the wanted key is lowered. The list stays empty
// until a game master's first well-sized request makes the maps; before that this gives null, so
// no teleport is found and no map counts as closed.
const EditorMap* MapEditorDesk::find(std::string_view key) const {
  const std::string wanted = lowered(std::string(key));
  for (const EditorMap& map : maps_) {
    if (map.key == wanted) return &map;
  }
  return nullptr;
}

EditorMap* MapEditorDesk::find_map(std::string_view key) {
  const std::string wanted = lowered(std::string(key));
  for (EditorMap& map : maps_) {
    if (map.key == wanted) return &map;
  }
  return nullptr;
}

// The pointer leads into the map's own list, so it must not be kept past the next teleport edit,
// which may move or erase entries.
const EditorTeleport* MapEditorDesk::teleport_on(std::string_view key, Tile tile) const {
  const EditorMap* map = find(key);
  if (map == nullptr) return nullptr;
  // The last one listed on a tile is the one the editor selects there.
  const auto found = std::find_if(map->teleports.rbegin(), map->teleports.rend(),
                                  [&](const EditorTeleport& t) { return t.x == tile.x && t.y == tile.y; });
  return found == map->teleports.rend() ? nullptr : &*found;
}

// Null means the character may enter. A game master always may; others are let into a closed map
// in mode 1 when their name is on the list, matched exactly with its capitals. In mode 0 the list
// is ignored.
const EditorAccess* MapEditorDesk::closed_to(std::string_view key, std::string_view character, bool game_master) const {
  const EditorMap* map = find(key);
  if (map == nullptr || !map->access.closed || game_master) return nullptr;
  const EditorAccess& access = map->access;
  const bool invited = access.mode == 1 && std::find(access.invited.begin(), access.invited.end(), character) !=
                                               access.invited.end();
  return invited ? nullptr : &access;
}

// Spots made with the map have no entry here until they are saved, so deleting one of those sends
// nothing. The event is built before the erase because it needs the monster's details.
void MapEditorDesk::remove_spot_monster(std::uint8_t spot) {
  const auto found = std::find_if(spot_monsters_.begin(), spot_monsters_.end(),
                                  [&](const SpotMonster& m) { return m.spot == spot; });
  if (found == spot_monsters_.end()) return;
  spot_events_.push_back(spot_monster_gone_bytes(*found));
  spot_records_.push_back("spot " + std::to_string(spot) + " monster gone");
  spot_monsters_.erase(found);
}

// Looks for the free tile nearest the box's centre for a saved spot's one shown monster, and
// queues the messages and records that answer collects at its end. A box at x 10 with width 4 has
// its centre at 12.
void MapEditorDesk::place_spot_monster(const EditorSpot& spot) {
  const Tile centre{spot.x + spot.width / 2, spot.y + spot.height / 2};
  // The spot's own monster is not counted as in the way, so saving a spot unchanged finds the same
  // tile again.
  const auto taken = [&](Tile t) {
    return std::find(npc_tiles_.begin(), npc_tiles_.end(), t) != npc_tiles_.end() ||
           std::any_of(spot_monsters_.begin(), spot_monsters_.end(),
                       [&](const SpotMonster& m) { return m.spot != spot.id && m.tile == t; });
  };
  const auto fits = [&](Tile t) {
    return t.x >= spot.x && t.y >= spot.y && t.x < spot.x + spot.width && t.y < spot.y + spot.height &&
           demo_map_.inside(t.x, t.y) && demo_map_.walkable(t.x, t.y) && !taken(t);
  };
  Tile tile = centre;
  bool found = fits(centre);
  // Rings grow from the centre and the first fitting tile ends all three loops. The larger side is
  // more than enough rings to reach the box's far corner, and fits turns down what lies beyond the
  // box.
  for (int ring = 1; !found && ring <= std::max<int>(spot.width, spot.height); ++ring) {
    for (int dy = -ring; dy <= ring && !found; ++dy) {
      for (int dx = -ring; dx <= ring && !found; ++dx) {
        const Tile t{centre.x + dx, centre.y + dy};
        if (chebyshev(t, centre) == ring && fits(t)) {
          tile = t;
          found = true;
        }
      }
    }
  }
  SpotMonster monster = spot_monster(spot, tile);
  const auto standing = std::find_if(spot_monsters_.begin(), spot_monsters_.end(),
                                     [&](const SpotMonster& m) { return m.spot == spot.id; });
  if (standing != spot_monsters_.end() && *standing == monster) return;
  spot_records_.push_back("spot " + std::to_string(spot.id) + " monster " + monster.name + " at " +
                          tile_words(tile.x, tile.y));
  if (standing == spot_monsters_.end()) {
    spot_events_.push_back(spot_monster_appear_bytes(monster));
    spot_monsters_.push_back(std::move(monster));
    return;
  }
  // Another kind is another object to the client: the old one leaves first.
  if (standing->npc_type != monster.npc_type) spot_events_.push_back(spot_monster_gone_bytes(*standing));
  spot_events_.push_back(spot_monster_appear_bytes(monster));
  *standing = std::move(monster);
}

// The map last asked for with a map request is the one edited, even if the asker stands elsewhere.
// Before any such request it is the asker's own map, and null when the desk has no copy of that.
EditorMap* MapEditorDesk::working_map(const MapEditorAsker& asker) {
  return find_map(working_key_.empty() ? asker.map_key : working_key_);
}

void MapEditorDesk::make_maps(const MapEditorAsker& asker) {
  Tile start = asker.home;
  // The start goes in as both the place to search from and the place for the result, so a failed
  // search sets it back to the home tile rather than rely on what was left in it.
  if (!nearest_open_tile(demo_map_, start, start)) start = asker.home;
  maps_.push_back(demo_editor_map(demo_map_, start));
  // The spots above were placed from the same start, so these are the tiles the NPCs stand on, and
  // place_spot_monster keeps monsters off them.
  for (const NpcPlace& npc : place_npcs(demo_map_, start)) npc_tiles_.push_back(npc.tile);
  // The arena's map is a copy of the demo map's ground, with nothing on it.
  EditorMap arena;
  arena.key = kArenaMapKey;
  arena.width = demo_map_.width();
  arena.height = demo_map_.height();
  // The grid must be exactly width times height: answer_safe_zone writes to it by index, and
  // safe_rows_bytes sends no runs when the size differs.
  arena.safe.assign(static_cast<std::size_t>(arena.width) * static_cast<std::size_t>(arena.height), 0);
  maps_.push_back(std::move(arena));
  // A game master sent to the city edits on from the hall, its gate home
  // the one thing on it.
  EditorMap hall;
  hall.key = kCityHallMapKey;
  hall.width = kCityHallMapSize;
  hall.height = kCityHallMapSize;
  hall.teleports.push_back({0, static_cast<std::int16_t>(kCityHallGate.x), static_cast<std::int16_t>(kCityHallGate.y),
                            static_cast<std::int16_t>(start.x), static_cast<std::int16_t>(start.y), 0, kDemoMapKey});
  hall.safe.assign(static_cast<std::size_t>(hall.width) * static_cast<std::size_t>(hall.height), 0);
  maps_.push_back(std::move(hall));
}

// The one way in for requests. Size comes first, then the game master check, then the maps are
// made, so a handler can read its fields at fixed places and find its maps ready. A message that
// isn't the editor's gets an empty answer and leaves the desk's state alone.
MapEditorAnswer MapEditorDesk::answer(const MapEditorAsker& asker, const Bytes& request) {
  if (!is_map_editor_request(request)) return {};
  const std::uint16_t sub_command = net::get_u16(request.data() + kGmSubCommandAt);
  const std::string name = "map " + std::to_string(sub_command);
  MapEditorAnswer out;
  GmAnswer& answer = out;
  spot_events_.clear();
  spot_records_.clear();
  send_away_ = false;
  if (request.size() != expected_size(sub_command)) {
    answer.record = name + " refused: " + std::to_string(request.size()) + " bytes";
  } else if (!asker.game_master) {
    answer.record = name + " " + std::string(kNotGameMaster);
  } else {
    if (maps_.empty()) make_maps(asker);
    // The batch names no map: it belongs to the asker's own, whatever the
    // editor shows.
    const bool own_map = sub_command == kGmMapRequest || sub_command == kGmAccessEdit || sub_command == kGmBlockedBatch;
    EditorMap* map = own_map ? nullptr : working_map(asker);
    if (sub_command == kGmMapRequest) {
      answer = answer_map_request(asker, request);
    } else if (sub_command == kGmAccessEdit) {
      answer = answer_access_edit(asker, request);
    } else if (sub_command == kGmBlockedBatch) {
      answer = answer_blocked_batch(asker, request);
    } else if (map == nullptr) {
      answer.record = name + " refused: no map in the editor";
    } else if (sub_command == kGmSpotEdit) {
      answer = answer_spot_edit(request, *map);
    } else if (sub_command == kGmTeleportEdit) {
      answer = answer_teleport_edit(request, *map);
    } else {
      answer = answer_safe_zone(request, *map);
    }
  }
  // The editor asks for the snapshot and the safe zone every few seconds;
  // a change is recorded every time.
  const bool poll = sub_command == kGmMapRequest ||
                    (sub_command == kGmSafeZone && request.size() > kSafeOpAt && request[kSafeOpAt] == kSafeAsk);
  // A poll is left out of the record when it reads the same as the record just before. Snapshot,
  // snapshot, save, snapshot gives lines for the first, third and fourth. The length test above is
  // needed because requests of the wrong size get here too.
  if (poll && answer.record == last_record_) {
    answer.record.clear();
  } else {
    last_record_ = answer.record;
  }
  out.spot_events = std::move(spot_events_);
  out.spot_records = std::move(spot_records_);
  spot_events_.clear();
  spot_records_.clear();
  if (send_away_) {
    // answer_access_edit sets the flag when the asker closes the map she stands on. The key and
    // reason are copied out, so the answer stays good after the map is changed again.
    const EditorMap* closed = find(asker.map_key);
    out.send_asker_to_city = closed != nullptr;
    if (closed != nullptr) {
      out.closed_map = closed->key;
      out.closed_reason = closed->access.reason;
    }
  }
  return out;
}

GmAnswer MapEditorDesk::answer_map_request(const MapEditorAsker& asker, const Bytes& request) {
  const qm::common::MessageReader reader(request.data(), request.size());
  // An empty name means the map the asker stands on. An unknown name returns before working_key_
  // is set, so the editor goes on editing the map it had.
  std::string key = lowered(reader.text(kMapRequestKeyAt, kMapKeyWidth));
  if (key.empty()) key = lowered(asker.map_key);
  const EditorMap* map = find(key);
  if (map == nullptr) return {{unknown_map_snapshot_bytes(key)}, "map 50 " + key + " unknown map"};
  working_key_ = map->key;
  const bool with_monsters = reader.u8(kMapRequestMonstersAt) != 0;
  const std::int16_t players = lowered(asker.map_key) == map->key ? 1 : 0;
  return {{map_snapshot_bytes(*map, maps_, with_monsters, players)},
          "map 50 " + map->key + (with_monsters ? " with monsters" : "")};
}

GmAnswer MapEditorDesk::answer_spot_edit(const Bytes& request, EditorMap& map) {
  namespace line = map_editor_line;
  const qm::common::MessageReader r(request.data(), request.size());
  const std::uint8_t op = r.u8(kSpotOpAt);
  const std::uint8_t id = r.u8(kSpotIdAt);
  const std::string id_text = std::to_string(id);
  const auto existing = std::find_if(map.spots.begin(), map.spots.end(), [&](const EditorSpot& s) { return s.id == id; });
  const auto failed = [&](std::string_view text, std::string record) {
    return edit_result(kEditFailed, kGmSpotEdit, text, std::move(record));
  };

  if (op == 1) {
    const std::string record = "map 52 delete spot " + id_text;
    if (existing == map.spots.end()) return failed(fill(line::kNoSuchSpot, {id_text}), record);
    map.spots.erase(existing);
    if (map.key == kDemoMapKey) remove_spot_monster(id);
    return edit_result(kEditDone, kGmSpotEdit, fill(line::kSpotDeleted, {id_text}), record);
  }
  const bool is_new = id == kNewSpotId;
  std::string record = "map 52 save spot " + (is_new ? std::string("new") : id_text);
  if (op != 0) return failed(line::kUnknownSpotOp, record);
  if (!is_new && existing == map.spots.end()) return failed(fill(line::kNoSuchSpot, {id_text}), record);

  // Edits go into a copy, so a refusal further down leaves the stored spot as it was. An existing
  // spot's id comes along with the copy.
  EditorSpot spot = is_new ? EditorSpot{} : *existing;
  spot.max_alive = static_cast<std::uint8_t>(std::clamp<int>(r.u8(kSpotMaxAliveAt), 1, kMostAlive));
  const int x = r.i16(kSpotXAt), y = r.i16(kSpotYAt), width = r.i16(kSpotWidthAt), height = r.i16(kSpotHeightAt);
  // The far corner is the last tile covered, hence the - 1: on a map 50 wide, x 48 with width 2
  // ends at 49 and passes, width 3 ends at 50 and fails. The sums are made in int, so two large
  // 16-bit values can't wrap.
  if (width < 1 || height < 1 || !inside(map, x, y) || !inside(map, x + width - 1, y + height - 1)) {
    return failed(line::kZoneOutside, record);
  }
  spot.x = static_cast<std::int16_t>(x);
  spot.y = static_cast<std::int16_t>(y);
  spot.width = static_cast<std::int16_t>(width);
  spot.height = static_cast<std::int16_t>(height);
  const int monster = r.u16(kSpotMonsterAt);
  if (monster >= static_cast<int>(editor_monsters().size())) {
    return failed(fill(line::kNoSuchMonster, {std::to_string(monster)}), record);
  }
  spot.monster = static_cast<std::int16_t>(monster);

  // Keeping the shape lets a spot be moved or refilled without sending its corners again. A new
  // spot has nothing to keep, so its shape is always read.
  if (is_new || r.u8(kSpotKeepShapeAt) == 0) {
    const std::uint8_t shape = r.u8(kSpotShapeAt);
    const std::size_t corners = std::min<std::size_t>(r.u8(kSpotCornerCountAt), kMostCorners);
    const std::size_t waypoints = std::min<std::size_t>(r.u8(kSpotWaypointCountAt), kMostSpotWaypoints);
    // The plain box is the fallback: a polygon with fewer than 3 corners, a path without waypoints
    // or an unknown shape is saved as shape 1, not refused. Corners and waypoints are cleared
    // first, so none of the old shape stays.
    spot.shape = 1;
    spot.corners.clear();
    spot.waypoints.clear();
    if (shape == 3 && corners >= 3) {
      spot.shape = 3;
      for (std::size_t k = 0; k < corners; ++k) {
        const int cx = r.i16(kSpotCornerXAt + 2 * k), cy = r.i16(kSpotCornerYAt + 2 * k);
        if (!inside(map, cx, cy)) return failed(line::kZoneOutside, record);
        spot.corners.emplace_back(static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy));
      }
    } else if (shape == 2 && waypoints >= 1) {
      spot.shape = 2;
      for (std::size_t k = 0; k < waypoints; ++k) {
        const std::uint8_t waypoint = r.u8(kSpotWaypointIdsAt + k);
        const bool known = std::any_of(map.waypoints.begin(), map.waypoints.end(),
                                       [&](const EditorWaypoint& w) { return w.id == waypoint; });
        if (!known) return failed(fill(line::kNoSuchWaypoint, {std::to_string(waypoint)}), record);
        spot.waypoints.push_back(waypoint);
      }
    }
  }
  // A saved spot starts over: its monsters respawn.
  spot.alive = 0;

  const bool shown = map.key == kDemoMapKey;
  if (!is_new) {
    *existing = std::move(spot);
    if (shown) place_spot_monster(*existing);
    return edit_result(kEditDone, kGmSpotEdit, fill(line::kSpotSaved, {id_text}), record);
  }
  if (map.spots.size() >= kMostSpots) return failed(line::kSpotsFull, record);
  // The lowest id not in use: with 0, 1 and 3 taken the new spot is 2. An id freed by a delete can
  // therefore be given out again.
  std::uint8_t free_id = 0;
  while (std::any_of(map.spots.begin(), map.spots.end(), [&](const EditorSpot& s) { return s.id == free_id; })) ++free_id;
  spot.id = free_id;
  map.spots.push_back(std::move(spot));
  if (shown) place_spot_monster(map.spots.back());
  record += " as " + std::to_string(free_id);
  return edit_result(kEditDone, kGmSpotEdit, fill(line::kSpotSaved, {std::to_string(free_id)}), record);
}

GmAnswer MapEditorDesk::answer_blocked_batch(const MapEditorAsker& asker, const Bytes& request) {
  const std::string key = lowered(asker.map_key);
  EditorMap* map = find_map(key);
  if (map == nullptr) return {{}, "map 53 refused: no copy of " + key};
  // The world walks the demo map's ground itself, so its tiles change there too.
  const bool ground = map->key == kDemoMapKey;
  const qm::common::MessageReader r(request.data(), request.size());
  const std::uint8_t value = r.u8(kBlockedValueAt) != 0 ? 1 : 0;
  const std::size_t count = std::min<std::size_t>(r.u16(kBatchCountAt), kMostBatchTiles);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int x = r.i16(kBatchXsAt + 2 * k), y = r.i16(kBatchYsAt + 2 * k);
    // On the demo map a tile has to lie inside both the editor's copy and the world's ground, so
    // the two changes below are made together or not at all.
    if (!inside(*map, x, y) || (ground && !demo_map_.inside(x, y))) continue;
    map->blocked_changes[{x, y}] = value;
    if (ground) demo_map_.set_blocked(x, y, value != 0);
    ++kept;
  }
  std::string record = "map 53 " + std::to_string(kept) + " tiles " + (value != 0 ? "blocked" : "freed") + " on " + map->key;
  if (kept < count) record += " (" + std::to_string(count - kept) + " outside the map)";
  return {{}, std::move(record)};
}

GmAnswer MapEditorDesk::answer_teleport_edit(const Bytes& request, EditorMap& map) {
  namespace line = map_editor_line;
  const qm::common::MessageReader r(request.data(), request.size());
  const std::uint8_t op = r.u8(kTeleportOpAt);
  const int from_x = r.i16(kTeleportFromXAt), from_y = r.i16(kTeleportFromYAt);
  const int to_x = r.i16(kTeleportToXAt), to_y = r.i16(kTeleportToYAt);
  const auto standing_on = [&](int x, int y) {
    return std::find_if(map.teleports.begin(), map.teleports.end(),
                        [&](const EditorTeleport& t) { return t.x == x && t.y == y; });
  };
  const auto failed = [&](std::string_view text, std::string record) {
    return edit_result(kEditFailed, kGmTeleportEdit, text, std::move(record));
  };

  if (op == 1) {
    const std::string at = tile_words(from_x, from_y);
    const std::string record = "map 54 delete teleport " + at;
    const auto teleport = standing_on(from_x, from_y);
    if (teleport == map.teleports.end()) return failed(fill(line::kNoSuchTeleport, {at}), record);
    map.teleports.erase(teleport);
    return edit_result(kEditDone, kGmTeleportEdit, fill(line::kTeleportDeleted, {at}), record);
  }
  // A negative source tile marks a new teleport. Otherwise the source tile says which one to
  // change, and the target tile is where it ends up.
  const bool is_new = from_x < 0 || from_y < 0;
  const std::string dest_map = lowered(r.text(kTeleportDestMapAt, kMapKeyWidth));
  const int dest_x = r.i16(kTeleportDestXAt), dest_y = r.i16(kTeleportDestYAt);
  const std::string record = "map 54 save teleport " + (is_new ? std::string("new") : tile_words(from_x, from_y)) +
                             " at " + tile_words(to_x, to_y) + " -> " + dest_map + " " + tile_words(dest_x, dest_y);
  if (op != 0) return failed(line::kUnknownTeleportOp, record);
  const auto teleport = is_new ? map.teleports.end() : standing_on(from_x, from_y);
  if (!is_new && teleport == map.teleports.end()) {
    return failed(fill(line::kNoSuchTeleport, {tile_words(from_x, from_y)}), record);
  }
  if (r.u8(kTeleportFacingAt) > kMostFacing) return failed(line::kBadFacing, record);
  if (!inside(map, to_x, to_y)) return failed(line::kTileOutside, record);
  if (dest_map.empty() || dest_x < 0 || dest_y < 0) return failed(line::kNoArrival, record);
  // A door moves its furthest tile first, so a tile never lands on one still to move.
  const auto there = standing_on(to_x, to_y);
  // Saving a teleport on its own tile is allowed, as there and teleport are then the same entry.
  // Moving a door at x 10 to 12 one step east goes 12 to 13, 11 to 12, 10 to 11; starting with 10
  // would be refused, since 11 is still taken.
  if (there != map.teleports.end() && there != teleport) {
    return failed(fill(line::kTeleportThere, {tile_words(to_x, to_y)}), record);
  }

  EditorTeleport edited;
  if (is_new) {
    if (map.teleports.size() >= kMostTeleports) return failed(line::kTeleportsFull, record);
    // One above the highest id, or 0 on an empty list: ids 0, 1 and 4 give 5. Unlike spots, gaps
    // are not filled.
    std::int16_t next_id = 0;
    for (const EditorTeleport& t : map.teleports) next_id = std::max<std::int16_t>(next_id, static_cast<std::int16_t>(t.id + 1));
    edited.id = next_id;
  } else {
    edited.id = teleport->id;
  }
  edited.x = static_cast<std::int16_t>(to_x);
  edited.y = static_cast<std::int16_t>(to_y);
  edited.dest_x = static_cast<std::int16_t>(dest_x);
  edited.dest_y = static_cast<std::int16_t>(dest_y);
  edited.facing = r.u8(kTeleportFacingAt);
  edited.dest_map = dest_map;
  if (is_new) {
    map.teleports.push_back(std::move(edited));
  } else {
    *teleport = std::move(edited);
  }
  return edit_result(kEditDone, kGmTeleportEdit, line::kTeleportSaved, record);
}

GmAnswer MapEditorDesk::answer_access_edit(const MapEditorAsker& asker, const Bytes& request) {
  namespace line = map_editor_line;
  const qm::common::MessageReader r(request.data(), request.size());
  const std::uint8_t op = r.u8(kAccessOpAt);
  const std::string key = lowered(r.text(kAccessKeyAt, kMapKeyWidth));
  const char* const op_words[] = {"?", "close", "open", "save"};
  // The table has four words, so the test also guards the index: kAccessSave must be the highest
  // operation and no more than 3.
  const std::string record = "map 55 " + std::string(op <= kAccessSave ? op_words[op] : "?") + " " + key;
  const auto failed = [&](std::string_view text) { return edit_result(kEditFailed, kGmAccessEdit, text, record); };
  EditorMap* map = find_map(key);
  if (map == nullptr) return failed(fill(line::kNoSuchMap, {key}));
  EditorAccess& access = map->access;

  if (op == kAccessOpen) {
    if (!access.closed) return failed(fill(line::kAlreadyOpen, {key}));
    access.closed = false;
    return edit_result(kEditDone, kGmAccessEdit, line::kOpened, record);
  }
  // The operation and the map's state are tested before access is touched: closing needs an open
  // map, saving a closed one. A refusal therefore leaves the old terms standing.
  if (op != kAccessClose && op != kAccessSave) return failed(line::kUnknownAccessOp);
  if (op == kAccessClose && access.closed) return failed(fill(line::kAlreadyClosed, {key}));
  if (op == kAccessSave && !access.closed) return failed(fill(line::kNotClosed, {key}));

  access.closed = true;
  access.mode = r.u8(kAccessModeAt) != 0 ? 1 : 0;
  access.send_to_city = r.u8(kAccessSendToCityAt) != 0;
  access.reason = r.text(kAccessReasonAt, kMapReasonWidth);
  access.invited.clear();
  const std::size_t invited = std::min<std::size_t>(r.u8(kAccessInvitedCountAt), kMostInvited);
  for (std::size_t n = 0; n < invited; ++n) {
    std::string name = r.text(kAccessInvitedAt + n * kAccessNameWidth, kAccessNameWidth);
    if (!name.empty()) access.invited.push_back(std::move(name));
  }
  if (op == kAccessSave) return edit_result(kEditDone, kGmAccessEdit, line::kAccessSaved, record);

  // The world holds one player: the game master closing it. Standing on the
  // map with send-to-city on, she is sent to the city as anyone would be,
  // so the closed card can be seen in the world.
  send_away_ = lowered(asker.map_key) == key && access.send_to_city;
  const int sent = send_away_ ? 1 : 0;
  return edit_result(kEditDone, kGmAccessEdit, fill(line::kClosed, {std::to_string(sent)}), record);
}

// Asking returns the whole zone in one or more messages and changes nothing; a change sends no
// message back, so the editor sees it at its next ask.
GmAnswer MapEditorDesk::answer_safe_zone(const Bytes& request, EditorMap& map) {
  const qm::common::MessageReader r(request.data(), request.size());
  const std::uint8_t op = r.u8(kSafeOpAt);
  if (op == kSafeAsk) {
    std::vector<Bytes> messages = safe_rows_bytes(map);
    const std::size_t count = messages.size();
    return {std::move(messages), "map 57 safe " + map.key + " " + std::to_string(count) + " messages"};
  }
  if (op != kSafeChange) return {{}, "map 57 refused: operation " + std::to_string(op)};
  const std::uint8_t value = r.u8(kSafeValueAt) != 0 ? 1 : 0;
  const std::size_t count = std::min<std::size_t>(r.u16(kBatchCountAt), kMostBatchTiles);
  std::size_t kept = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const int x = r.i16(kBatchXsAt + 2 * k), y = r.i16(kBatchYsAt + 2 * k);
    if (!inside(map, x, y)) continue;
    // Rows lie one after another: on a map 50 wide, tile 3,2 is at 2 * 50 + 3 = 103. Tiles outside
    // must be skipped before this, or x = 50 would land in the next row.
    map.safe[static_cast<std::size_t>(y) * map.width + x] = value;
    ++kept;
  }
  return {{}, "map 57 safe " + std::to_string(kept) + " tiles to " + std::to_string(value)};
}

}  // namespace qm::dev_world
