// The development server's pets: three demo pets per connection (one
// equipped, a Mage with spells, one coming back from death), the pet list
// sent after map entry and again after every pet command, showing its effect.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/dev_world/service_reply.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kPetCommand = 2688;
inline constexpr std::uint16_t kPetListCode = 3011;
inline constexpr std::uint32_t kNoPetEquipped = 0xFFFFFFFFU;
// The kind of the pet equipped at entry; the generator writes its sounds.
inline constexpr std::uint8_t kEquippedDemoPetSpecies = 4;

struct DemoPet {
  std::uint8_t species = 0;  // 0: empty slot
  std::string name;
  std::uint8_t level = 0;
  std::int32_t hp = 0;
  std::int32_t max_hp = 0;
  std::int32_t hunger = 100;
  std::int32_t mana = 0;
  std::int32_t max_mana = 0;
  // Server time the dead pet is back at; 0 when none.
  std::uint64_t respawn_at_ms = 0;
  std::uint8_t pet_class = 0;
  std::array<std::uint8_t, 3> spells{};
  std::uint8_t spell_slots = 1;
  bool quest_mode = false;
  std::uint8_t combat_mode = 1;
};

struct DemoPets {
  std::array<DemoPet, 3> slots{};
  std::uint32_t equipped = kNoPetEquipped;
};

// The equipped pet walks the map beside its owner as a creature of owner
// type 55, an NPC type of its own in the NPC table.
inline constexpr std::uint16_t kPetObjectId = 10900;
inline constexpr std::int16_t kPetNpcType = 55;
inline constexpr std::uint16_t kPetOwnerType = 55;
inline constexpr const char* kPetTableName = "Pet";

// The demo pets as the player finds them on entering the map at `now_ms`;
// the spell ids are the spells every demo player knows.
DemoPets demo_pets(std::uint64_t now_ms, const std::vector<std::uint8_t>& known_spells);

// The pet shown in the world: the equipped one when its kind has sounds and
// sparks of its own (above 3); null otherwise.
const DemoPet* pet_in_world(const DemoPets& pets);
// The first tile around `owner` that `free` allows, if any.
std::optional<Tile> pet_tile_near(Tile owner, const std::function<bool(Tile)>& free);
// The object event standing `pet` on `tile`, named by its id and tag: the
// first five bytes of the name its list entry carries.
Bytes pet_arrival_bytes(const DemoPet& pet, Tile tile);

// The pet list notification (3011) at `now_ms`.
Bytes pet_list_bytes(const DemoPets& pets, std::uint64_t now_ms);

// The pet command (2688) with one of the pet window's actions.
bool is_pet_message(const Bytes& message);
// The same command with action 6, which every map enter sends: the pets are
// already in the list that came with the map, and nothing answers it.
bool is_pet_arrival(const Bytes& message);

struct PetAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// Applies one pet command and answers with the new pet list; a command the
// pet cannot take is noted as refused and answered with the list unchanged.
PetAnswer answer_pet_message(DemoPets& pets, const Bytes& message, std::uint64_t now_ms,
                             const std::vector<std::uint8_t>& known_spells);

}  // namespace qm::dev_world
