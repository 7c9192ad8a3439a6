// The development world's 3D maps by chat: "/dev map3d" takes the player to
// the demo map's 3D copy on the tile they stand on, "/dev map3d hill" there
// onto the hill's south slope with the sentry on its top, "/dev map3d chasm"
// to the chasm map's west bank before its bridge, "/dev map3d quarry" to the
// copy's quarry, "/dev map3d frost" to the frost map's frozen lake, "/dev
// map3d board" to the middle land south of its wanted board, and
// "/dev map3d back" home to the demo map. The quarry's gate leads to the
// frost map too. The client reads each map's 3D file as it enters the map.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/dev_world/art_map3d.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kMap3dLine = "/dev map3d";
inline constexpr std::string_view kMap3dChasmLine = "/dev map3d chasm";
inline constexpr std::string_view kMap3dBackLine = "/dev map3d back";
inline constexpr std::string_view kMap3dHillLine = "/dev map3d hill";
inline constexpr std::string_view kMap3dQuarryLine = "/dev map3d quarry";
inline constexpr std::string_view kMap3dFrostLine = "/dev map3d frost";
inline constexpr std::string_view kMap3dBoardLine = "/dev map3d board";
// The quarry trip arrives this many rows south of its middle, so the
// features north of it stand in view.
inline constexpr int kQuarryArrivalRows = 2;
// The hill trip arrives this many rows south of the top, on the slope, so
// the top stands in view above the player.
inline constexpr int kHillArrivalRows = 4;
// Solid ground three steps west of the bridge, so the first walk east
// crosses the chasm.
inline constexpr Tile kChasmArrival{14, kChasmBridgeRow};

struct Map3dTrip {
  // The map the player enters, and the tile they stand on there.
  std::string map_key;
  Tile tile;
  // What the record says, e.g. "map3d huntzone3d 30 31".
  std::string record;
  // The hill trip's sentry, on the walkable tile nearest the hill's top.
  std::optional<Tile> hill_watch;
};

// The trip one of the seven lines asks for, none for any other line. The
// demo map and its 3D copy share `demo_map`'s ground: the player keeps `here`
// when it is walkable there, else takes the nearest tile that is. None
// either when that map has no walkable tile at all, and for the hill or the
// quarry trip when the map has no hill or no quarry.
std::optional<Map3dTrip> map3d_trip(std::string_view line, Tile here, const DemoMap& demo_map);

// The chasm map as the server walks it, by the rule its file is written by.
DemoMap chasm_map();
// The frost map likewise.
DemoMap frost_map();
// The middle land likewise: the demo map's ground in its corner, open
// ground beyond.
DemoMap middle_land_map(const DemoMap& demo);
// The trip the quarry's gate on the 3D copy makes, for a player standing on
// `at`; none off the gate or when the map has no quarry.
std::optional<Map3dTrip> quarry_gate_trip(Tile at, const DemoMap& demo_map);
// The gate's tile notice the 3D copy's map enter is followed by: the client
// reads the frost map ahead while the player is near. None without a quarry.
std::optional<Bytes> quarry_gate_notice(const DemoMap& demo_map);

}  // namespace qm::dev_world
