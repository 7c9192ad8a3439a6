// The stats the development server gives a character entering the map: full
// health, mana and stamina, level one and some experience toward level two,
// so the hotbar fills every bar and writes a number in each.
#pragma once

#include <cstdint>

#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// The balance table's maxima of mana and stamina (constants: the demo has no
// stats that grow; health's is kPlayerHitPoints) and the experience a level
// needs: the level times this.
inline constexpr std::int32_t kDemoMaxMp = 60;
inline constexpr std::int32_t kDemoMaxSp = 40;
inline constexpr std::int32_t kDemoExperiencePerLevel = 500;
inline constexpr std::int32_t kDemoLevel = 1;
inline constexpr std::uint32_t kDemoExperience = 120;

// The full player stats message (0x0FA40000).
Bytes player_stats_bytes();

}  // namespace qm::dev_world
