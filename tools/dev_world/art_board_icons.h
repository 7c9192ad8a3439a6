// The NPC windows' button icons ("sprites/effects/npci_*.png", 64 x 64):
// the bounty board's list, coins, info, close and upgrade buttons.
#pragma once

#include <filesystem>

namespace qm::dev_world {

inline constexpr int kBoardIconSide = 64;
inline constexpr const char* kBoardIconNames[] = {"list", "coins", "info", "close", "upgrade"};

void write_board_icons(const std::filesystem::path& folder);

}  // namespace qm::dev_world
