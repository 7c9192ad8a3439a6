// The walk-to trail: while a step sends the player to an NPC, pulsing gold
// dots on every second tile from the player toward the nearest NPC of that
// type, drawn on the ground under the objects.
#pragma once

#include <cstdint>

class CGame;

namespace qm::client::navi {

inline constexpr int kWalkTileSize = 32;
// Farther objects (Manhattan, in tiles) are not led to.
inline constexpr int kWalkMaxDistance = 96;
// The object window is scanned at most this often; the cached target is used
// in between.
inline constexpr std::uint32_t kWalkSearchMs = 250;
inline constexpr int kWalkNearTiles = 3;
inline constexpr std::uint32_t kWalkWaveStepMs = 160;
inline constexpr std::uint32_t kWalkPulseMs = 1500;
inline constexpr std::uint32_t kWalkPulseRiseMs = 675;

// The tile of the nearest object of `type` in the map's object window, by
// Manhattan distance from the player under kWalkMaxDistance; the first seen
// (column by column) wins a tie. False without a map, a player or a match.
bool find_walk_target(const CGame& game, int type, int& out_x, int& out_y);

// Once a frame from the world pass; tile (tx, ty) lies on the screen at
// ((tx - origin_x) * 32 - offset_x, (ty - origin_y) * 32 - offset_y).
void draw_walk_path(CGame& game, int origin_x, int origin_y, int offset_x, int offset_y);

// The alpha (33..150) of the trail's k-th dot (from 1) at a time: it rises for
// 675 ms and falls for 825 ms, each dot 160 ms behind the one before it.
int walk_dot_alpha(std::uint32_t now_ms, int k);

}  // namespace qm::client::navi
