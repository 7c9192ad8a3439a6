// The player's bag on the development server: what it holds at map enter,
// and the answers to equipping, taking off, dropping and using its items.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/message_builder.h"
#include "tests/support/net_static_data.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct BagEntry {
  std::int16_t id = 0;  // 0: empty
  std::uint64_t count = 0;
  std::uint16_t durability = 0;
  std::int8_t position = 0;  // where it is worn; 0 not wearable
  bool equipped = false;
  std::int16_t x = 11;  // the place in the bag the player gave it
  std::int16_t y = 22;
  std::uint8_t upgrade_level = 0;
  std::uint32_t upgrade_tries = 0;
  // What enchanting raises: the two attributes (type, value) and a slaying
  // family 1..9 with its bonus.
  std::uint8_t primary_type = 0;
  std::uint8_t primary_value = 0;
  std::uint8_t secondary_type = 0;
  std::uint8_t secondary_value = 0;
  std::int16_t slaying_family = 0;
  std::int16_t slaying_bonus = 0;
  // 1: a fish the Fisherman sold, which he won't buy back.
  std::uint16_t fisherman_mark = 0;
};
using DemoBag = std::array<BagEntry, 50>;

// A sword (worn down) and a helm, both worn, a shield, 30 potions, gold, the
// two upgrade stones, a hero cape with its Godly Stone, an angelic pendant, a
// worn fire torch, a magic staff, a bodice, a skirt and a stack of Magic
// Traps, two mount items and mount food, a fishing rod; the sword, shield and helm carry
// stats to enchant or disenchant.
DemoBag demo_bag();
inline constexpr std::uint64_t kDemoBagGold = 50'000'000;
std::vector<qm::test::InventoryRecord> bag_records(const DemoBag& bag);

// The item position message, and the common command when it carries one of
// the bag's commands (others stay unserved).
bool is_bag_message(const Bytes& message);

// Attribute bytes 2..6 of the entry (its two attributes and its upgrade
// level) into a message whose attribute byte 1 lies at `byte1_at`.
qm::test::MessageBuilder& put_attribute_bytes(qm::test::MessageBuilder& m, std::size_t byte1_at,
                                              const BagEntry& entry);

// The item data notification (2979) of a slot: every stat of the entry as
// it now stands, which the client writes into its item.
Bytes item_data_bytes(const BagEntry& entry, int slot);

// The notice (2908) that the item in `slot`, worn at `position`, came off.
Bytes item_released_bytes(int position, int slot);

struct BagAnswer {
  std::vector<Bytes> messages;
  std::string record;  // what the stage record notes; empty: nothing
};
struct MountRecord;
// Answers one bag message of a player standing on (x, y); a malformed or
// out-of-range request is noted and changes nothing. Using a mount item
// rides or leaves the player's `mount` (none: not usable).
BagAnswer answer_bag_message(DemoBag& bag, int x, int y, const Bytes& message, MountRecord* mount = nullptr);

}  // namespace qm::dev_world
