// The warehouse keeper of the development world: items dropped on the
// warehouse window leave the bag for the connection's store (common command
// 2565 addressed to the keeper, answered with 2841), and a take-out request
// (0x0DF30751) puts one back into the first free bag slot (0x0DF30752).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// The usable slots the server configuration and the stats message announce.
inline constexpr std::int16_t kDemoWarehouseCapacity = 200;
inline constexpr std::size_t kWarehouseSlots = 1000;

struct StoredItem {
  BagEntry entry;  // id 0: empty
  std::uint8_t tab = 0;
};

// Kept packed from slot 0, as the client closes its own list up after a
// take-out, so both name the same item by the same slot.
struct WarehouseStore {
  std::array<StoredItem, kWarehouseSlots> slots{};
  int count() const;
};

struct WarehouseAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// 2565 to the keeper (`keeper_id` at 65, never 0) or the take-out request.
bool is_warehouse_message(const Bytes& message, std::uint16_t keeper_id);

// A deposit moves the amount (all of a non-stackable item) into the first
// free slot under the requested tab: 2845 for the hand-over, 2848 or 2853 for
// what stays in the bag, then 2841 with the stored item. A full warehouse
// answers 2854. A take-out answers 0x0DF30752, refused (3861) when the slot is
// empty or the bag full. Malformed requests are noted and change nothing.
WarehouseAnswer answer_warehouse_message(WarehouseStore& store, DemoBag& bag, const Bytes& message);

}  // namespace qm::dev_world
