// The NPC field ids the game-master tools edit and the three groups the NPCs
// tab lays them out in; the admin NPC editor speaks the same ids.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "client/gm/tester_menu/npcs_state.h"

namespace tester_menu {

inline constexpr int kNpcFieldGroupCore = 0;
inline constexpr int kNpcFieldGroupCombat = 1;
inline constexpr int kNpcFieldGroupAi = 2;

// In layout order.
extern const std::array<NpcFieldDef, 12> core_fields;
extern const std::array<NpcFieldDef, 13> combat_fields;
extern const std::array<NpcFieldDef, 4> ai_fields;

// Empty for any other group number.
std::span<const NpcFieldDef> npc_field_group(int group);
// True for an id of any of the three groups.
bool is_group_field(std::int32_t field_id);

}  // namespace tester_menu
