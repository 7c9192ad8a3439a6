// The city hall of the development world: a small walled hall holding the
// class book's spot, and the gates between it and the demo map. The
// generator writes its map from these numbers; the server walks it by them.
#pragma once

#include <array>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_generator.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// The key the client's own map tables name the hall by.
inline constexpr const char* kCityHallMapKey = "cityhall_1";
inline constexpr const char* kCityHallMapPath = "mapdata/cityhall_1.amd";
// Large enough for the book's tile and a view around it.
inline constexpr int kCityHallMapSize = 48;
// Where the client draws the class book and opens it from.
inline constexpr Tile kClassBookTile{36, 33};
// Arrival three steps west of the book; the gate home three further west.
inline constexpr Tile kCityHallArrival{33, 33};
inline constexpr Tile kCityHallGate{30, 33};
// The demo map's gate to the hall: three steps south-east of the middle,
// clear of the NPCs' rings and of the first step around the arrival tile.
inline constexpr Tile kDemoMapGate{kDemoMapSize / 2 + 3, kDemoMapSize / 2 + 3};
// Two standing torches flank the gate on the demo map, a step south-west and
// a step south-east of it (off the way from the arrival, and no NPC's ring
// tile lies behind them); they burn at night.
inline constexpr std::array<Tile, 2> kDemoGateTorches{{{kDemoMapGate.x - 1, kDemoMapGate.y + 1},
                                                        {kDemoMapGate.x + 1, kDemoMapGate.y + 1}}};

// The teleport mark of a map file's tile flags.
inline constexpr std::uint8_t kTeleportTileFlag = 0x40;

// The hall is open floor inside a one-tile wall.
inline bool city_hall_tile_blocked(int x, int y) {
  return x <= 0 || y <= 0 || x >= kCityHallMapSize - 1 || y >= kCityHallMapSize - 1;
}

// The hall as the server walks it.
DemoMap city_hall_map();

}  // namespace qm::dev_world
