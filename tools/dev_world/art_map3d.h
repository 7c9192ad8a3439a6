// The development world's 3D map files: the demo map again in 3D (houses
// whose roofs lift, trees, a hill, a pool, a lava pit and grass), a small
// snowy map cut by a chasm, and the backdrop of character creation. All are
// derived from the seed, so a run repeats byte for byte.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// Metres per map pixel in every file here (a tile is 32 map pixels).
inline constexpr float kMap3dScale = 0.02117647f;

// The demo map's 3D copy: its 2D map and its scene.
inline constexpr const char* kDemo3dMapKey = "huntzone3d";
inline constexpr const char* kDemo3dMapPath = "mapdata/huntzone3d.amd";
inline constexpr const char* kDemo3dScenePath = "mapdata/huntzone3d.m3d";
// The hill's top tile as "x y", for the server, which has no seed.
inline constexpr const char* kDemo3dHillPath = "mapdata/huntzone3d_hill.txt";
// The chasm map: a plain 2D map and its scene.
inline constexpr const char* kChasmMapKey = "chasm3d";
inline constexpr const char* kChasmMapPath = "mapdata/chasm3d.amd";
inline constexpr const char* kChasmScenePath = "mapdata/chasm3d.m3d";
inline constexpr int kChasmMapSize = 48;
// The one row where a bridge crosses the chasm.
inline constexpr int kChasmBridgeRow = 24;
// The scene behind character creation, looked at from its focus tile.
inline constexpr const char* kBackdropScenePath = "mapdata/default.m3d";
inline constexpr int kBackdropWidth = 96;
inline constexpr int kBackdropHeight = 48;
inline constexpr Tile kBackdropFocus{77, 29};

// Two standing torches flank the city hall's gate on the demo map's 3D
// copy, a step and a half to each side of it and half a step north: a fire
// model of the client's light fixtures (they look for it by name among the
// scene's kind-2 instances) that burns while it is night.
inline constexpr const char* kTorchStandModel = "brasero";
inline constexpr float kTorchStandScale = 0.65f;
// The flame's foot in the model (metres, y up), where the client's fire
// table sets the fire of this model.
inline constexpr float kTorchStandFireX = 0.11f;
inline constexpr float kTorchStandFireHeight = 2.93f;
struct TorchStand {
  float x = 0.0f;  // tiles, a tile's centre at whole numbers
  float y = 0.0f;
};
std::vector<TorchStand> demo_torch_stands();

// Every scene the generator writes.
inline constexpr const char* kScenePaths[] = {kDemo3dScenePath, kChasmScenePath, kBackdropScenePath};

// Where the demo scene's own features lie under a seed, clear of the 2D
// map's houses, trees and gate.
struct Demo3dLayout {
  Tile hill_top;
  int hill_radius = 0;      // tiles
  float hill_peak = 0.0f;   // metres
  std::vector<Tile> pool;   // the pool's tiles, holes in the floor
  std::vector<Tile> lava;   // the lava pit's tiles, holes in the floor
  // The flagstone square south of the city hall's gate: tiles the scene's
  // real-texture ground paves over the floor's grass.
  std::vector<Tile> paving;
};
Demo3dLayout demo_3d_layout(std::uint32_t seed);

// The ground height, in metres, the demo scene's relief gives the centre of
// tile (x, y): 0 off the hill.
float demo_3d_ground_height(const Demo3dLayout& layout, int x, int y);

// The chasm band winds down the map around this column of row y, reaching
// this far (tiles) to each side of it.
inline float chasm_band_centre(float y) { return 22.0f + 3.0f * std::sin(y * 0.22f); }
inline constexpr float kChasmBandHalfWidth = 2.0f;

// Whether tile (x, y) of the chasm map lies in the chasm band (the bridge
// row included). Inline, so the server walks the map by the rule the
// generator draws it by.
inline bool chasm_tile(int x, int y) {
  return std::fabs(static_cast<float>(x) - chasm_band_centre(static_cast<float>(y))) < kChasmBandHalfWidth + 0.5f;
}
// The chasm map's blocked tiles: its border, and the band but for the bridge.
inline bool chasm_tile_blocked(int x, int y) {
  const bool border = x <= 0 || y <= 0 || x >= kChasmMapSize - 1 || y >= kChasmMapSize - 1;
  return border || (chasm_tile(x, y) && y != kChasmBridgeRow);
}

// Writes the chasm map's 2D file, the three scenes and the hill's top into
// `folder`. Throws
// std::runtime_error when a file cannot be written.
void write_3d_maps(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
