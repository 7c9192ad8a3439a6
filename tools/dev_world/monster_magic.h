// "/dev magic": the demo Slime attacks the player, then casts its monster
// magic at the player's tile, so that its monster effect file plays.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kMonsterMagicLine = "/dev magic";
// The world event's cast kind: monster magics are 100..199.
inline constexpr std::int16_t kSlimeMagicKind = 100;

// The Slime's attack event (the short form, aimed at the player) and then
// the cast event; none when no Slime stands among `npcs`.
std::vector<Bytes> monster_magic_messages(const std::vector<NpcPlace>& npcs, Tile player);

}  // namespace qm::dev_world
