// The minimap's quest officer badges: a 4 x 4 grid of 48-pixel tiles, rows
// 0..2 the faces of the three officer kinds in four blinking frames, row 3
// the corner badges (column 0 plain, column 1 the flagged kind).
#pragma once

#include <filesystem>

#include "tools/dev_world/art_palette.h"

namespace qm::dev_world {

inline constexpr int kQuestFaceTile = 48;
inline constexpr char kQuestFacesFile[] = "sprites/interface/quest_faces.png";
// The plain corner badge's gold, which the road test looks for on the minimap.
inline constexpr Rgb8 kQuestBadgeGold{255, 214, 0};

void write_quest_faces(const std::filesystem::path& folder);

}  // namespace qm::dev_world
