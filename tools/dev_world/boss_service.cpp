/*
 * Stands two monsters near the player and works out what attacks do to them. Both are placed by
 * walking a square ring of tiles in a fixed order and taking the first that passes every test. The
 * boss lives as an entry in the caller's NPC list, while the Viderid has a `StandingViderid` of
 * its own with an attack clock and a dead flag. Standing the Viderid starts that clock, later
 * calls repeat its attack when it is due, and strikes lower its health until death stops the
 * attacks.
 */
#include "tools/dev_world/boss_service.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "client/net/messages.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"
#include "tools/dev_world/slime_hits.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;
// The short form (id + 30000) of the death event: direction, damage, a
// packed word and the tile it fell on.
constexpr std::uint16_t kObjectEventDeath = 10;
constexpr std::uint16_t kShortFormIdBase = 30000;
constexpr std::size_t kObjectEventDeathSize = 19;

// Facing the viewer, as the other NPCs stand.
constexpr std::uint8_t kBossDirection = 5;

// The ring's tiles `distance` away in the order they are tried: beside the
// player first (on the `first_side`, 1 east or -1 west), where the whole
// figure is on screen.
std::vector<Tile> ring_order(Tile player, int distance, int first_side) {
  // For a player at 10,10 with distance 3 and west first, the order begins 7,10 then 13,10, then
  // 7,11 and 7,9, then 13,11 and 13,9.
  std::vector<Tile> out;
  for (int off = 0; off <= distance; ++off) {
    for (const int side : {first_side, -first_side}) {
      for (const int dy : {off, -off}) {
        const Tile t{player.x + side * distance, player.y + dy};
        // At `off` 0 both values of `dy` are 0, so the search drops the second copy of that tile.
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
      }
    }
  }
  // The side columns already hold the corners, so these rows stop one tile short at both ends.
  // Distance 3 gives 14 column tiles and 10 row tiles, 24 in all.
  for (int dx = 1 - distance; dx < distance; ++dx) {
    for (const int dy : {distance, -distance}) out.push_back({player.x + dx, player.y + dy});
  }
  return out;
}

Bytes viderid_move_bytes(Tile at, std::uint8_t direction) {
  const DemoNpcKind& kind = kDemoNpcKinds[kVideridKind];
  return npc_move_bytes(kVideridObjectId, static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                        static_cast<std::uint16_t>(kind.npc_type), direction, kind.view_name);
}

std::vector<NpcPlace>::iterator find_boss(std::vector<NpcPlace>& npcs) {
  return std::find_if(npcs.begin(), npcs.end(), [](const NpcPlace& npc) { return npc.kind == kBlackDemonKind; });
}

}  // namespace

const NpcPlace* standing_boss(const std::vector<NpcPlace>& npcs) {
  const auto it =
      std::find_if(npcs.begin(), npcs.end(), [](const NpcPlace& npc) { return npc.kind == kBlackDemonKind; });
  // The pointer leads into the vector itself, so adding or erasing an NPC, as `stand_boss` does,
  // can leave it dangling.
  return it == npcs.end() ? nullptr : &*it;
}

BossAnswer stand_boss(std::vector<NpcPlace>& npcs, const DemoMap& map, Tile player,
                      const std::function<bool(Tile)>& free) {
  BossAnswer answer;
  const auto old = find_boss(npcs);
  std::optional<NpcPlace> was;
  if (old != npcs.end()) {
    // Copied before the erase, which invalidates `old`. The entry leaves the list before the
    // search, so a `free` that reads the same list does not count the boss's old tile as taken.
    was = *old;
    npcs.erase(old);
  }
  for (const Tile t : ring_order(player, kBossDistance, 1)) {
    if (!map.inside(t.x, t.y) || !map.walkable(t.x, t.y) || hidden_behind_obstacle(map, t) || !free(t)) continue;
    if (was) {
      // Off the client's map where it stood, so it is not drawn twice.
      answer.messages.push_back(npc_move_bytes(kBossObjectId, -1, -1,
                                               static_cast<std::uint16_t>(kDemoNpcKinds[kBlackDemonKind].npc_type),
                                               kBossDirection, kDemoNpcKinds[kBlackDemonKind].view_name));
    }
    npcs.push_back({kBossObjectId, kBlackDemonKind, t, 100});
    answer.messages.push_back(npc_move_bytes(kBossObjectId, static_cast<std::int16_t>(t.x),
                                             static_cast<std::int16_t>(t.y),
                                             static_cast<std::uint16_t>(kDemoNpcKinds[kBlackDemonKind].npc_type),
                                             kBossDirection, kDemoNpcKinds[kBlackDemonKind].view_name));
    answer.record = "boss " + std::to_string(t.x) + "," + std::to_string(t.y);
    return answer;
  }
  // The old boss returns with the tile and health it had, though now at the end of the list. No
  // message is needed, since the client was never told it left.
  if (was) npcs.push_back(*was);
  answer.record = "boss refused: no room";
  return answer;
}

bool strike_boss(std::vector<NpcPlace>& npcs, const MotionRequest& request) {
  if (request.type != kAttackMotion || !request.long_form) return false;
  const auto boss = find_boss(npcs);
  if (boss == npcs.end()) return false;
  // The client names what stands on the aimed tile; either identifies it.
  if (boss->object_id != request.target_object_id && !(boss->tile == request.target)) return false;
  // Capped at 100 first, then lowered without wrapping below 0: 100 becomes 90, and 10 becomes 0
  // because it is not above the hit. At 0 the boss stays in the list and further attacks still
  // count as striking it.
  const std::uint8_t now = std::min<std::uint8_t>(boss->health_percent, 100);
  boss->health_percent = now > kBossHitPercent ? static_cast<std::uint8_t>(now - kBossHitPercent) : 0;
  return true;
}

BossAnswer stand_viderid(StandingViderid& viderid, const DemoMap& map, Tile player,
                         const std::function<bool(Tile)>& free, std::uint64_t now_ms) {
  BossAnswer answer;
  if (viderid.present) {
    // Off the client's map where it stood, so it is not drawn twice.
    answer.messages.push_back(viderid_move_bytes({-1, -1}, kBossDirection));
    // Cleared before the search and not restored if no tile is found, unlike the boss. A dead
    // Viderid is still `present`, so its body is taken off the client's map as well.
    viderid.present = false;
  }
  for (const Tile t : ring_order(player, kVideridDistance, -1)) {
    if (!map.inside(t.x, t.y) || !map.walkable(t.x, t.y) || hidden_behind_obstacle(map, t) || !free(t)) continue;
    viderid.present = true;
    viderid.dead = false;
    viderid.place = {kVideridObjectId, kVideridKind, t, kVideridHealthPercent};
    // The first attack goes out with this answer, so the clock starts here and the next is due
    // kVideridAttackMs later.
    viderid.last_attack_ms = now_ms;
    answer.messages.push_back(viderid_move_bytes(t, direction_toward(t, player)));
    answer.messages.push_back(monster_attack_bytes(kVideridObjectId, t, player));
    answer.record = "viderid " + std::to_string(t.x) + "," + std::to_string(t.y) + " health " +
                    std::to_string(kVideridHealthPercent);
    return answer;
  }
  answer.record = "viderid refused: no room";
  return answer;
}

std::optional<Bytes> viderid_attack(StandingViderid& viderid, Tile player, std::uint64_t now_ms) {
  // With the last attack at 10000, a call at 11499 gives nothing and one at 11500 attacks. The
  // subtraction is unsigned, so `now_ms` has to come from the same clock as the earlier calls and
  // not run backwards.
  if (!viderid.present || viderid.dead || now_ms - viderid.last_attack_ms < kVideridAttackMs) return std::nullopt;
  viderid.last_attack_ms = now_ms;
  return monster_attack_bytes(kVideridObjectId, viderid.place.tile, player);
}

Bytes object_death_bytes(std::uint16_t object_id, Tile at, std::uint8_t direction, std::int32_t damage) {
  // Filled with zeros first; bytes 13 and 14, the packed word, are not written below and stay 0.
  Bytes out(kObjectEventDeathSize, 0);
  net::put_u32(out.data(), kObjectEventId);
  net::put_u16(out.data() + 4, kObjectEventDeath);
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(object_id + kShortFormIdBase));
  out[8] = direction;
  net::put_u32(out.data() + 9, static_cast<std::uint32_t>(damage));
  net::put_u16(out.data() + 15, static_cast<std::uint16_t>(at.x));
  net::put_u16(out.data() + 17, static_cast<std::uint16_t>(at.y));
  return out;
}

std::optional<Bytes> strike_viderid(StandingViderid& viderid, const MotionRequest& request) {
  if (!viderid.present || viderid.dead || request.type != kAttackMotion || !request.long_form) return std::nullopt;
  NpcPlace& place = viderid.place;
  if (place.object_id != request.target_object_id && !(place.tile == request.target)) return std::nullopt;
  const std::uint8_t now = std::min<std::uint8_t>(place.health_percent, 100);
  // From 25 percent the blows leave 15, then 5, then 0, so the third one kills. The damage told to
  // the client is the fixed kVideridHit, whatever share of health was taken.
  place.health_percent = now > kBossHitPercent ? static_cast<std::uint8_t>(now - kBossHitPercent) : 0;
  // Turned toward the tile the attack came from, which need not be the way it faced before.
  const std::uint8_t facing = direction_toward(place.tile, request.from);
  if (place.health_percent > 0) return object_damage_bytes(place.object_id, facing, kVideridHit, false);
  // Only `dead` is set: `present` stays true so that the next `stand_viderid` knows there is a
  // body to remove.
  viderid.dead = true;
  return object_death_bytes(place.object_id, place.tile, facing, kVideridHit);
}

}  // namespace qm::dev_world
