// The development world's 3D map files: the demo map again in 3D (houses
// whose roofs lift, trees, a hill, a pool, a lava pit and grass), a small
// snowy map cut by a chasm, and the backdrop of character creation. All are
// derived from the seed, so a run repeats byte for byte.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/dev_world/art_middle_land.h"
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
// The quarry's middle tile likewise.
inline constexpr const char* kDemo3dQuarryPath = "mapdata/huntzone3d_quarry.txt";
// The chasm map: a plain 2D map and its scene.
inline constexpr const char* kChasmMapKey = "chasm3d";
inline constexpr const char* kChasmMapPath = "mapdata/chasm3d.amd";
inline constexpr const char* kChasmScenePath = "mapdata/chasm3d.m3d";
inline constexpr int kChasmMapSize = 48;
// The one row where a bridge crosses the chasm.
inline constexpr int kChasmBridgeRow = 24;
// The outside level the chasm map's rim is raised to (metres).
inline constexpr float kChasmOutsideLevel = 0.3f;
// The frost map: a snowfield round a frozen lake, which the quarry's gate
// on the demo map's 3D copy leads to. The lake's tiles (inclusive) are holes
// in the floor, so the ground gives way to the ice.
inline constexpr const char* kFrostMapKey = "frost3d";
inline constexpr const char* kFrostMapPath = "mapdata/frost3d.amd";
inline constexpr const char* kFrostScenePath = "mapdata/frost3d.m3d";
inline constexpr int kFrostMapSize = 32;
inline constexpr int kLakeX0 = 11, kLakeY0 = 9, kLakeX1 = 20, kLakeY1 = 14;
// South of the lake, which lies in view north of it.
inline constexpr Tile kFrostArrival{(kLakeX0 + kLakeX1) / 2, kLakeY1 + 3};
inline bool frost_tile_blocked(int x, int y) {
  return x <= 0 || y <= 0 || x >= kFrostMapSize - 1 || y >= kFrostMapSize - 1;
}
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
inline constexpr const char* kScenePaths[] = {kDemo3dScenePath, kChasmScenePath, kBackdropScenePath, kFrostScenePath,
                                              kMiddleLandScenePath};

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
  // The quarry, far from the middle, the hill and the gate: a rock mound
  // (the mountain bytes), a ledge the rock-everywhere flag turns to rock, a
  // light-mapped block, a spring (a water mesh), a wooden deck (a floor
  // polygon), stairs down into the ground and a 2D object shown in 3D
  // alone. No quarry when no spot of the map is clear enough.
  std::optional<Tile> quarry;
};

// The quarry's features, relative to its middle tile (tiles).
struct QuarryPlan {
  Tile mound;           // the mound's top; it reaches kQuarryMoundRadius tiles
  Tile ledge_from;      // the ledge's north-west tile
  Tile ledge_to;        // and its south-east tile
  Tile lit_block;       // the light-mapped block
  Tile spring_from;     // the spring's west tile; two tiles wide, holes in the floor
  Tile deck_from;       // the deck's north-west tile; two by two tiles
  Tile stairs_top;      // the stairs' first tile; they run south
  Tile shown_2d;        // the tile whose 2D object shows in 3D only
  Tile gate;            // the gate to the frost map
};
inline constexpr float kQuarryMoundRadius = 2.0f;
inline constexpr float kQuarryMoundPeak = 2.0f;   // metres
inline constexpr float kQuarryLedgeHeight = 1.0f; // metres
inline constexpr float kQuarryDeckLevel = 0.45f;  // metres
inline constexpr int kQuarryStairsTiles = 3;
inline constexpr int kQuarryStairsSteps = 4;
// Above the lava plane under every hole of the map.
inline constexpr float kQuarryStairsDepth = 0.4f;  // metres
// Inline, so the server finds the gate without the generator's pictures.
inline QuarryPlan quarry_plan(Tile m) {
  QuarryPlan p;
  p.mound = {m.x + 3, m.y - 3};
  p.ledge_from = {m.x - 5, m.y - 4};
  p.ledge_to = {m.x - 3, m.y - 3};
  p.lit_block = {m.x, m.y - 4};
  p.spring_from = {m.x - 2, m.y - 1};
  p.deck_from = {m.x + 2, m.y + 1};
  p.stairs_top = {m.x - 4, m.y};
  p.shown_2d = {m.x + 1, m.y - 2};
  p.gate = m;
  return p;
}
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

// Writes the chasm and frost maps' 2D files, the four scenes, the hill's
// top and the quarry's middle into
// `folder`. Throws
// std::runtime_error when a file cannot be written.
void write_3d_maps(const std::filesystem::path& folder, std::uint32_t seed);

}  // namespace qm::dev_world
