/*
 * Turns the first slime among the given NPC places into an attack event followed by a cast event,
 * both aimed at the player's tile. The attack carries a facing and one-byte offsets, the cast two
 * full 16-bit positions. The facing and attack builders hold no state and can be used alone.
 */
#include "tools/dev_world/monster_magic.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/slime_hits.h"

namespace qm::dev_world {
namespace {

constexpr std::uint16_t kShortFormBase = 30000;
constexpr std::size_t kSlimeKind = 0;
constexpr std::uint32_t kWorldEvent = 0x0FA314DB;
constexpr std::uint16_t kEventCast = 0x0A0D;
constexpr std::size_t kCastEventSize = 18;

int sign(int v) { return (v > 0) - (v < 0); }

// Each offset travels as one signed byte, so 200 tiles is sent as 127; a bare cast would wrap it
// to -56.
std::int8_t offset(int v) { return static_cast<std::int8_t>(std::clamp(v, -127, 127)); }

}  // namespace

std::uint8_t direction_toward(Tile from, Tile to) {
  // Rows follow the sign of y and columns the sign of x. From (5,5) to (8,2) is row 0, column 2,
  // which gives 2, north-east. Uneven distances still count as diagonal: 1 east and 9 south gives
  // 4.
  static constexpr std::uint8_t kTable[3][3] = {{8, 1, 2}, {7, 5, 3}, {6, 5, 4}};
  return kTable[sign(to.y - from.y) + 1][sign(to.x - from.x) + 1];
}

Bytes monster_attack_bytes(std::uint16_t object_id, Tile at, Tile target) {
  return qm::test::MessageBuilder(kObjectEventId, kAttackMotion)
      .u16(6, static_cast<std::uint16_t>(object_id + kShortFormBase))
      .u8(8, direction_toward(at, target))
      .u8(9, static_cast<std::uint8_t>(offset(target.x - at.x)))
      .u8(10, static_cast<std::uint8_t>(offset(target.y - at.y)))
      .length(kObjectEventActionSize)
      .bytes();
}

std::vector<Bytes> monster_magic_messages(const std::vector<NpcPlace>& npcs, Tile player) {
  const auto slime =
      std::find_if(npcs.begin(), npcs.end(), [](const NpcPlace& npc) { return npc.kind == kSlimeKind; });
  if (slime == npcs.end()) return {};
  const Tile at = slime->tile;
  Bytes attack = monster_attack_bytes(slime->object_id, at, player);
  Bytes cast = qm::test::MessageBuilder(kWorldEvent, kEventCast)
                   .i16(6, static_cast<std::int16_t>(at.x))
                   .i16(8, static_cast<std::int16_t>(at.y))
                   .i16(10, static_cast<std::int16_t>(player.x))
                   .i16(12, static_cast<std::int16_t>(player.y))
                   .i16(14, kSlimeMagicKind)
                   .i16(16, 0)
                   .length(kCastEventSize)
                   .bytes();
  return {std::move(attack), std::move(cast)};
}

}  // namespace qm::dev_world
