// The crusade war bar's icon atlas (5 x 5 cells of 44 pixels) and the timed
// effect emblem sheet (31 x 30 cells at the offsets the row reads).
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr int kCrusadeAtlasSide = 220;
inline constexpr int kEmblemSheetWidth = 140;
inline constexpr int kEmblemSheetHeight = 215;

void write_crusade_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
