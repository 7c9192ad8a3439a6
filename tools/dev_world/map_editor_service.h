// The development world's answers to the tester menu's map editor: the map
// snapshot (50, answered by 51), the spot, teleport and access edits (52, 54,
// 55, each answered by 56), the blocked-tile batches (53, unanswered, applied
// to the asker's own map and, on the demo map, to the ground the world walks)
// and the safe zone (57: a batch changes it, a request is answered by 58s).
// The world keeps one editable copy of each map it serves, made when the
// editor first asks; the next snapshot shows every edit.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/gm_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/spot_monsters.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kGmMapRequest = 50;
inline constexpr std::uint16_t kGmMapSnapshot = 51;
inline constexpr std::uint16_t kGmSpotEdit = 52;
inline constexpr std::uint16_t kGmBlockedBatch = 53;
inline constexpr std::uint16_t kGmTeleportEdit = 54;
inline constexpr std::uint16_t kGmAccessEdit = 55;
inline constexpr std::uint16_t kGmEditResult = 56;
inline constexpr std::uint16_t kGmSafeZone = 57;
inline constexpr std::uint16_t kGmSafeRows = 58;

// Each request has one size; anything else is refused.
inline constexpr std::size_t kMapRequestSize = 18;
inline constexpr std::size_t kSpotEditSize = 102;
inline constexpr std::size_t kTileBatchSize = 522;
inline constexpr std::size_t kTeleportEditSize = 32;
inline constexpr std::size_t kAccessEditSize = 326;

// Request 50: the key asked for (empty: the asker's map), the monster list wanted.
inline constexpr std::size_t kMapRequestKeyAt = 6;
inline constexpr std::size_t kMapRequestMonstersAt = 17;

// Reply 51: the head, the access part, the fixed tables, then the shapes
// and the map's waypoints.
inline constexpr std::size_t kSnapshotSize = 22196;
inline constexpr std::size_t kSnapStatusAt = 6;
inline constexpr std::size_t kSnapClosedAt = 7;
inline constexpr std::size_t kSnapAccessModeAt = 8;
inline constexpr std::size_t kSnapSendToCityAt = 9;
inline constexpr std::size_t kSnapKeyAt = 10;
inline constexpr std::size_t kSnapInvitedCountAt = 21;
inline constexpr std::size_t kSnapAccessKeyAt = 22;
inline constexpr std::size_t kSnapWidthAt = 34;
inline constexpr std::size_t kSnapHeightAt = 36;
inline constexpr std::size_t kSnapPlayersAt = 38;
inline constexpr std::size_t kSnapSpotCountAt = 40;
inline constexpr std::size_t kSnapTeleportCountAt = 42;
inline constexpr std::size_t kSnapMapCountAt = 44;
inline constexpr std::size_t kSnapMonsterCountAt = 46;
inline constexpr std::size_t kSnapReasonAt = 48;
inline constexpr std::size_t kSnapInvitedAt = 176;
inline constexpr std::size_t kSnapMapKeysAt = 352;
inline constexpr std::size_t kSnapMapClosedAt = 1672;
inline constexpr std::size_t kSnapSpotsAt = 1792;
inline constexpr std::size_t kSnapTeleportsAt = 3392;
inline constexpr std::size_t kSnapMonstersAt = 8192;
inline constexpr std::size_t kSnapShapesAt = 13392;
inline constexpr std::size_t kSnapWaypointCountAt = 20992;
inline constexpr std::size_t kSnapWaypointsAt = 20996;
inline constexpr std::size_t kSpotEntrySize = 16;
inline constexpr std::size_t kTeleportEntrySize = 24;
inline constexpr std::size_t kMonsterEntrySize = 26;
inline constexpr std::size_t kShapeBlockSize = 76;
inline constexpr std::size_t kWaypointEntrySize = 6;
inline constexpr std::size_t kMonsterNameWidth = 21;
inline constexpr std::size_t kAccessNameWidth = 11;
inline constexpr std::size_t kMostSpots = 100;
inline constexpr std::size_t kMostTeleports = 200;
inline constexpr std::size_t kMostListedEditorMaps = 120;
inline constexpr std::size_t kMostMonsters = 200;
inline constexpr std::size_t kMostCorners = 16;
inline constexpr std::size_t kMostSpotWaypoints = 10;
inline constexpr std::size_t kMostMapWaypoints = 200;
inline constexpr std::size_t kMostInvited = 16;
inline constexpr std::uint8_t kSnapshotDone = 0;
inline constexpr std::uint8_t kSnapshotUnknownMap = 1;

// Request 52.
inline constexpr std::size_t kSpotOpAt = 6;
inline constexpr std::size_t kSpotIdAt = 7;
inline constexpr std::size_t kSpotMaxAliveAt = 8;
inline constexpr std::size_t kSpotKeepShapeAt = 9;
inline constexpr std::size_t kSpotXAt = 10;
inline constexpr std::size_t kSpotYAt = 12;
inline constexpr std::size_t kSpotWidthAt = 14;
inline constexpr std::size_t kSpotHeightAt = 16;
inline constexpr std::size_t kSpotMonsterAt = 18;
inline constexpr std::size_t kSpotShapeAt = 22;
inline constexpr std::size_t kSpotCornerCountAt = 23;
inline constexpr std::size_t kSpotWaypointCountAt = 24;
inline constexpr std::size_t kSpotCornerXAt = 26;
inline constexpr std::size_t kSpotCornerYAt = 58;
inline constexpr std::size_t kSpotWaypointIdsAt = 90;
inline constexpr std::uint8_t kNewSpotId = 255;
inline constexpr int kMostAlive = 200;

// Requests 53 and 57: the value, the tile count, then the xs and the ys.
inline constexpr std::size_t kBlockedValueAt = 6;
inline constexpr std::size_t kSafeOpAt = 6;
inline constexpr std::size_t kSafeValueAt = 7;
inline constexpr std::size_t kBatchCountAt = 8;
inline constexpr std::size_t kBatchXsAt = 10;
inline constexpr std::size_t kBatchYsAt = 266;
inline constexpr std::size_t kMostBatchTiles = 128;
inline constexpr std::uint8_t kSafeAsk = 0;
inline constexpr std::uint8_t kSafeChange = 1;

// Request 54.
inline constexpr std::size_t kTeleportOpAt = 6;
inline constexpr std::size_t kTeleportFacingAt = 7;
inline constexpr std::size_t kTeleportFromXAt = 8;
inline constexpr std::size_t kTeleportFromYAt = 10;
inline constexpr std::size_t kTeleportToXAt = 12;
inline constexpr std::size_t kTeleportToYAt = 14;
inline constexpr std::size_t kTeleportDestXAt = 16;
inline constexpr std::size_t kTeleportDestYAt = 18;
inline constexpr std::size_t kTeleportDestMapAt = 20;
inline constexpr std::uint8_t kMostFacing = 8;

// Request 55.
inline constexpr std::size_t kAccessOpAt = 6;
inline constexpr std::size_t kAccessModeAt = 7;
inline constexpr std::size_t kAccessSendToCityAt = 8;
inline constexpr std::size_t kAccessInvitedCountAt = 9;
inline constexpr std::size_t kAccessKeyAt = 10;
inline constexpr std::size_t kAccessReasonAt = 22;
inline constexpr std::size_t kAccessInvitedAt = 150;
inline constexpr std::uint8_t kAccessClose = 1;
inline constexpr std::uint8_t kAccessOpen = 2;
inline constexpr std::uint8_t kAccessSave = 3;

// Reply 56.
inline constexpr std::size_t kEditResultSize = 106;
inline constexpr std::size_t kEditStatusAt = 6;
inline constexpr std::size_t kEditAnswersAt = 7;
inline constexpr std::size_t kEditTextAt = 10;
inline constexpr std::size_t kEditTextWidth = 96;
inline constexpr std::uint8_t kEditDone = 0;
inline constexpr std::uint8_t kEditFailed = 1;

// Reply 58: the key, the size, the first run's index, the total, the count, the runs.
inline constexpr std::size_t kSafeRowsHeadSize = 34;
inline constexpr std::size_t kSafeRowsKeyAt = 6;
inline constexpr std::size_t kSafeRowsWidthAt = 18;
inline constexpr std::size_t kSafeRowsHeightAt = 20;
inline constexpr std::size_t kSafeRowsFirstAt = 22;
inline constexpr std::size_t kSafeRowsTotalAt = 26;
inline constexpr std::size_t kSafeRowsCountAt = 30;
inline constexpr std::size_t kSafeRunSize = 6;
// Few runs a message so even the demo's square comes in several; a zone
// with many runs is spread over at most kMostSafeMessages, each within the
// largest message the client takes.
inline constexpr std::size_t kSafeRunsPerMessage = 8;
inline constexpr std::size_t kMostSafeMessages = 32;
inline constexpr std::size_t kMostRunsPerMessage =
    (qm::shared::net::kMaxMessageSize - kSafeRowsHeadSize) / kSafeRunSize;

// The demo map's safe square: its side, centred on the start tile.
inline constexpr int kSafeSquareSide = 20;
// The door: three tiles in a row this many steps from the start.
inline constexpr int kDoorTiles = 3;
inline constexpr int kDoorNearest = 6;
inline constexpr int kDoorFarthest = 12;
inline constexpr std::uint8_t kDoorFacing = 5;

// The lines of reply 56, and the refusal texts.
namespace map_editor_line {
inline constexpr std::string_view kSpotSaved = "Spot #{} saved.";
inline constexpr std::string_view kSpotDeleted = "Spot #{} deleted.";
inline constexpr std::string_view kNoSuchSpot = "There is no spot #{}.";
inline constexpr std::string_view kSpotsFull = "This map holds 100 spots already.";
inline constexpr std::string_view kNoSuchMonster = "There is no monster #{}.";
inline constexpr std::string_view kNoSuchWaypoint = "There is no waypoint #{}.";
inline constexpr std::string_view kZoneOutside = "The zone must lie inside the map.";
inline constexpr std::string_view kUnknownSpotOp = "Unknown spot operation.";
inline constexpr std::string_view kTeleportSaved = "Teleport saved.";
inline constexpr std::string_view kTeleportDeleted = "Teleport at {} deleted.";
inline constexpr std::string_view kNoSuchTeleport = "There is no teleport at {}.";
inline constexpr std::string_view kTeleportThere = "Another teleport stands on {}.";
inline constexpr std::string_view kTeleportsFull = "This map holds 200 teleports already.";
inline constexpr std::string_view kTileOutside = "That tile is outside the map.";
inline constexpr std::string_view kNoArrival = "A teleport needs an arrival map and tile.";
inline constexpr std::string_view kBadFacing = "There is no such facing.";
inline constexpr std::string_view kUnknownTeleportOp = "Unknown teleport operation.";
// The client reads the number after the bracket as the players sent away.
inline constexpr std::string_view kClosed = "Closed ({} sent to their city).";
inline constexpr std::string_view kOpened = "Opened.";
inline constexpr std::string_view kAccessSaved = "Saved.";
inline constexpr std::string_view kAlreadyClosed = "{} is closed already.";
inline constexpr std::string_view kAlreadyOpen = "{} is open already.";
inline constexpr std::string_view kNotClosed = "{} is not closed.";
inline constexpr std::string_view kNoSuchMap = "There is no map named {}.";
inline constexpr std::string_view kUnknownAccessOp = "Unknown access operation.";
}  // namespace map_editor_line

struct EditorSpot {
  std::uint8_t id = 0;
  // 1 rectangle, 2 path, 3 polygon.
  std::uint8_t shape = 1;
  std::uint8_t max_alive = 1;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 1;
  std::int16_t height = 1;
  std::int16_t monster = 0;
  std::int16_t alive = 0;
  std::vector<std::pair<std::int16_t, std::int16_t>> corners;
  std::vector<std::uint8_t> waypoints;
};

struct EditorTeleport {
  std::int16_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dest_x = 0;
  std::int16_t dest_y = 0;
  std::uint8_t facing = 0;
  std::string dest_map;
};

struct EditorWaypoint {
  std::uint8_t id = 0;
  std::int16_t x = 0;
  std::int16_t y = 0;
};

struct EditorAccess {
  bool closed = false;
  // 0 game masters only, 1 they and the invited players.
  std::uint8_t mode = 0;
  bool send_to_city = true;
  std::string reason;
  std::vector<std::string> invited;
};

// One map as the editor sees it.
struct EditorMap {
  std::string key;
  int width = 0;
  int height = 0;
  std::vector<EditorSpot> spots;
  std::vector<EditorTeleport> teleports;
  std::vector<EditorWaypoint> waypoints;
  EditorAccess access;
  // Row by row, 1 = safe.
  std::vector<std::uint8_t> safe;
  // What the blocked-tile batches set, by tile; the client paints its own
  // copy, and on the demo map the world's ground changes with it.
  std::map<std::pair<int, int>, std::uint8_t> blocked_changes;
};

// The monster list: the NPC kinds (id = the kind's index), then the bosses.
struct EditorMonster {
  std::int16_t id = 0;
  // The owner type the client draws the kind with.
  std::int16_t appearance = 0;
  std::string name;
};
std::vector<EditorMonster> editor_monsters();

// What the answers read of the connection asking.
struct MapEditorAsker {
  bool game_master = false;
  std::string character;
  // The map the asker stands on, and the tile the world put them on at entry.
  std::string map_key;
  Tile home;
};

// The demo map's editor data around `start`: a rectangle spot on each NPC
// place_npcs puts there, a polygon spot and a path spot over the map's
// waypoints, a three-tile door to the arena's copy, the gate to the city
// hall, and the safe square.
EditorMap demo_editor_map(const DemoMap& map, Tile start);

Bytes map_snapshot_bytes(const EditorMap& map, const std::vector<EditorMap>& listed, bool with_monsters,
                         std::int16_t players_on_map);
Bytes unknown_map_snapshot_bytes(std::string_view key);
Bytes edit_result_bytes(std::uint8_t status, std::uint16_t answers, std::string_view text);
// The zone as runs, in as many messages as kSafeRunsPerMessage and
// kMostSafeMessages make.
std::vector<Bytes> safe_rows_bytes(const EditorMap& map);

bool is_map_editor_request(const Bytes& message);

// An answer, with what the world is to do besides sending its messages.
struct MapEditorAnswer : GmAnswer {
  // For the players on the demo map: a saved spot's monster appearing or
  // moving, a deleted spot's leaving.
  std::vector<Bytes> spot_events;
  // A line each, recorded before the request's own.
  std::vector<std::string> spot_records;
  // The asker stood on the map just closed with send-to-city on: the world
  // sends them to the city with the closed card, which tells this map and reason.
  bool send_asker_to_city = false;
  std::string closed_map;
  std::string closed_reason;
};

// The world's copies, made on the first request: the demo map around the
// first asker's start, and the arena's copy of it with no spots, doors or
// safe zone. One for the whole service, as a server keeps a map for every
// connection: an edit outlasts a reconnect. `demo_map` is the ground the
// world walks on: the blocked-tile batches of the demo map change it.
class MapEditorDesk {
 public:
  explicit MapEditorDesk(DemoMap& demo_map) : demo_map_(demo_map) {}

  // Only a game master's well-formed requests change anything or get an
  // answer; the record is one line a request, empty when a poll (a snapshot
  // or safe-zone request) would repeat the previous line.
  MapEditorAnswer answer(const MapEditorAsker& asker, const Bytes& request);
  // A map's copy, null before the first request or for a map not served.
  const EditorMap* find(std::string_view key) const;
  // The monsters the spots saved on the demo map keep standing there.
  const std::vector<SpotMonster>& spot_monsters() const { return spot_monsters_; }
  // The teleport standing on the tile of the map's copy, if any.
  const EditorTeleport* teleport_on(std::string_view key, Tile tile) const;
  // The access of the map when it is closed to this character; null when
  // the map is open, not served, or lets them in (a game master, or an
  // invited player while invited players may enter).
  const EditorAccess* closed_to(std::string_view key, std::string_view character, bool game_master) const;

 private:
  void make_maps(const MapEditorAsker& asker);
  EditorMap* find_map(std::string_view key);
  // The map the editor works on: the last snapshot's, at first the asker's.
  EditorMap* working_map(const MapEditorAsker& asker);
  GmAnswer answer_map_request(const MapEditorAsker& asker, const Bytes& request);
  GmAnswer answer_spot_edit(const Bytes& request, EditorMap& map);
  GmAnswer answer_blocked_batch(const MapEditorAsker& asker, const Bytes& request);
  GmAnswer answer_teleport_edit(const Bytes& request, EditorMap& map);
  GmAnswer answer_access_edit(const MapEditorAsker& asker, const Bytes& request);
  GmAnswer answer_safe_zone(const Bytes& request, EditorMap& map);
  // The saved spot's monster stands at the zone's centre, or on the tile of
  // the zone nearest it when an NPC or another spot's monster is there.
  void place_spot_monster(const EditorSpot& spot);
  void remove_spot_monster(std::uint8_t spot);

  DemoMap& demo_map_;
  std::vector<EditorMap> maps_;
  std::string working_key_;
  std::string last_record_;
  std::vector<SpotMonster> spot_monsters_;
  // Where the demo map's own NPCs stand around the first asker's start.
  std::vector<Tile> npc_tiles_;
  // Filled while a request is answered, then handed out with the answer.
  std::vector<Bytes> spot_events_;
  std::vector<std::string> spot_records_;
  bool send_away_ = false;
};

}  // namespace qm::dev_world
