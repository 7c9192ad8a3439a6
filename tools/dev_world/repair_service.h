// The blacksmith's repairs on the development server: the cost of one item,
// its repair, the list of every worn-down item and repairing them all, paid
// from the bag's gold and noted in the stage record.
#pragma once

#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

// Common commands 2580 (cost), 2582 (repair), 3856 (list) and 3859 (all).
bool is_repair_message(const Bytes& message);

struct RepairAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
// A malformed request or one for an empty slot is noted and changes nothing.
RepairAnswer answer_repair_message(DemoBag& bag, const Bytes& message);

// What mending the entry costs: half the durability it lacks, 0 for an item
// that is not equipment (positions 1 to 13) or lacks nothing.
std::int32_t repair_cost(const BagEntry& entry);

}  // namespace qm::dev_world
