// The development world's middle land, the map the client knows as
// "2ndmiddle": it casts there, and there its landmark, the wanted board,
// stands. The demo map fills the land's north-west corner, pond and people
// and all, so the fishing trip keeps its tile both ways; the land runs on
// south and east past the board, whose model the land's 3D file holds where
// the client looks for it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "tests/support/amd_writer.h"
#include "tools/dev_world/fishing_grounds.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr const char* kMiddleLandMapKey = kFishingMapKey;
inline constexpr const char* kMiddleLandMapPath = kFishingMapPath;
inline constexpr const char* kMiddleLandScenePath = "mapdata/2ndmiddle.m3d";
inline constexpr int kMiddleLandWidth = 96;
inline constexpr int kMiddleLandHeight = 120;
// The board's tiles (inclusive), blocked for walkers.
inline constexpr int kBoardX0 = 80, kBoardY0 = 102, kBoardX1 = 82, kBoardY1 = 104;
// South of the board, which stands in view north of it, clear of the map's
// name along the screen's top.
inline constexpr Tile kBoardArrival{81, kBoardY1 + 3};

inline bool on_board(int x, int y) { return x >= kBoardX0 && x <= kBoardX1 && y >= kBoardY0 && y <= kBoardY1; }
// Blocked whatever the demo map's corner holds: the land's border and the
// board. Inline, so the server walks the land by the rule the generator
// writes it by.
inline bool middle_land_tile_blocked(int x, int y) {
  const bool border = x <= 0 || y <= 0 || x >= kMiddleLandWidth - 1 || y >= kMiddleLandHeight - 1;
  return border || on_board(x, y);
}

// Writes the land's 2D map, the demo map's tiles `demo_records` (row after
// row, kDemoMapSize a row) in its corner, and its 3D file into `folder`.
// Throws std::runtime_error when a file cannot be written.
void write_middle_land(const std::filesystem::path& folder, std::uint32_t seed,
                       const std::vector<qm::test::AmdRecord>& demo_records);

}  // namespace qm::dev_world
