#include "tools/dev_world/boss_service.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "tools/dev_world/crowd.h"
#include "tools/dev_world/slime_hits.h"

namespace qm::dev_world {
namespace {

// Facing the viewer, as the other NPCs stand.
constexpr std::uint8_t kBossDirection = 5;

// The ring's tiles in the order they are tried: beside the player first,
// where the whole figure is on screen.
std::vector<Tile> ring_order(Tile player) {
  std::vector<Tile> out;
  for (int off = 0; off <= kBossDistance; ++off) {
    for (const int side : {1, -1}) {
      for (const int dy : {off, -off}) {
        const Tile t{player.x + side * kBossDistance, player.y + dy};
        if (std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
      }
    }
  }
  for (int dx = 1 - kBossDistance; dx < kBossDistance; ++dx) {
    for (const int dy : {kBossDistance, -kBossDistance}) out.push_back({player.x + dx, player.y + dy});
  }
  return out;
}

std::vector<NpcPlace>::iterator find_boss(std::vector<NpcPlace>& npcs) {
  return std::find_if(npcs.begin(), npcs.end(), [](const NpcPlace& npc) { return npc.kind == kBlackDemonKind; });
}

}  // namespace

const NpcPlace* standing_boss(const std::vector<NpcPlace>& npcs) {
  const auto it =
      std::find_if(npcs.begin(), npcs.end(), [](const NpcPlace& npc) { return npc.kind == kBlackDemonKind; });
  return it == npcs.end() ? nullptr : &*it;
}

BossAnswer stand_boss(std::vector<NpcPlace>& npcs, const DemoMap& map, Tile player,
                      const std::function<bool(Tile)>& free) {
  BossAnswer answer;
  const auto old = find_boss(npcs);
  std::optional<NpcPlace> was;
  if (old != npcs.end()) {
    was = *old;
    npcs.erase(old);
  }
  for (const Tile t : ring_order(player)) {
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
  const std::uint8_t now = std::min<std::uint8_t>(boss->health_percent, 100);
  boss->health_percent = now > kBossHitPercent ? static_cast<std::uint8_t>(now - kBossHitPercent) : 0;
  return true;
}

}  // namespace qm::dev_world
