// The stableman's sales on the development server: the buy-mount command
// answered with the purchase result, the gold paid and the mount's item.
#pragma once

#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"

namespace qm::dev_world {

inline constexpr std::uint16_t kCmdBuyMount = 2777;

struct StableAnswer {
  std::vector<Bytes> messages;
  std::string record;
};

// Result 0 with the gold's new count and the mount item when the bag pays
// the stable's price; 2 when the gold is short, 3 when the bag is full, 4
// for a mount the stable does not sell. A message too short for its mount
// id is noted and answered with nothing.
StableAnswer answer_buy_mount(DemoBag& bag, const Bytes& message);

}  // namespace qm::dev_world
