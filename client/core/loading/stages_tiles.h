// Loading stages 4, 8 and 12: map tiles, map objects and the item sheets.
#pragma once

#include <span>

#include "client/core/loading/stages_sets.h"
#include "client/windows/items/item_sprite_metadata.h"

namespace qm::loading {

// The ground sheet stage 4 opens first; its key 24 is flood-keyed black.
inline constexpr StageSet kMapTiles1{"tiles/maptiles1", 0, 32, true};
extern const std::span<const StageSet> kTileSetsA;  // after kMapTiles1 and the structures
extern const std::span<const StageSet> kTileSetsB;
extern const std::span<const StageSet> kTileSetsC;
// Into the sprite table, after kTileSetsC.
inline constexpr StageSet kItemDynamic{"objects/item-dynamic", 400, 3, false};

inline constexpr const char* kItemSpriteMetadataPath = kItemSpriteMetadataFile;

void run_tiles_a_stage(SpriteTablesState& tables);
void run_tiles_b_stage(SpriteTablesState& tables);
// `metadata_path` is where the item sprite metadata is read from.
void run_tiles_c_stage(SpriteTablesState& tables, const char* metadata_path = kItemSpriteMetadataPath);

}  // namespace qm::loading
