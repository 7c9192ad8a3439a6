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

// Directions 1 north .. 8 north-west, clockwise, from `from` toward `to`;
// south on the tile itself.
std::uint8_t direction_toward(Tile from, Tile to);

// A monster's attack event (the short form of action 3) from `at`, facing
// and aimed at `target`.
Bytes monster_attack_bytes(std::uint16_t object_id, Tile at, Tile target);

// The Slime's attack event (the short form, aimed at the player) and then
// the cast event; none when no Slime stands among `npcs`.
std::vector<Bytes> monster_magic_messages(const std::vector<NpcPlace>& npcs, Tile player);

}  // namespace qm::dev_world
