// The sell list and the recovery list on the development server. A sale is
// noted and what it listed joins the list of sold items, which the player
// may ask for, buy back one entry of, or clear. The sale's own offer is the
// client's sell-or-repair window, which is not built: the bag keeps the items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/service_reply.h"

namespace qm::dev_world {

struct SoldEntry {
  std::int32_t entry_id = 0;
  std::int32_t price = 0;
  std::int16_t item_id = 0;
  std::int16_t count = 0;
  std::uint16_t durability = 0;
};

struct SoldItems {
  static constexpr std::size_t kMostKept = 50;
  // Oldest first; the oldest go once more than kMostKept are sold.
  std::vector<SoldEntry> entries;
  std::int32_t next_id = 1;
};

// The 70-byte sell message, or common command 2953 (list), 2954 (recover)
// or 2955 (clear).
bool is_recovery_message(const Bytes& message);

struct RecoveryAnswer {
  std::vector<Bytes> messages;
  std::string record;
};
RecoveryAnswer answer_recovery_message(const DemoBag& bag, SoldItems& sold, const Bytes& message);

}  // namespace qm::dev_world
