// The equipped pet as the world moves it: it keeps beside its owner,
// stepping after them when they walk off, and strikes the monster its owner
// attacks for as long as the owner keeps at it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/dev_world/pet_service.h"
#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

// The pet strikes this often while its owner fights, and keeps on this long
// after the owner's last blow.
inline constexpr std::uint64_t kPetBlowMs = 1200;
inline constexpr std::uint64_t kPetFightMs = 4000;
// Farther than this the pet lets a monster be.
inline constexpr int kPetReach = 6;

struct PetInWorld {
  bool present = false;
  std::string map_key;
  Tile tile;
  // What its object is named by: the first bytes of its list entry's name.
  std::string object_name;
  // The monster the owner last attacked, while the pet fights it.
  std::uint16_t target_id = 0;
  Tile target;
  std::uint64_t fight_until_ms = 0;
  std::uint64_t last_blow_ms = 0;
  bool struck_once = false;

  bool stands_on(const std::string& map, Tile at) const { return present && map == map_key && tile == at; }
  bool fighting(std::uint64_t now_ms) const { return present && target_id != 0 && now_ms < fight_until_ms; }
};

// `pet` standing on `tile` of the map `map_key`.
PetInWorld pet_standing(const DemoPet& pet, const std::string& map_key, Tile tile);

// After the owner stepped from `from` onto `owner`: a pet no longer beside
// them steps to a free tile beside them, one it reaches in a step when there
// is one, and of those the one farthest from the owner's way ahead, so it
// trails behind and keeps out of their path; its move event, or nothing when
// it stays (still beside them, or no room).
std::optional<Bytes> pet_follow(PetInWorld& pet, Tile from, Tile owner, const std::function<bool(Tile)>& free);

// The owner attacked monster `id` on `target` at `now_ms`: the pet takes it
// on, striking at once unless its last blow was under kPetBlowMs ago.
std::optional<Bytes> pet_join_fight(PetInWorld& pet, std::uint16_t id, Tile target, std::uint64_t now_ms);
// The pet's next blow while the fight lasts and the monster is in reach.
std::optional<Bytes> pet_fight_turn(PetInWorld& pet, std::uint64_t now_ms);

// Its view block entry relative to `origin` while it stands on `map_key`
// inside the block: the client lets go of a figure near a walking player
// that the blocks stop naming.
void append_pet_entry(std::vector<Bytes>& entries, Tile origin, const PetInWorld& pet, const std::string& map_key);

}  // namespace qm::dev_world
