// The Character tab's card icons ("sprites/effects/tester_act_*.png"): one
// pale sign per card on transparency, which the tab tints gold, or brighter
// under the pointer.
#pragma once

#include <array>
#include <filesystem>

namespace qm::dev_world {

// The tab draws each from its (0, 0, 64, 64) corner.
inline constexpr int kTesterIconSize = 64;

// In card order: reset, contribution, majestic, enemy kills, gold, crits,
// skills, crush.
inline constexpr std::array<const char*, 8> kTesterActionIcons = {
    "sprites/effects/tester_act_reset.png",   "sprites/effects/tester_act_contribution.png",
    "sprites/effects/tester_act_majestic.png", "sprites/effects/tester_act_ek.png",
    "sprites/effects/tester_act_gold.png",    "sprites/effects/tester_act_crits.png",
    "sprites/effects/tester_act_skills.png",  "sprites/effects/tester_act_crush.png"};

// Throws std::runtime_error when a file cannot be written.
void write_tester_action_icons(const std::filesystem::path& folder);

}  // namespace qm::dev_world
