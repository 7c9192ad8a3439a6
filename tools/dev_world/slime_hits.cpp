/*
 * Answers an attack on the demo Slime with a damage event. slime_hit_answer filters the request,
 * finds the target and picks the damage, then object_damage_bytes lays out the message. The hit
 * count belongs to the caller, who must pass the same variable each time for the critical rhythm
 * to hold.
 */
#include "tools/dev_world/slime_hits.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tools/dev_world/crowd.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

// Object ids above this are the short form, which carries actions.
constexpr std::uint16_t kShortFormBase = 30000;
constexpr std::uint16_t kCriticalBit = 0x80;
constexpr std::size_t kSlimeKind = 0;

}  // namespace

Bytes object_damage_bytes(std::uint16_t object_id, std::uint8_t direction, std::int32_t damage, bool critical) {
  Bytes out(kObjectEventActionSize, 0);
  net::put_u32(out.data(), kObjectEventId);
  net::put_u16(out.data() + 4, kObjectEventDamage);
  // Object 12, for example, goes out as 30012.
  net::put_u16(out.data() + 6, static_cast<std::uint16_t>(object_id + kShortFormBase));
  out[8] = direction;
  net::put_u32(out.data() + 9, static_cast<std::uint32_t>(damage));
  net::put_u16(out.data() + 13, critical ? kCriticalBit : 0);
  return out;
}

std::optional<Bytes> slime_hit_answer(const std::vector<NpcPlace>& npcs, const MotionRequest& request, int& hits) {
  if (request.type != kAttackMotion || !request.long_form) return std::nullopt;
  const auto slime = std::find_if(npcs.begin(), npcs.end(), [&](const NpcPlace& npc) {
    // The client names what stands on the aimed tile; either identifies it.
    return npc.kind == kSlimeKind && (npc.object_id == request.target_object_id || npc.tile == request.target);
  });
  if (slime == npcs.end()) return std::nullopt;
  // Runs 1, 2, 3, 1 and so on, with 3 the critical blow. Attacks that miss the Slime have returned
  // already and do not advance it.
  hits = hits % kSlimeCrushEvery + 1;
  const bool crush = hits == kSlimeCrushEvery;
  return object_damage_bytes(slime->object_id, 1, crush ? kSlimeCrushHit : kSlimeHit, crush);
}

}  // namespace qm::dev_world
