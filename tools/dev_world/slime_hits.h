// The demo Slime takes hits: an attack aimed at it is answered with the
// object event of its damage, 35 a blow and a 120 critical every third, so
// the client's damage numbers can be seen in every style.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "tools/dev_world/game_requests.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kAttackMotion = 3;
inline constexpr std::uint16_t kObjectEventDamage = 6;
inline constexpr std::int32_t kSlimeHit = 35;
inline constexpr std::int32_t kSlimeCrushHit = 120;
inline constexpr int kSlimeCrushEvery = 3;
inline constexpr std::size_t kObjectEventActionSize = 15;

// The damage event of one hit on `object_id` (the short form the client
// reads actions from), the critical bit set for a crush.
Bytes object_damage_bytes(std::uint16_t object_id, std::uint8_t direction, std::int32_t damage, bool critical);

// The event for an attack on the Slime among `npcs`, counting `hits`; none
// for any other motion or target.
std::optional<Bytes> slime_hit_answer(const std::vector<NpcPlace>& npcs, const MotionRequest& request, int& hits);

}  // namespace qm::dev_world
