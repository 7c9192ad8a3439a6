// The quest officer's mark in the NPC marker list names an NPC-table entry
// of its own: its sprite type is one the minimap draws as an officer badge,
// while the officer standing in the world keeps the type its look and its
// quest board menu need (the view block's NPC takes its look from the table).
#pragma once

#include <cstdint>

namespace qm::dev_world {

inline constexpr std::int16_t kOfficerMarkNpcType = 190;
inline constexpr std::uint16_t kOfficerMarkSpriteType = 112;
inline constexpr char kOfficerMarkName[] = "Quest Officer";

}  // namespace qm::dev_world
