// The demo map's houses as the generator draws them and the server reads
// them back from the map file: the sheet they come from and the tiles each
// of its frames covers around the tile it is anchored on.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "client/core/loading/stages_tiles.h"

namespace qm::dev_world {

inline constexpr const char* kDemoBuildingArchive = "objects/objects1";

// Building sheets: frame 0 a house three tiles wide, frame 1 a hut two wide,
// both two rows deep. The frame is anchored on one tile of its bottom row;
// the footprint names the tiles it covers around that anchor.
inline constexpr int kBuildingVariants = 2;
struct BuildingFootprint {
  int left = 0;   // tiles left of the anchor
  int right = 0;  // tiles right of it
  int depth = 0;  // rows above it
};
inline constexpr BuildingFootprint kBuildingFootprints[kBuildingVariants] = {{1, 1, 1}, {0, 1, 1}};
// Any frame but the hut's is the house.
inline constexpr BuildingFootprint building_footprint(int frame) { return kBuildingFootprints[frame == 1 ? 1 : 0]; }

// The client's tile set of `archive`; throws std::logic_error when its
// tables hold none.
inline const qm::loading::StageSet& demo_tile_set(std::string_view archive) {
  for (std::span<const qm::loading::StageSet> sets :
       {qm::loading::kTileSetsA, qm::loading::kTileSetsB, qm::loading::kTileSetsC}) {
    for (const qm::loading::StageSet& set : sets) {
      if (std::string_view(set.archive) == archive) return set;
    }
  }
  throw std::logic_error("no tile set named " + std::string(archive));
}

// The sprite key the demo map's houses are drawn with.
inline std::int16_t demo_building_sprite() {
  return static_cast<std::int16_t>(demo_tile_set(kDemoBuildingArchive).first);
}

}  // namespace qm::dev_world
