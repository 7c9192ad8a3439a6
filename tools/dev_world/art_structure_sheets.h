// The world sheets of the structures a crusade's constructor plants (arrow
// and cannon guard towers, mana collector, detector): one standing picture
// for every facing and motion, since a structure neither turns nor walks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tests/support/asset_writer.h"
#include "tools/dev_world/world_generator.h"

namespace qm::dev_world {

inline constexpr int kStructureSheetWidth = 64;
inline constexpr int kStructureSheetHeight = 96;
// The pixel of the picture that stands on the structure's tile point.
inline constexpr int kStructureFootX = kStructureSheetWidth / 2;
inline constexpr int kStructureFootY = 92;

// The owner type (36..39) whose NPC sheets `archive` holds; 0 for any other.
int planted_structure_type(std::string_view archive);
std::vector<qm::test::TestSprite> structure_sprites(const PlaceholderArchive& archive, std::uint32_t seed);

}  // namespace qm::dev_world
