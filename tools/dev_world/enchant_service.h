// The enchanting services of the development server: the material store and
// recovery list a player starts with, and the answers to enchanting,
// disenchanting, recovering, depositing, withdrawing and upgrading materials.
// The world has no material items, so withdrawn materials are kept aside and
// "Deposit All" brings them back into the store.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// The server keeps this many recoverable items, the newest.
inline constexpr std::size_t kRecoveryKept = 1000;
// The character's Enchanting mastery (skill 20): shards and fragments up to Lv.12.
inline constexpr std::uint8_t kDemoEnchantingMastery = 60;

struct MaterialStore {
  std::array<std::array<std::int32_t, 17>, 15> shards{};
  std::array<std::array<std::int32_t, 17>, 18> fragments{};
  std::array<std::array<std::int32_t, 20>, 9> slaying{};
  // Withdrawn and not yet deposited, by family, kind and level.
  std::array<std::array<std::int32_t, 17>, 15> shards_out{};
  std::array<std::array<std::int32_t, 17>, 18> fragments_out{};
  std::array<std::array<std::int32_t, 20>, 9> slaying_out{};
  // Disenchanted items that can be recovered, oldest first.
  std::vector<BagEntry> recovery;
};

// A few shards, fragments and slaying materials, and three recoverable items.
MaterialStore demo_materials();
// What map enter tells of the store: one count notice per owned cell and one
// recovery entry per item.
std::vector<Bytes> material_arrival(const MaterialStore& store);
// Gives the character its Enchanting mastery in an item list built without.
void mark_enchanting_mastery(Bytes& item_list);

// The common commands 2673, 2675, 2676, 2677, 2682 and 2683.
bool is_enchant_message(const Bytes& message);
struct EnchantAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// Answers one of them; a malformed request, or one naming a slot, index or
// material outside the tables, is noted and changes nothing.
EnchantAnswer answer_enchant_message(DemoBag& bag, MaterialStore& store, const Bytes& message);

}  // namespace qm::dev_world
