// The crusade structures' pictures: the constructor's card sheet (one
// 300-pixel cell per structure; rows Vuzariv, Zazuvi and greyed) that the
// placement ghost also cuts, and the guide map's small marker pictures of
// the shield generator, the magic generator and the mana stone.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr int kStructureCell = 300;
inline constexpr int kStructureCards = 4;
inline constexpr int kStructureRows = 3;
inline constexpr int kMarkerPictureSide = 32;
inline constexpr int kFirstMarkerKind = 40;
inline constexpr int kLastMarkerKind = 42;

void write_crusade_structure_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
