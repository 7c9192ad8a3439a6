/*
 * Keeps a list of sold items and answers the messages that add to it, show it, take one entry out
 * or empty it. Callers test a message with is_recovery_message first, because
 * answer_recovery_message reads the id and command without checking that those bytes exist. The
 * list lives in the caller's SoldItems and carries over between messages, while the bag is only
 * read. Every change other than a sale is answered with a status text and the whole list again.
 */
#include "tools/dev_world/recovery_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint32_t kSellMessage = 0x2900AD30;
constexpr std::size_t kSellSize = 70;
constexpr std::size_t kSellRows = 12;
constexpr std::uint8_t kEmptyRow = 255;
constexpr std::uint16_t kListQuery = 2953;
constexpr std::uint16_t kRecover = 2954;
constexpr std::uint16_t kClear = 2955;

constexpr std::uint16_t kList = 3075;
constexpr std::uint16_t kStatus = 3076;
constexpr std::size_t kEntriesAt = 10;
constexpr std::size_t kEntrySize = 43;
constexpr std::size_t kStatusAt = 12;
constexpr const char* kRecovered = "Item recovered.";
constexpr const char* kNoLongerListed = "That item is no longer in the recovery list.";
constexpr const char* kCleared = "The recovery list was cleared.";

Bytes list_message(const SoldItems& sold) {
  qm::test::MessageBuilder m(net::kMsgNotify, kList);
  m.i16(6, static_cast<std::int16_t>(sold.entries.size())).length(kEntriesAt);
  for (std::size_t i = 0; i < sold.entries.size(); ++i) {
    const SoldEntry& e = sold.entries[i];
    const std::size_t at = kEntriesAt + kEntrySize * i;
    m.i32(at, e.entry_id).i32(at + 4, e.price).i16(at + 8, e.item_id).i16(at + 10, e.count);
    // The last field written ends 24 bytes into the entry, so the length is set to cover all 43
    // bytes before the next one starts.
    m.i16(at + 22, static_cast<std::int16_t>(e.durability)).length(at + kEntrySize);
  }
  return m.bytes();
}

Bytes status_message(const std::string& text) {
  return qm::test::MessageBuilder(net::kMsgNotify, kStatus).text(kStatusAt, text, text.size() + 1).bytes();
}

// What a row of the sale buys back at: half the item's price for each one.
std::int32_t buyback_price(std::int16_t id, std::int32_t amount) {
  // An item priced 5 buys back at 2 each, so three cost 6; an item priced 0 or 1 still costs 1.
  // The product is taken in 64 bits and capped, so a huge amount cannot overflow the 32-bit price.
  const std::int64_t each = std::max<std::int64_t>(1, demo_item_terms(id).price / 2);
  return static_cast<std::int32_t>(std::min<std::int64_t>(each * amount, 0x7FFFFFFF));
}

RecoveryAnswer sale(const DemoBag& bag, SoldItems& sold, const Bytes& message) {
  std::string rows;
  for (std::size_t i = 0; i < kSellRows; ++i) {
    const std::uint8_t slot = message[6 + 5 * i];
    // Rows are five bytes, a slot and then a 32-bit amount, so the twelfth ends just before byte
    // 66. Amounts above 0x7FFFFFFF turn negative here and fail the amount < 1 test below.
    const auto amount = static_cast<std::int32_t>(net::get_u32(message.data() + 7 + 5 * i));
    if (slot == kEmptyRow) continue;
    // Noted before the checks, so the record also shows rows that are then turned down.
    rows += " slot " + std::to_string(slot) + " x" + std::to_string(amount);
    // Slots come from the client: never index past the bag.
    if (slot >= bag.size() || bag[slot].id == 0 || amount < 1) continue;
    const BagEntry& entry = bag[slot];
    // Ids count up and are not reused after entries are dropped or cleared, so an old id cannot
    // match a newer sale.
    sold.entries.push_back({sold.next_id++, buyback_price(entry.id, amount), entry.id,
                            static_cast<std::int16_t>(std::min(amount, 0x7FFF)), entry.durability});
  }
  if (sold.entries.size() > SoldItems::kMostKept) {
    // With 53 entries the first three go. The size test above is needed because end() minus 50
    // would fall before begin() on a shorter list.
    sold.entries.erase(sold.entries.begin(),
                       sold.entries.end() - static_cast<std::ptrdiff_t>(SoldItems::kMostKept));
  }
  return {{}, "0x2900AD30 npc " + std::to_string(message[66]) + (rows.empty() ? " nothing" : rows)};
}

RecoveryAnswer recover(SoldItems& sold, std::int32_t entry_id) {
  const auto it = std::find_if(sold.entries.begin(), sold.entries.end(),
                               [entry_id](const SoldEntry& e) { return e.entry_id == entry_id; });
  if (it == sold.entries.end()) {
    // An unknown id still gets the current list, so the client can replace a stale one.
    return {{status_message(kNoLongerListed), list_message(sold)}, "2954 entry " + std::to_string(entry_id) + " unknown"};
  }
  sold.entries.erase(it);
  return {{status_message(kRecovered), list_message(sold)}, "2954 entry " + std::to_string(entry_id) + " recovered"};
}

}  // namespace

bool is_recovery_message(const Bytes& message) {
  // The command ends at byte 6, so anything shorter cannot be told apart and is not claimed.
  if (message.size() < 6) return false;
  const std::uint32_t id = net::get_u32(message.data());
  if (id == kSellMessage) return true;
  if (id != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kListQuery || command == kRecover || command == kClear;
}

RecoveryAnswer answer_recovery_message(const DemoBag& bag, SoldItems& sold, const Bytes& message) {
  if (net::get_u32(message.data()) == kSellMessage) {
    // A sale of the wrong size is recorded but neither answered nor listed; sale() reads up to
    // byte 66 and relies on this check.
    if (message.size() != kSellSize) return {{}, "0x2900AD30 of " + std::to_string(message.size()) + " bytes"};
    return sale(bag, sold, message);
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  if (message.size() != net::kCommonCommandSize) {
    return {{}, std::to_string(command) + " of " + std::to_string(message.size()) + " bytes"};
  }
  const auto value1 = static_cast<std::int32_t>(net::get_u32(message.data() + 11));
  switch (command) {
    case kListQuery:
      return {{list_message(sold)}, "2953 npc " + std::to_string(value1) + " lists " + std::to_string(sold.entries.size())};
    case kRecover: return recover(sold, value1);
    // Only kClear reaches this case, given that is_recovery_message accepted the command.
    default:
      sold.entries.clear();
      return {{status_message(kCleared), list_message(sold)}, "2955 cleared"};
  }
}

}  // namespace qm::dev_world
