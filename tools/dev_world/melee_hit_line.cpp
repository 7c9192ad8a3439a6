/*
 * Puts a sparring figure on a tile beside the player and has it strike the player's tile, using
 * two object events. The neighbour search picks one tile, and that tile feeds the stance, the
 * blow, the record and the returned place, so all four agree. Nothing is kept between calls.
 */
#include "tools/dev_world/melee_hit_line.h"

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/connection_views.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/slime_hits.h"

namespace qm::dev_world {
namespace {

constexpr std::uint16_t kShortFormBase = 30000;
constexpr std::uint16_t kObjectEventStand = 0;
constexpr std::size_t kNameAt = 15;
constexpr std::size_t kNameBytes = 11;
constexpr int kNeighbours[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

Bytes stance_bytes(Tile at, Tile facing) {
  // Ready to fight: the client lands a blow only from a character in that mode.
  return qm::test::MessageBuilder(kObjectEventId, kObjectEventStand)
      .u16(6, kSparringObjectId)
      .u16(8, static_cast<std::uint16_t>(at.x))
      .u16(10, static_cast<std::uint16_t>(at.y))
      .u16(12, kSparringPlayerType)
      .u8(14, direction_toward(at, facing))
      .text(kNameAt, std::string(kSparringName), kNameBytes)
      .u8(kPlayerEventDrawingAt + kDrawingCombatByte, 1)
      .length(kPlayerEventBytes)
      .bytes();
}

Bytes blow_bytes(Tile at, Tile target) {
  // The blow names the figure as 908 + 30000 = 30908, the short form of the id, while the stance
  // carries the plain 908. Offsets pass through int8 first, so a step of -1 travels as 0xFF.
  return qm::test::MessageBuilder(kObjectEventId, kAttackMotion)
      .u16(6, static_cast<std::uint16_t>(kSparringObjectId + kShortFormBase))
      .u8(8, direction_toward(at, target))
      .u8(9, static_cast<std::uint8_t>(static_cast<std::int8_t>(target.x - at.x)))
      .u8(10, static_cast<std::uint8_t>(static_cast<std::int8_t>(target.y - at.y)))
      .u16(11, static_cast<std::uint16_t>(kMeleeEffectKind))
      .u16(13, 0)
      .length(kObjectEventActionSize)
      .bytes();
}

}  // namespace

MeleeHitAnswer melee_hit_messages(Tile player, const std::function<bool(Tile)>& free) {
  for (const auto& [dx, dy] : kNeighbours) {
    const Tile at{player.x + dx, player.y + dy};
    // An empty `free` counts as no room, since calling an empty std::function would throw.
    if (!free || !free(at)) continue;
    // The stance must come first: it places the figure and sets the mode the blow depends on.
    return {{stance_bytes(at, player), blow_bytes(at, player)}, "hit from " + tile_text(at), {{kSparringObjectId, 0, at}}};
  }
  return {{}, "hit: no room beside the player", {}};
}

}  // namespace qm::dev_world
