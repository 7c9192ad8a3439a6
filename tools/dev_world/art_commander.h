// The crusade role windows' pictures: the tab and help icons, the
// battlefield map of "2ndmiddle", its mana stone, glow and shadow, the
// player's mark, the construction coin and the recruitable units' sheet.
#pragma once

#include <filesystem>

namespace qm::dev_world {

// Six 300 x 300 unit cells side by side; row 1 repeats row 0 greyed out.
inline constexpr int kUnitCell = 300;
inline constexpr int kUnitPictures = 6;
inline constexpr int kBattlefieldPictureSide = 250;

void write_commander_art(const std::filesystem::path& folder);

}  // namespace qm::dev_world
