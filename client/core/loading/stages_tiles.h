// Loading stages 4, 8 and 12: map tiles, map objects and the item sheets.
#pragma once

#include <span>

#include "client/core/loading/stages_sets.h"

namespace qm::loading {

extern const std::span<const StageSet> kTileSetsA;  // after "tiles/maptiles1" and the structures
extern const std::span<const StageSet> kTileSetsB;
extern const std::span<const StageSet> kTileSetsC;

inline constexpr const char* kItemSpriteMetadataPath = "contents/ItemSpriteMetadata.json";

void run_tiles_a_stage(SpriteTablesState& tables);
void run_tiles_b_stage(SpriteTablesState& tables);
// `metadata_path` is where the item sprite metadata is read from.
void run_tiles_c_stage(SpriteTablesState& tables, const char* metadata_path = kItemSpriteMetadataPath);

}  // namespace qm::loading
