/*
 * Prices and carries out item repairs against the gold in the bag, for one slot or for all worn
 * items at once. repair_cost is the single measure of wear: a cost of 0 means nothing to mend, and
 * the query, the list and both repairs rely on it. Repairs take the payment first and touch
 * durability only once it succeeds, so a refusal leaves the bag as it was. Callers must pass only
 * messages that is_repair_message accepted. Messages go back to the caller together with a line of
 * text for the record.
 */
#include "tools/dev_world/repair_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kCostQuery = 2580;
constexpr std::uint16_t kRepair = 2582;
constexpr std::uint16_t kListQuery = 3856;
constexpr std::uint16_t kRepairAll = 3859;
constexpr std::size_t kLongSize = 69;

constexpr std::uint16_t kNotEnoughGold = 2824;
constexpr std::uint16_t kRefused = 2862;
constexpr std::uint16_t kCost = 2863;
constexpr std::uint16_t kRepaired = 2864;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kRepairList = 3857;
constexpr std::int16_t kNothingToRepair = 1;
constexpr std::size_t kMostListed = 50;
constexpr int kLastMendedPosition = 13;

std::string slot_text(int slot) { return " slot " + std::to_string(slot); }

// Returns the first gold entry itself, not a copy, or null when the bag holds none; pay() changes
// its count through this pointer.
BagEntry* gold_of(DemoBag& bag) {
  for (BagEntry& entry : bag) {
    if (entry.id == kDemoGold) return &entry;
  }
  return nullptr;
}

Bytes repaired(int slot, std::uint16_t durability) {
  return qm::test::MessageBuilder(net::kMsgNotify, kRepaired)
      .u32(6, static_cast<std::uint32_t>(slot))
      .u32(10, durability)
      .bytes();
}

Bytes gold_count(const DemoBag& bag, const BagEntry& gold) {
  // The slot is the entry's distance from the start of the bag, so gold must refer to an element
  // of this very bag.
  const auto slot = static_cast<std::int16_t>(&gold - bag.data());
  return qm::test::MessageBuilder(net::kMsgNotify, kCountChanged).i16(6, slot).u64(8, gold.count).u8(16, 0).bytes();
}

Bytes not_enough_gold(int slot) {
  return qm::test::MessageBuilder(net::kMsgNotify, kNotEnoughGold).u8(6, static_cast<std::uint8_t>(slot)).bytes();
}

// Pays `cost` from the gold; false (nothing paid) when the bag holds less.
bool pay(DemoBag& bag, std::int64_t cost, std::vector<Bytes>& messages) {
  BagEntry* gold = gold_of(bag);
  // Checked before subtracting because the count is unsigned and would wrap round. Gold equal to
  // the cost is enough and leaves 0.
  if (gold == nullptr || gold->count < static_cast<std::uint64_t>(cost)) return false;
  gold->count -= static_cast<std::uint64_t>(cost);
  messages.push_back(gold_count(bag, *gold));
  return true;
}

RepairAnswer cost_query(DemoBag& bag, int slot) {
  const BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  const std::int32_t cost = repair_cost(entry);
  if (cost == 0) {
    return {{qm::test::MessageBuilder(net::kMsgNotify, kRefused).u16(6, static_cast<std::uint16_t>(slot))
                 .i16(8, kNothingToRepair).bytes()},
            "2580" + slot_text(slot) + " needs no repair"};
  }
  return {{qm::test::MessageBuilder(net::kMsgNotify, kCost)
               .i32(6, slot)
               .i32(10, entry.durability)
               .i32(14, cost)
               .bytes()},
          "2580" + slot_text(slot) + " costs " + std::to_string(cost)};
}

RepairAnswer repair_one(DemoBag& bag, int slot) {
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  const std::int32_t cost = repair_cost(entry);
  if (cost == 0) return {{}, "2582" + slot_text(slot) + " needs no repair"};
  RepairAnswer answer;
  if (!pay(bag, cost, answer.messages)) return {{not_enough_gold(slot)}, "2582" + slot_text(slot) + " not enough gold"};
  // Reached only after payment, and it brings repair_cost for this entry down to 0, so a repeated
  // request charges nothing.
  entry.durability = demo_item_terms(entry.id).max_durability;
  // pay() has already queued the gold count, so the repair notice is put in front of it and the
  // client hears of the repair first.
  answer.messages.insert(answer.messages.begin(), repaired(slot, entry.durability));
  answer.record = "2582" + slot_text(slot) + " repaired for " + std::to_string(cost);
  return answer;
}

// Gives slots in ascending order and stops at 50. The list and the repair of all share it, so both
// cover the same items, and worn items past the limit wait for a later request.
std::vector<int> worn_down(const DemoBag& bag) {
  std::vector<int> out;
  for (std::size_t slot = 0; slot < bag.size() && out.size() < kMostListed; ++slot) {
    if (repair_cost(bag[slot]) > 0) out.push_back(static_cast<int>(slot));
  }
  return out;
}

RepairAnswer list_query(const DemoBag& bag) {
  const std::vector<int> slots = worn_down(bag);
  qm::test::MessageBuilder m(net::kMsgNotify, kRepairList);
  m.i16(6, static_cast<std::int16_t>(slots.size())).length(8);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // A row is a slot byte followed by a 32-bit cost: the second row has its slot at 13 and its
    // cost at 14.
    m.u8(8 + 5 * i, static_cast<std::uint8_t>(slots[i])).i32(9 + 5 * i, repair_cost(bag[static_cast<std::size_t>(slots[i])]));
  }
  return {{m.bytes()}, "3856 lists " + std::to_string(slots.size())};
}

RepairAnswer repair_all(DemoBag& bag) {
  const std::vector<int> slots = worn_down(bag);
  if (slots.empty()) return {{}, "3859 nothing to repair"};
  std::int64_t total = 0;
  // The costs are summed before anything is mended, since mending turns them to 0.
  for (const int slot : slots) total += repair_cost(bag[static_cast<std::size_t>(slot)]);
  RepairAnswer answer;
  // All or nothing: with costs of 12 and 30 and only 40 gold, neither item is repaired. The
  // refusal names the first worn slot.
  if (!pay(bag, total, answer.messages)) return {{not_enough_gold(slots.front())}, "3859 not enough gold"};
  std::vector<Bytes> mended;
  for (const int slot : slots) {
    BagEntry& entry = bag[static_cast<std::size_t>(slot)];
    entry.durability = demo_item_terms(entry.id).max_durability;
    mended.push_back(repaired(slot, entry.durability));
  }
  // One payment means one gold count, sent after the notices for all the mended slots.
  answer.messages.insert(answer.messages.begin(), mended.begin(), mended.end());
  answer.record = "3859 repaired " + std::to_string(slots.size()) + " for " + std::to_string(total);
  return answer;
}

}  // namespace

std::int32_t repair_cost(const BagEntry& entry) {
  // A quiver's or torch's durability is what it has left to give, not wear.
  if (entry.id == 0 || entry.position < 1 || entry.position > kLastMendedPosition) return 0;
  const std::uint16_t most = demo_item_terms(entry.id).max_durability;
  // Also covers durability above the maximum, which keeps the difference below positive.
  if (entry.durability >= most) return 0;
  // Half the missing durability, rounded down: 75 of 100 costs 12. The floor of 1 matters at 99 of
  // 100, where 0 would read as needing no repair.
  return std::max(1, (most - entry.durability) / 2);
}

bool is_repair_message(const Bytes& message) {
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kCostQuery || command == kRepair || command == kListQuery || command == kRepairAll;
}

RepairAnswer answer_repair_message(DemoBag& bag, const Bytes& message) {
  const std::uint16_t command = net::get_u16(message.data() + 4);
  const bool single = command == kCostQuery || command == kRepair;
  // The two single-slot commands come in the 69-byte form, the other two in the common command
  // size. A mismatch is only recorded, and the check must precede the slot read at byte 11.
  const std::size_t expected = single ? kLongSize : net::kCommonCommandSize;
  if (message.size() != expected) return {{}, std::to_string(command) + " of " + std::to_string(message.size()) + " bytes"};
  if (command == kListQuery) return list_query(bag);
  if (command == kRepairAll) return repair_all(bag);
  // Slots come from the client: never index past the bag.
  const std::uint32_t slot = net::get_u32(message.data() + 11);
  // The slot is unsigned, so a negative value from the client becomes a large one and fails the
  // bound, which is tested before the bag is indexed.
  if (slot >= bag.size() || bag[slot].id == 0) return {{}, std::to_string(command) + " slot " + std::to_string(slot) + " empty"};
  return command == kCostQuery ? cost_query(bag, static_cast<int>(slot)) : repair_one(bag, static_cast<int>(slot));
}

}  // namespace qm::dev_world
