// "/dev hit": Bram, ready to fight, steps up beside the player and lands a
// melee blow on them, so the client's slash, flash and shake can be seen.
// The blow comes from a character: the client marks blows only from those.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::string_view kMeleeHitLine = "/dev hit";
inline constexpr std::uint16_t kSparringObjectId = 908;
inline constexpr std::string_view kSparringName = "Bram";
inline constexpr std::uint16_t kSparringPlayerType = 1;
// The attack effect kind of an ordinary melee blow.
inline constexpr std::int16_t kMeleeEffectKind = 20;
inline constexpr std::size_t kPlayerEventBytes = 165;
inline constexpr std::size_t kPlayerEventDrawingAt = 26;
inline constexpr std::size_t kDrawingCombatByte = 4;

struct MeleeHitAnswer {
  std::vector<Bytes> messages;
  std::string record;
  // Bram where he stays standing.
  std::vector<NpcPlace> stood;
};

// Bram's stance on the first of the player's eight neighbours (north first,
// clockwise) that `free` allows, then his blow at the player's tile; no
// messages when every neighbour is taken.
MeleeHitAnswer melee_hit_messages(Tile player, const std::function<bool(Tile)>& free);

}  // namespace qm::dev_world
