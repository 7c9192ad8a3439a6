// The development world's dungeon: a small walled cave under the name the
// client keeps dark, so the fire torch has somewhere to light. "/dev cave"
// takes the player there and, typed again, back home. The generator writes
// its map from these numbers; the server walks it by them.
#pragma once

#include <filesystem>
#include <string_view>

#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kCaveLine = "/dev cave";
inline constexpr const char* kCaveMapKey = "deathzone";
inline constexpr const char* kCaveMapPath = "mapdata/deathzone.amd";
// Room for a screen's view around the arrival, and still a few kilobytes.
inline constexpr int kCaveMapSize = 32;
inline constexpr Tile kCaveArrival{kCaveMapSize / 2, kCaveMapSize / 2};
// Four square pillars, each two tiles wide, stand this far in from every wall.
inline constexpr int kCavePillarInset = 7;

// A one-tile wall round the cave and the pillars inside it.
inline bool cave_tile_blocked(int x, int y) {
  const int last = kCaveMapSize - 1;
  if (x <= 0 || y <= 0 || x >= last || y >= last) return true;
  const auto pillar = [](int v) {
    return v == kCavePillarInset || v == kCavePillarInset + 1 || v == kCaveMapSize - 1 - kCavePillarInset ||
           v == kCaveMapSize - 2 - kCavePillarInset;
  };
  return pillar(x) && pillar(y);
}

// The cave as the server walks it.
DemoMap cave_map();
// Writes the cave's map file into the world folder; throws std::runtime_error
// when it cannot.
void write_cave_map(const std::filesystem::path& folder);

}  // namespace qm::dev_world
