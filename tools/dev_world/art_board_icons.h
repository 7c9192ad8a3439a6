// The NPC windows' button icons ("sprites/effects/npci_*.png", 64 x 64):
// the bounty board's list, coins, info, close and upgrade buttons and the
// NPC panel's option icons; the panel's portraits ("npcp_*.png", 164 x 164),
// one per demo NPC name, and the ring drawn over them.
#pragma once

#include <filesystem>
#include <string>

namespace qm::dev_world {

inline constexpr int kBoardIconSide = 64;
inline constexpr const char* kBoardIconNames[] = {"list", "coins", "info", "close", "upgrade"};

// The option icons the board's set does not already draw.
inline constexpr const char* kNpcOptionIconNames[] = {
    "chest", "talk", "scroll", "helmet", "sword", "shield", "search", "bank", "bag",
    "hammer", "anvil", "moon", "potion", "trophy", "mail", "book", "paw", "horseshoe"};
inline constexpr int kNpcPortraitSide = 164;
inline constexpr const char* kNpcRingFile = "npcp_ring.png";

void write_board_icons(const std::filesystem::path& folder);
// "npcp_" + the name with letters and digits lower-cased, anything else "_".
std::string npc_portrait_name(const std::string& npc_name);
void write_npc_portraits(const std::filesystem::path& folder);

}  // namespace qm::dev_world
