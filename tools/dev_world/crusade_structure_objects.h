// The structures planted during a crusade as objects of the world: each
// stands on its tile as an NPC of its structure type, is named in every view
// block around the player while the war runs, and is taken away at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/dev_world/crusade_service.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// NPC ids past the crowd's monsters; one per structure built in the war.
inline constexpr std::uint16_t kFirstStructureObjectId = 12000;
static_assert(kFirstStructureObjectId + kMaxBuiltStructures < 30000, "ids stay below the short form's");

std::uint16_t built_structure_object_id(std::size_t index);

// The object event that puts structure `index` of the war on its tile.
Bytes structure_appear_bytes(const DemoCrusade& war, std::size_t index);

// Whether a structure built on `map` stands on the tile, and whether a
// guard tower stands within `reach` tiles of it on each axis.
bool structure_stands_on(const DemoCrusade& war, std::string_view map, Tile tile);
bool tower_within(const DemoCrusade& war, std::string_view map, Tile tile, int reach);

// The view block entries of the structures on `map` that fall inside a block
// around a player on `player`; none while no war runs.
void append_structure_entries(std::vector<Bytes>& entries, Tile player, const DemoCrusade& war, std::string_view map);

// The object events that take every built structure of `map` off the
// client's map; the war's list of built structures is emptied.
std::vector<Bytes> drop_built_structures(DemoCrusade& war, std::string_view map);

}  // namespace qm::dev_world
