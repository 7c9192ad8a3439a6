/*
 * Turns the caster line into one answer of three messages: the monster on its tile, its breath at
 * the player and its volley onto the tiles around them. caster_ring lists candidate tiles in order
 * of preference, answer_caster_line takes the first that passes its tests, and the two byte
 * builders lay out the attacks. The StandingCaster passed in is the state kept between calls; it
 * ends up either on the new tile or as it was.
 */
#include "tools/dev_world/caster_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::size_t kBreathSize = 18;
// A 14-byte head and eight targets of 4 bytes each make 46, so this and kVolleyTargets must change
// together.
constexpr std::size_t kVolleySize = 46;
constexpr std::size_t kVolleyTargets = 8;

// Lists only the two columns four tiles east and west. At offset 0 both signs of dy give the same
// tile, which the search drops, so 18 tiles come out: for a player on 32,32 they start 36,32, then
// 28,32, 36,33 and 36,31.
std::vector<Tile> caster_ring(Tile player) {
  std::vector<Tile> out;
  for (int off = 0; off <= kCasterDistance; ++off) {
    for (const int side : {1, -1}) {
      for (const int dy : {off, -off}) {
        const Tile t{player.x + side * kCasterDistance, player.y + dy};
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
      }
    }
  }
  return out;
}

}  // namespace

Bytes caster_breath_bytes(Tile at, Tile target, std::uint8_t direction) {
  qm::test::MessageBuilder m(net::kMsgNotify, kCasterBreathNotice);
  m.u16(6, kCasterObjectId)
      .i16(8, static_cast<std::int16_t>(at.x))
      .i16(10, static_cast<std::int16_t>(at.y))
      .i16(12, static_cast<std::int16_t>(target.x))
      .i16(14, static_cast<std::int16_t>(target.y))
      .u8(16, direction);
  m.length(kBreathSize);
  return m.bytes();
}

Bytes caster_volley_bytes(Tile at, const std::vector<Tile>& targets) {
  qm::test::MessageBuilder m(net::kMsgNotify, kCasterVolleyNotice);
  const std::size_t count = std::min(targets.size(), kVolleyTargets);
  m.u16(6, kCasterObjectId)
      .i16(8, static_cast<std::int16_t>(at.x))
      .i16(10, static_cast<std::int16_t>(at.y))
      .u8(12, static_cast<std::uint8_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    m.i16(14 + 4 * i, static_cast<std::int16_t>(targets[i].x)).i16(16 + 4 * i, static_cast<std::int16_t>(targets[i].y));
  }
  m.length(kVolleySize);
  return m.bytes();
}

CasterAnswer answer_caster_line(StandingCaster& caster, const DemoMap& map, Tile player,
                                const std::function<bool(Tile)>& free) {
  CasterAnswer answer;
  const StandingCaster before = caster;
  // Cleared before the search so that a `free` that looks at this caster doesn't count its old
  // tile as taken; the copy puts it back when no tile is found.
  caster.present = false;
  for (const Tile t : caster_ring(player)) {
    // The bounds test comes first because the ring can reach past the map's edge.
    if (!map.inside(t.x, t.y) || !map.walkable(t.x, t.y) || hidden_behind_obstacle(map, t) || !free(t)) continue;
    const DemoNpcKind& kind = kDemoNpcKinds[kCasterKind];
    const std::uint8_t facing = direction_toward(t, player);
    answer.messages.push_back(npc_move_bytes(kCasterObjectId, static_cast<std::int16_t>(t.x),
                                             static_cast<std::int16_t>(t.y),
                                             static_cast<std::uint16_t>(kind.npc_type), facing, kind.view_name));
    answer.messages.push_back(caster_breath_bytes(t, player, facing));
    std::vector<Tile> around;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx != 0 || dy != 0) around.push_back({player.x + dx, player.y + dy});
      }
    }
    answer.messages.push_back(caster_volley_bytes(t, around));
    answer.record = "caster " + std::to_string(t.x) + "," + std::to_string(t.y);
    caster.present = true;
    caster.place = {kCasterObjectId, kCasterKind, t};
    return answer;
  }
  caster = before;
  answer.record = "caster refused: no room";
  return answer;
}

}  // namespace qm::dev_world
