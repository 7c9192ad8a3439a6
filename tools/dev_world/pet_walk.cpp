/*
 * Keeps one PetInWorld up to date and turns its steps and blows into client messages. pet_standing
 * fills the state, and the follow, fight and view calls then work from that same tile and name. An
 * empty result means there is nothing to send. Both fight calls go through blow, so they share one
 * timer and one reach check.
 */
#include "tools/dev_world/pet_walk.h"

#include <array>

#include "tests/support/world_messages.h"
#include "tools/dev_world/crowd.h"
#include "tools/dev_world/monster_magic.h"

namespace qm::dev_world {

namespace {

constexpr std::uint8_t kFacingSouth = 5;
constexpr std::array<Tile, 8> kAround{{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}, {0, -1}, {-1, 0}, {1, 0}, {0, 1}}};

std::optional<Bytes> blow(PetInWorld& pet, std::uint64_t now_ms) {
  if (!pet.fighting(now_ms) || chebyshev(pet.tile, pet.target) > kPetReach || pet.tile == pet.target) {
    return std::nullopt;
  }
  // struck_once lets the first blow through while last_blow_ms is still its initial 0. After a
  // blow at 5000 the next one can fall at 6200 at the earliest, however often the owner attacks.
  if (pet.struck_once && now_ms - pet.last_blow_ms < kPetBlowMs) return std::nullopt;
  pet.struck_once = true;
  pet.last_blow_ms = now_ms;
  return monster_attack_bytes(kPetObjectId, pet.tile, pet.target);
}

}  // namespace

PetInWorld pet_standing(const DemoPet& pet, const std::string& map_key, Tile tile) {
  PetInWorld out;
  out.present = true;
  out.map_key = map_key;
  out.tile = tile;
  out.object_name = pet.name.substr(0, 5);
  return out;
}

std::optional<Bytes> pet_follow(PetInWorld& pet, Tile from, Tile owner, const std::function<bool(Tile)>& free) {
  if (!pet.present || chebyshev(pet.tile, owner) <= 1) return std::nullopt;
  // The owner's step repeated once more: from (10,10) to (11,10) gives (12,10). A pet at (9,10)
  // with all tiles free then goes to (10,9).
  const Tile ahead{2 * owner.x - from.x, 2 * owner.y - from.y};
  const auto away = [&](Tile t) { return (t.x - ahead.x) * (t.x - ahead.x) + (t.y - ahead.y) * (t.y - ahead.y); };
  std::optional<Tile> best;
  bool best_steps = false;
  for (const Tile around : kAround) {
    const Tile t{owner.x + around.x, owner.y + around.y};
    if (!free(t)) continue;
    // A tile a step away keeps the pet walking, not jumping.
    const bool steps = chebyshev(t, pet.tile) == 1;
    // A tile within one step beats a farther one whatever its distance from the way ahead. On a
    // tie the earlier kAround entry stays.
    if (!best || (steps && !best_steps) || (steps == best_steps && away(t) > away(*best))) {
      best = t;
      best_steps = steps;
    }
  }
  if (!best) return std::nullopt;
  const std::uint8_t facing = direction_toward(pet.tile, *best);
  pet.tile = *best;
  return npc_move_bytes(kPetObjectId, static_cast<std::int16_t>(best->x), static_cast<std::int16_t>(best->y),
                        static_cast<std::uint16_t>(kPetNpcType), facing, pet.object_name);
}

std::optional<Bytes> pet_join_fight(PetInWorld& pet, std::uint16_t id, Tile target, std::uint64_t now_ms) {
  if (!pet.present || id == 0) return std::nullopt;
  pet.target_id = id;
  pet.target = target;
  pet.fight_until_ms = now_ms + kPetFightMs;
  return blow(pet, now_ms);
}

std::optional<Bytes> pet_fight_turn(PetInWorld& pet, std::uint64_t now_ms) { return blow(pet, now_ms); }

void append_pet_entry(std::vector<Bytes>& entries, Tile origin, const PetInWorld& pet, const std::string& map_key) {
  if (!pet.present || pet.map_key != map_key) return;
  const int dx = pet.tile.x - origin.x;
  const int dy = pet.tile.y - origin.y;
  // The origin is the block's low corner, so offsets run from 0 to twice the player's own offset,
  // both ends included.
  if (dx < 0 || dy < 0 || dx > 2 * kViewBlockPlayerX || dy > 2 * kViewBlockPlayerY) return;
  constexpr std::uint8_t kHasObject = 0x01;
  qm::test::ViewNpcRecord record;
  record.object_id = kPetObjectId;
  record.npc_type = static_cast<std::uint16_t>(kPetNpcType);
  record.direction = kFacingSouth;
  record.name = pet.object_name;
  entries.push_back(qm::test::view_entry(static_cast<std::int16_t>(dx), static_cast<std::int16_t>(dy), kHasObject,
                                         {qm::test::view_npc(record)}));
}

}  // namespace qm::dev_world
