// The bag's side of items that change hands, with the client's notices.
#include "tools/dev_world/bag_transfer.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// The first three tell the giver that units left a slot; 2817 and 3064 tell the receiver that an
// item arrived.
constexpr std::uint16_t kHandedOver = 2845;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kPickedUp = 2817;
constexpr std::uint16_t kReceived = 3064;
constexpr std::size_t kReceiverAt = 12;
constexpr std::size_t kReceiverField = 42;

// The item record both arrival notices carry.
constexpr std::size_t kRecordSize = 111;
constexpr std::size_t kCountAt = 49;
constexpr std::size_t kDurabilityAt = 63;
// Words 5 and 7 carry the slaying family and its bonus.
constexpr std::size_t kWord5At = 69;
constexpr std::size_t kStatBytesAt = 72;  // byte 1
constexpr std::size_t kItemIdAt = 89;
constexpr std::size_t kWornAt = 59;
constexpr std::size_t kMaxDurabilityAt = 91;
constexpr std::size_t kWord7At = 93;

// Compares what makes two items of one id differ in worth. Count, bag place, worn state and the
// try counter are left out.
bool same_stats(const BagEntry& a, const BagEntry& b) {
  return a.durability == b.durability && a.primary_type == b.primary_type && a.primary_value == b.primary_value &&
         a.secondary_type == b.secondary_type && a.secondary_value == b.secondary_value &&
         a.upgrade_level == b.upgrade_level && a.slaying_family == b.slaying_family &&
         a.slaying_bonus == b.slaying_bonus;
}

// The record has no slot written into it; callers learn the slot from Arrival. The maximum
// durability comes from the item's terms, as an entry stores only the current one.
Bytes arrival_bytes(std::uint16_t sub_code, const BagEntry& item, bool worn = false) {
  qm::test::MessageBuilder m(net::kMsgNotify, sub_code);
  m.u64(kCountAt, item.count)
      .u8(kWornAt, worn ? 1 : 0)
      .i16(kDurabilityAt, static_cast<std::int16_t>(item.durability))
      .i16(kWord5At, item.slaying_family)
      .i16(kItemIdAt, item.id)
      .u16(kMaxDurabilityAt, demo_item_terms(item.id).max_durability)
      .i16(kWord7At, item.slaying_bonus);
  // The record's first stat byte sits at 72; the entry's bytes start at 2.
  put_attribute_bytes(m, kStatBytesAt - 1, item);
  return m.length(kRecordSize).bytes();
}

}  // namespace

// A stackable item joins the first slot with its id, even when the bag is otherwise full. Anything
// else needs a free slot, and -1 means there is none.
int landing_slot(const DemoBag& bag, std::int16_t id) {
  if (demo_item_terms(id).stackable) {
    const auto stack = std::find_if(bag.begin(), bag.end(), [id](const BagEntry& e) { return e.id == id; });
    if (stack != bag.end()) return static_cast<int>(stack - bag.begin());
  }
  const auto free = std::find_if(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == 0; });
  return free != bag.end() ? static_cast<int>(free - bag.begin()) : -1;
}

// Finds a slot to give from: an exact match in stats wins, otherwise the first slot of the same
// id, otherwise -1. With staves of durability 800 in slot 11 and 500 in slot 14, asking for 500
// gives 14 and asking for 300 gives 11.
int find_carried(const DemoBag& bag, const BagEntry& like, std::uint64_t amount, const std::vector<int>& taken) {
  int fallback = -1;
  for (int slot = 0; slot < static_cast<int>(bag.size()); ++slot) {
    const BagEntry& e = bag[static_cast<std::size_t>(slot)];
    // One slot must hold the full amount, since stacks are not added together, and a worn item is
    // not given away.
    if (e.id == 0 || e.id != like.id || e.equipped || e.count < amount) continue;
    // Keeps a caller that gathers several items from being given the same slot twice.
    if (std::find(taken.begin(), taken.end(), slot) != taken.end()) continue;
    if (same_stats(e, like)) return slot;
    if (fallback < 0) fallback = slot;
  }
  return fallback;
}

// An empty result means nothing was taken. An empty receiver only leaves out the handed over
// notice; the units still leave the bag.
std::vector<Bytes> hand_over(DemoBag& bag, int slot, std::uint64_t amount, const std::string& receiver) {
  std::vector<Bytes> out;
  if (slot < 0 || slot >= static_cast<int>(bag.size())) return out;
  BagEntry& entry = bag[static_cast<std::size_t>(slot)];
  // The count is unsigned, so an amount above it would wrap round to a huge stack in the
  // subtraction below.
  if (entry.id == 0 || amount < 1 || amount > entry.count) return out;
  if (!receiver.empty()) {
    out.push_back(qm::test::MessageBuilder(net::kMsgNotify, kHandedOver)
                      .i16(6, static_cast<std::int16_t>(slot))
                      .i32(8, static_cast<std::int32_t>(std::min<std::uint64_t>(amount, 0x7FFFFFFF)))
                      .text(kReceiverAt, receiver, kReceiverField)
                      .bytes());
  }
  entry.count -= amount;
  if (entry.count == 0) {
    entry = BagEntry{};
    out.push_back(
        qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
  } else {
    // With the release byte: the window that offered the stack locked it.
    out.push_back(qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
                      .i16(6, static_cast<std::int16_t>(slot))
                      .u64(8, entry.count)
                      .u8(16, 1)
                      .bytes());
  }
  return out;
}

// Puts the item into the bag and builds its notice. An empty item or a full bag returns an Arrival
// without messages and leaves the bag as it was.
Arrival take_in(DemoBag& bag, const BagEntry& item, bool worn) {
  Arrival arrival;
  if (item.id == 0 || item.count == 0) return arrival;
  const int slot = landing_slot(bag, item.id);
  if (slot < 0) return arrival;
  BagEntry& into = bag[static_cast<std::size_t>(slot)];
  const bool stackable = demo_item_terms(item.id).stackable;
  BagEntry arriving = item;
  // The received notice makes one slot per unit: a single item is one unit.
  if (!stackable) arriving.count = 1;
  if (into.id == item.id && stackable) {
    // Only the count is taken over; the stack keeps its own place and stats. When 5 units join 30,
    // the entry holds 35 but the notice carries the 5 that arrived.
    into.count += arriving.count;
  } else {
    // landing_slot gave a free slot in this case, so nothing is overwritten. Position comes from
    // the item's terms rather than from the giver's entry, and an item without one is never marked
    // worn.
    into = arriving;
    into.position = demo_item_terms(item.id).equip_position;
    into.equipped = worn && into.position != 0;
  }
  arrival.slot = slot;
  const bool on = bag[static_cast<std::size_t>(slot)].equipped;
  // Stacks and worn items go out as 2817, single unworn items as 3064.
  arrival.messages.push_back(arrival_bytes(stackable || on ? kPickedUp : kReceived, arriving, on));
  return arrival;
}

}  // namespace qm::dev_world
