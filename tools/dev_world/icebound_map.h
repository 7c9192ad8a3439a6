// The development world's frozen map: a walled field of ice under the name
// the client draws hostile monsters frozen on, with two Slimes wandering near
// the arrival so their mist rises. "/dev ice" takes the player there and,
// typed again, back home. The generator writes its map from these numbers;
// the server walks it by them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "tools/dev_world/crowd.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kIceLine = "/dev ice";
inline constexpr const char* kIceboundMapKey = "icebound";
inline constexpr const char* kIceboundMapPath = "mapdata/icebound.amd";
inline constexpr int kIceboundMapSize = 32;
inline constexpr Tile kIceboundArrival{kIceboundMapSize / 2, kIceboundMapSize / 2};
// The Slimes' own tiles, a few steps from the arrival on open ice; they
// wander within the crowd's leash of them.
inline constexpr Tile kIceSlimeHomes[] = {{kIceboundArrival.x + 4, kIceboundArrival.y - 2},
                                          {kIceboundArrival.x - 5, kIceboundArrival.y - 1}};
// The middles of the two snow drifts, three tiles a side.
inline constexpr Tile kIceDrifts[] = {{kIceboundArrival.x - 11, kIceboundArrival.y - 6},
                                      {kIceboundArrival.x + 8, kIceboundArrival.y - 8}};
// Snow lies this many tiles deep inside the wall.
inline constexpr int kIceboundSnowBand = 3;

// A one-tile wall round the field.
inline bool icebound_tile_blocked(int x, int y) {
  const int last = kIceboundMapSize - 1;
  return x <= 0 || y <= 0 || x >= last || y >= last;
}

// Snow along the walls and in two small drifts in sight of the arrival, away
// from the Slimes' reach; ice everywhere else but the frozen earth below.
inline bool icebound_snow_at(int x, int y) {
  const int last = kIceboundMapSize - 1;
  if (x <= kIceboundSnowBand || y <= kIceboundSnowBand || x >= last - kIceboundSnowBand ||
      y >= last - kIceboundSnowBand) {
    return true;
  }
  const auto drift = [&](int cx, int cy) { return std::abs(x - cx) <= 1 && std::abs(y - cy) <= 1; };
  return drift(kIceDrifts[0].x, kIceDrifts[0].y) || drift(kIceDrifts[1].x, kIceDrifts[1].y);
}

// Frozen earth round the Slimes' homes, one tile beyond their reach and two
// more above it, where their mist rises.
inline bool icebound_earth_at(int x, int y) {
  for (const Tile home : kIceSlimeHomes) {
    if (std::abs(x - home.x) <= kCrowdLeash + 1 && y >= home.y - kCrowdLeash - 3 && y <= home.y + kCrowdLeash + 1) {
      return true;
    }
  }
  return false;
}

// The field as the server walks it.
DemoMap icebound_map();
// The two Slimes standing on their homes.
Crowd icebound_slimes();
// Writes the field's map file into the world folder; throws
// std::runtime_error when it cannot.
void write_icebound_map(const std::filesystem::path& folder);

}  // namespace qm::dev_world
