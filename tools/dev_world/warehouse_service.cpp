// The warehouse keeper's answers and the connection's store.
#include "tools/dev_world/warehouse_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint32_t kMsgCommonCommand = 0x0FA314DC;
constexpr std::uint16_t kGiveCommand = 2565;
constexpr std::size_t kGiveSize = 69;
// One byte, so a request can name bag slots 0 to 255; the packed value starts right behind it.
constexpr std::size_t kBagSlotAt = 10;
constexpr std::size_t kValueAt = 11;
constexpr std::size_t kReceiverAt = 65;
// The value packs two fields: the low 24 bits are the amount and the top byte is the tab.
// 0x02000005 means 5 items for tab 2.
constexpr std::uint32_t kAmountMask = 0xFFFFFF;
constexpr int kTabShift = 24;
constexpr int kTabs = 10;

constexpr std::uint32_t kMsgTakeOut = 0x0DF30751;
constexpr std::uint32_t kMsgTakeOutAnswer = 0x0DF30752;
constexpr std::uint16_t kTakeOutType = 3860;
constexpr std::uint16_t kAccepted = 3860;
constexpr std::uint16_t kRefused = 3861;
constexpr std::size_t kTakeOutSize = 8;
constexpr std::size_t kTakeOutAnswerSize = 9;

constexpr std::uint16_t kHandedOver = 2845;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kStored = 2841;
constexpr std::uint16_t kWarehouseFull = 2854;
// The name the client shows as "Warehouse Keeper".
constexpr char kKeeperName[] = "Dididu";
constexpr std::size_t kNameField = 42;
constexpr std::size_t kStoredSize = 116;

bool is_give(const Bytes& m) {
  // Six bytes are enough for the two ids read here; the full length is left to the deposit.
  return m.size() >= 6 && net::get_u32(m.data()) == kMsgCommonCommand && net::get_u16(m.data() + 4) == kGiveCommand;
}

bool is_take_out(const Bytes& m) { return m.size() >= 4 && net::get_u32(m.data()) == kMsgTakeOut; }

std::string slot_text(int slot) { return " slot " + std::to_string(slot); }

// 2841 as the client reads it: slot, tab, then the item's fields.
Bytes stored_bytes(const StoredItem& stored, int slot) {
  const BagEntry& e = stored.entry;
  qm::test::MessageBuilder m(net::kMsgNotify, kStored);
  m.u16(6, static_cast<std::uint16_t>(slot)).u8(8, stored.tab).u8(9, 0);
  m.text(10, demo_item_terms(e.id).name, kNameField);
  m.u64(52, e.count).u16(66, e.durability);
  put_attribute_bytes(m, 74, e);
  m.i16(94, e.id).length(kStoredSize);
  return m.bytes();
}

// Every check stands before the first write, so a refused deposit leaves both the bag and the
// store as they were.
WarehouseAnswer deposit(WarehouseStore& store, DemoBag& bag, const Bytes& message) {
  if (message.size() != kGiveSize) return {{}, "2565 of " + std::to_string(message.size()) + " bytes"};
  const int slot = message[kBagSlotAt];
  const std::uint32_t value = net::get_u32(message.data() + kValueAt);
  const int tab = static_cast<int>(value >> kTabShift);
  const std::uint32_t asked = value & kAmountMask;
  // The bounds test has to come before the lookup, since the slot is taken straight from the
  // message.
  if (slot >= static_cast<int>(bag.size()) || bag[static_cast<std::size_t>(slot)].id == 0) {
    return {{}, "2565" + slot_text(slot) + " empty"};
  }
  BagEntry& carried = bag[static_cast<std::size_t>(slot)];
  if (tab >= kTabs) return {{}, "2565 tab " + std::to_string(tab) + " refused"};
  if (carried.equipped) return {{}, "2565" + slot_text(slot) + " worn"};
  // The capacity of 200 is well under the 1000 slots of the array, so once this test has passed,
  // the search for a free slot below must find one.
  if (store.count() >= kDemoWarehouseCapacity) {
    return {{qm::test::MessageBuilder(net::kMsgNotify, kWarehouseFull).u32(6, 0).bytes()}, "2565 warehouse full"};
  }
  const bool stackable = demo_item_terms(carried.id).stackable;
  // From a stack of 50, a request for 20 moves 20, while 0, 50 or 60 moves the whole stack. An
  // item that does not stack goes over whole whatever was asked.
  const std::uint64_t amount =
      stackable && asked >= 1 && asked < carried.count ? static_cast<std::uint64_t>(asked) : carried.count;
  // As the store is kept packed, the first free slot is also the end of the list.
  const auto free_slot = static_cast<int>(
      std::find_if(store.slots.begin(), store.slots.end(), [](const StoredItem& s) { return s.entry.id == 0; }) -
      store.slots.begin());
  StoredItem& into = store.slots[static_cast<std::size_t>(free_slot)];
  // The whole entry is copied before the bag side is reduced, so durability and attributes go
  // along and both parts of a split stack keep them.
  into.entry = carried;
  into.entry.count = amount;
  into.tab = static_cast<std::uint8_t>(tab);

  WarehouseAnswer answer;
  qm::test::MessageBuilder handed(net::kMsgNotify, kHandedOver);
  // The count on the wire is 32 bits, so a larger amount is shown as 0x7FFFFFFF; the store and the
  // bag still move the full 64-bit amount.
  handed.i16(6, static_cast<std::int16_t>(slot)).i32(8, static_cast<std::int32_t>(std::min<std::uint64_t>(amount, 0x7FFFFFFF)));
  handed.text(12, kKeeperName, kNameField);
  answer.messages.push_back(handed.bytes());
  // This is a reference into the bag, so the change takes effect there at once.
  carried.count -= amount;
  if (carried.count == 0) {
    // An id of 0 marks the slot free; left in place, an entry with count 0 would still occupy it.
    carried = BagEntry{};
    answer.messages.push_back(
        qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
  } else {
    // With the release byte: the amount prompt locked the stack.
    answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
                                  .i16(6, static_cast<std::int16_t>(slot))
                                  .u64(8, carried.count)
                                  .u8(16, 1)
                                  .bytes());
  }
  answer.messages.push_back(stored_bytes(into, free_slot));
  answer.record = "2565" + slot_text(slot) + " x" + std::to_string(amount) + " to" + slot_text(free_slot) +
                  " tab " + std::to_string(tab);
  return answer;
}

// Nine bytes: the message id at 0, the type at 4, the warehouse slot at 6 and the bag slot at 8.
// Refusals send 0 as the bag slot.
Bytes take_out_answer(std::uint16_t type, std::uint16_t slot, std::uint8_t bag_slot) {
  Bytes out(kTakeOutAnswerSize, 0);
  net::put_u32(out.data(), kMsgTakeOutAnswer);
  net::put_u16(out.data() + 4, type);
  net::put_u16(out.data() + 6, slot);
  out[8] = bag_slot;
  return out;
}

WarehouseAnswer take_out(WarehouseStore& store, DemoBag& bag, const Bytes& message) {
  if (message.size() != kTakeOutSize || net::get_u16(message.data() + 4) != kTakeOutType) {
    return {{}, "take-out of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t slot = net::get_u16(message.data() + 6);
  // The slot is tested against the array before it is used as an index, and the refusal repeats it
  // back to the client.
  if (slot >= kWarehouseSlots || store.slots[slot].entry.id == 0) {
    return {{take_out_answer(kRefused, slot, 0)}, "take-out" + slot_text(slot) + " empty"};
  }
  const auto free_bag =
      std::find_if(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == 0; }) - bag.begin();
  // The search returns the bag's size when no slot is free; the store has not been touched yet, so
  // the item stays where it is.
  if (free_bag >= static_cast<std::ptrdiff_t>(bag.size())) {
    return {{take_out_answer(kRefused, slot, 0)}, "take-out" + slot_text(slot) + " bag full"};
  }
  bag[static_cast<std::size_t>(free_bag)] = store.slots[slot].entry;
  bag[static_cast<std::size_t>(free_bag)].equipped = false;
  // Every later item moves up one: the client closes its list up the same way.
  std::move(store.slots.begin() + slot + 1, store.slots.end(), store.slots.begin() + slot);
  // The shift leaves the last slot with its old contents. Clearing it keeps an item there from
  // being held twice.
  store.slots.back() = StoredItem{};
  return {{take_out_answer(kAccepted, slot, static_cast<std::uint8_t>(free_bag))},
          "take-out" + slot_text(slot) + " to bag" + slot_text(static_cast<int>(free_bag))};
}

}  // namespace

int WarehouseStore::count() const {
  // Counts over the whole array, not just the announced capacity.
  return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const StoredItem& s) { return s.entry.id != 0; }));
}

bool is_warehouse_message(const Bytes& message, std::uint16_t keeper_id) {
  if (is_take_out(message)) return true;
  // Without a keeper nearby no give-item is a deposit.
  return keeper_id != 0 && is_give(message) && message.size() >= kReceiverAt + 4 &&
         net::get_u32(message.data() + kReceiverAt) == keeper_id;
}

WarehouseAnswer answer_warehouse_message(WarehouseStore& store, DemoBag& bag, const Bytes& message) {
  // Whatever is not a take-out is treated as a deposit, whose command id is not tested again.
  // Messages must therefore have passed is_warehouse_message first.
  if (is_take_out(message)) return take_out(store, bag, message);
  return deposit(store, bag, message);
}

}  // namespace qm::dev_world
