// The drop list's notices in the client's layout: a 74-byte entry after the
// id and the sub-code.
#include "tools/dev_world/drop_log_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {
namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kAdded = 3036;
constexpr std::uint16_t kClaimed = 3037;
constexpr std::uint16_t kList = 3038;
constexpr std::size_t kEntryAt = 6;
// The entry runs from byte 6 up to byte 80, which is the length of the added notice.
constexpr std::size_t kEntryBytes = 74;
constexpr std::size_t kMobField = 24;
constexpr std::size_t kClaimBytes = 12;
constexpr std::size_t kClearBytes = 6;
constexpr std::size_t kListHeader = 14;
// Logged drops are a little worn, as a monster's belongings are.
constexpr std::uint16_t kDropDurability = 100;

struct DemoDrop {
  std::int16_t item;
  std::uint8_t tier;
  const char* mob;
};
constexpr DemoDrop kDemoDrops[] = {
    {kDemoRing, 1, "Cave Troll"},
    {kDemoGodlyCape, 2, "Ashen Wyrm"},
    {kDemoPendant, 1, "Bog Imp"},
};

// Offsets are counted from the start of the entry. The 24-byte monster name begins at 42 and so
// ends at 66, exactly where the time starts; a longer name field would run into it.
Bytes added_notice(const StoredDrop& drop) {
  qm::test::MessageBuilder m(net::kMsgNotify, kAdded);
  m.i32(kEntryAt, drop.id)
      .u16(kEntryAt + 4, static_cast<std::uint16_t>(drop.item))
      .i16(kEntryAt + 8, static_cast<std::int16_t>(drop.durability))
      .u8(kEntryAt + 41, 1)
      .text(kEntryAt + 42, drop.mob, kMobField)
      .u32(kEntryAt + 66, drop.time)
      .u8(kEntryAt + 70, drop.tier)
      .length(kEntryAt + kEntryBytes);
  return m.bytes();
}

}  // namespace

DropLogAnswer log_demo_drops(DropLogState& state, std::uint32_t now) {
  DropLogAnswer answer;
  answer.record = "drop";
  for (const DemoDrop& demo : kDemoDrops) {
    // Ids come from the state's running counter, so a first call logs 1, 2 and 3 and the next 4, 5
    // and 6. A clear leaves the counter alone, so an id is not given out twice.
    StoredDrop drop{state.next_id++, demo.item, kDropDurability, demo.tier, demo.mob, now};
    state.drops.push_back(drop);
    answer.messages.push_back(added_notice(drop));
    answer.record += " " + std::to_string(drop.id);
  }
  return answer;
}

bool is_drop_log_message(const Bytes& message) {
  if (message.size() < 4) return false;
  const std::uint32_t id = net::get_u32(message.data());
  // The exact sizes matter: answer_drop_log_message reads the claim's id from bytes 6 to 9 without
  // testing the length again, so this test has to come first.
  return (id == kMsgDropClaim && message.size() == kClaimBytes) || (id == kMsgDropClear && message.size() == kClearBytes);
}

DropLogAnswer answer_drop_log_message(DropLogState& state, DemoBag& bag, const Bytes& message) {
  if (net::get_u32(message.data()) == kMsgDropClear) {
    state.drops.clear();
    qm::test::MessageBuilder m(net::kMsgNotify, kList);
    m.u16(8, 0).u16(10, 0).length(kListHeader);
    return {{m.bytes()}, "clear"};
  }
  const auto id = static_cast<std::int32_t>(net::get_u32(message.data() + 6));
  const auto it = std::find_if(state.drops.begin(), state.drops.end(), [&](const StoredDrop& d) { return d.id == id; });
  if (it == state.drops.end()) return {{}, "claim " + std::to_string(id) + " not listed"};
  BagEntry item;
  item.id = it->item;
  item.count = 1;
  item.durability = it->durability;
  // The item goes into the bag before the drop leaves the list. When no slot is found the function
  // returns here and the drop can be claimed later.
  Arrival arrival = take_in(bag, item);
  if (arrival.slot < 0) return {{}, "claim " + std::to_string(id) + " bag full"};
  // The name is fetched while the iterator still points at the drop; the erase below makes it
  // invalid.
  const std::string name = demo_item_terms(it->item).name;
  state.drops.erase(it);
  qm::test::MessageBuilder m(net::kMsgNotify, kClaimed);
  m.i32(6, id);
  DropLogAnswer answer;
  // The claimed notice goes out ahead of the messages that show the item arriving in the bag.
  answer.messages.push_back(m.bytes());
  for (Bytes& b : arrival.messages) answer.messages.push_back(std::move(b));
  answer.record = "claim " + std::to_string(id) + " " + name + " to bag slot " + std::to_string(arrival.slot);
  return answer;
}

}  // namespace qm::dev_world
