// The footprint the walk route lays ahead of the character.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr const char* kWalkPrintFile = "sprites/effects/walk_print.png";
inline constexpr int kWalkPrintWidth = 64;
inline constexpr int kWalkPrintHeight = 32;

// A sole pointing right (+x, the walking direction), light on black: it is
// added onto the ground, so black adds nothing.
void write_walk_print(const std::filesystem::path& folder);

}  // namespace qm::dev_world
