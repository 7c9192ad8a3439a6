// Items that leave the player's bag for someone else and items that arrive
// from someone else (mail, trade, the market): the bag changes the way the
// client's own bag will, and the notices that tell the client so.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// Where the client puts an arriving item of `id`: a stack joins the first
// one of its kind, anything else takes the first free slot; -1 without room.
int landing_slot(const DemoBag& bag, std::int16_t id);

// The first carried (not worn) entry of `id` holding at least `amount`,
// preferring one whose durability and stats are those given, and none of the
// slots in `taken`; -1 when there is none.
int find_carried(const DemoBag& bag, const BagEntry& like, std::uint64_t amount, const std::vector<int>& taken);

// Takes `amount` (1 .. its count) of the slot's item out of the bag: the
// hand-over notice naming `receiver` (none when empty), then the slot
// emptied or its count lowered with the slot released.
std::vector<Bytes> hand_over(DemoBag& bag, int slot, std::uint64_t amount, const std::string& receiver);

struct Arrival {
  int slot = -1;  // where it landed; -1 when the bag had no room
  std::vector<Bytes> messages;
};
// Puts the item, with its count, durability and stats, where the client puts
// it, and the notice with its whole record: the picked-up notice for a
// stack, the received one for a single item. The bag is unchanged without
// room. A `worn` item arrives worn: always with the picked-up notice, which
// alone tells the client an item comes on at once.
Arrival take_in(DemoBag& bag, const BagEntry& item, bool worn = false);

}  // namespace qm::dev_world
