// The demo world's weapon-stow settings: the bag's sword and shield carried
// on the back while the demo body stands or walks.
#pragma once

#include <filesystem>
#include <string>

namespace qm::dev_world {

inline constexpr const char* kWeaponStowFile = "contents/weapon_stow.json";
// The body's motions the anchors are written for (stand and walk out of
// combat; in combat nothing is stowed).
inline constexpr int kStowStandMotion = 0;
inline constexpr int kStowWalkMotion = 2;
// Half pixels above the draw point: about the shoulders of the demo body.
inline constexpr int kStowAnchorY = -84;

std::string demo_weapon_stow_file();
void write_weapon_stow(const std::filesystem::path& folder);

}  // namespace qm::dev_world
