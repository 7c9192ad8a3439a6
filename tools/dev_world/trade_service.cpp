// The trade service's messages and its few rules. A completed trade moves
// the player's offers out of the bag and the partner's cape into it; the
// partner's own bag is not kept.
#include "tools/dev_world/trade_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/bag_transfer.h"
#include "tools/dev_world/demo_items.h"
#include "tools/dev_world/demo_look.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/world_view.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kOffer = 2591;
constexpr std::uint16_t kReady = 2592;
constexpr std::uint16_t kCancel = 2593;

constexpr std::uint16_t kOpened = 2910;
constexpr std::uint16_t kPlaced = 2911;
constexpr std::uint16_t kCancelled = 2912;
constexpr std::uint16_t kCompleted = 2913;
constexpr std::uint16_t kPartnerReady = 3138;
constexpr std::uint16_t kPartnerInventory = 3183;
constexpr std::size_t kPartnerInventorySize = 16;

// The placed-item payload of 2910 and 2911.
constexpr std::size_t kIndexAt = 6;
constexpr std::size_t kCountAt = 8;
constexpr std::size_t kDurabilityAt = 14;
constexpr std::size_t kMaxDurabilityAt = 16;
constexpr std::size_t kWord5At = 20;
constexpr std::size_t kOwnerAt = 64;
constexpr std::size_t kOwnerField = 11;
constexpr std::size_t kAttributeBytesAt = 75;  // byte 1
constexpr std::size_t kItemIdAt = 81;
constexpr std::size_t kBodyAt = 83;
constexpr std::size_t kLookAt = 84;
constexpr std::size_t kWord7At = 161;
constexpr std::size_t kPlacedSize = 165;
// Placement indices from here name the player's own bag slot.
constexpr std::int16_t kOwnPlacement = 1000;
constexpr std::int16_t kPartnerPlacement = 0;

// What the partner puts up: a cape the player does not carry.
constexpr BagEntry kPartnerOffer{kDemoCape, 1, 400, 12};

constexpr std::string_view kPartnerAccounts[] = {"bram", "alba"};

// The item's fields as the bag holds them; demo items carry no colour, and
// the client builds the item's name itself.
qm::test::MessageBuilder placed_item(std::uint16_t sub_code, std::int16_t index, const BagEntry& item,
                                     std::int32_t count, const std::string& owner) {
  qm::test::MessageBuilder m(net::kMsgNotify, sub_code);
  m.i16(kIndexAt, index)
      .i32(kCountAt, count)
      .i16(kDurabilityAt, static_cast<std::int16_t>(item.durability))
      .i16(kMaxDurabilityAt, static_cast<std::int16_t>(demo_item_terms(item.id).max_durability))
      .i16(kWord5At, item.slaying_family)
      // One byte short of the field, so the name always ends with its zero.
      .text(kOwnerAt, owner, kOwnerField - 1);
  put_attribute_bytes(m, kAttributeBytesAt, item)
      .i16(kItemIdAt, item.id)
      .i16(kWord7At, item.slaying_bonus)
      .length(kPlacedSize);
  return m;
}

Bytes bare(std::uint16_t sub_code) { return qm::test::MessageBuilder(net::kMsgNotify, sub_code).bytes(); }

std::string slot_text(std::int32_t slot) { return std::to_string(kOffer) + " slot " + std::to_string(slot); }

TradeAnswer offer(TradeState& trade, const DemoBag& bag, const std::string& own_name, std::int32_t slot,
                  std::int32_t amount) {
  if (trade.offered.size() >= kTradeOffersMax) return {{}, slot_text(slot) + " a fifth offer"};
  if (slot < 0 || static_cast<std::size_t>(slot) >= bag.size()) return {{}, slot_text(slot) + " outside the bag"};
  const BagEntry& item = bag[static_cast<std::size_t>(slot)];
  if (item.id == 0) return {{}, slot_text(slot) + " empty"};
  if (std::any_of(trade.offered.begin(), trade.offered.end(), [slot](const TradeOffer& o) { return o.slot == slot; })) {
    return {{}, slot_text(slot) + " already offered"};
  }
  const std::string what = slot_text(slot) + " x" + std::to_string(amount);
  if (amount < 1 || static_cast<std::uint64_t>(amount) > item.count) {
    return {{}, what + " of " + std::to_string(item.count) + " refused"};
  }
  trade.offered.push_back({slot, amount});
  return {{placed_item(kPlaced, static_cast<std::int16_t>(kOwnPlacement + slot), item, amount, own_name).bytes()},
          what + " placed"};
}

// The partner's ready, the items both ways, then the completion the client
// shows as "Item exchanged!". Offers were checked when placed; the bag may
// have changed since (a potion drunk), so each is checked again. A worn item
// may go: the client's hand-over notice takes it off.
TradeAnswer complete(TradeState& trade, DemoBag& bag) {
  const std::string partner = trade.partner;
  const std::vector<TradeOffer> offered = trade.offered;
  trade = TradeState{};
  const std::string ready = std::to_string(kReady) + " ";
  for (const TradeOffer& o : offered) {
    const BagEntry& item = bag[static_cast<std::size_t>(o.slot)];
    if (item.id == 0 || static_cast<std::uint64_t>(o.amount) > item.count) {
      return {{bare(kPartnerReady), bare(kCancelled)},
              ready + "cancelled: slot " + std::to_string(o.slot) + " changed"};
    }
  }
  // The partner's item needs its room after the offers have left.
  DemoBag after = bag;
  TradeAnswer answer{{bare(kPartnerReady)}, ready + "completed"};
  for (const TradeOffer& o : offered) {
    for (Bytes& m : hand_over(after, o.slot, static_cast<std::uint64_t>(o.amount), partner)) {
      answer.messages.push_back(std::move(m));
    }
    answer.record += ", slot " + std::to_string(o.slot) + " x" + std::to_string(o.amount) + " to " + partner;
  }
  Arrival got = take_in(after, kPartnerOffer);
  if (got.slot < 0) return {{bare(kPartnerReady), bare(kCancelled)}, ready + "cancelled: no room in the bag"};
  bag = after;
  for (Bytes& m : got.messages) answer.messages.push_back(std::move(m));
  answer.record += ", item " + std::to_string(kPartnerOffer.id) + " x" + std::to_string(kPartnerOffer.count) +
                   " from " + partner + " into slot " + std::to_string(got.slot);
  answer.messages.push_back(bare(kCompleted));
  return answer;
}

}  // namespace

const DemoCharacter* trade_partner(const AccountBook& accounts, std::string_view own_name) {
  for (std::string_view account : kPartnerAccounts) {
    const DemoCharacter* partner = accounts.character_of(account);
    if (partner != nullptr && partner->name != own_name) return partner;
  }
  return nullptr;
}

TradeAnswer open_trade(TradeState& trade, const DemoCharacter* partner) {
  if (trade.open) return {{}, "already open with " + trade.partner};
  if (partner == nullptr) return {{}, "no partner"};
  trade = TradeState{true, partner->name, {}};
  qm::test::MessageBuilder opened =
      placed_item(kOpened, kPartnerPlacement, kPartnerOffer, static_cast<std::int32_t>(kPartnerOffer.count),
                  partner->name);
  opened.u8(kBodyAt, static_cast<std::uint8_t>(player_type_of(partner->gender, partner->appearance)));
  const std::array<std::uint8_t, kLookSize> look = demo_worn_look();
  for (std::size_t i = 0; i < look.size(); ++i) opened.u8(kLookAt + i, look[i]);
  return {{opened.bytes(), qm::test::MessageBuilder(net::kMsgNotify, kPartnerInventory)
                               .i16(6, kPartnerFreeSlots)
                               .length(kPartnerInventorySize)
                               .bytes()},
          "open with " + partner->name};
}

bool is_trade_message(const Bytes& message) {
  if (message.size() < 6 || net::get_u32(message.data()) != net::kMsgCommonCommand) return false;
  const std::uint16_t command = net::get_u16(message.data() + 4);
  return command == kOffer || command == kReady || command == kCancel;
}

TradeAnswer answer_trade_message(TradeState& trade, DemoBag& bag, const std::string& own_name,
                                 const Bytes& message) {
  if (message.size() != net::kCommonCommandSize) {
    return {{}, "common command of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  if (!trade.open) return {{}, std::to_string(command) + " without a trade"};
  switch (command) {
    case kOffer:
      return offer(trade, bag, own_name, static_cast<std::int32_t>(net::get_u32(message.data() + 11)),
                   static_cast<std::int32_t>(net::get_u32(message.data() + 15)));
    case kReady:
      // The partner agrees at once.
      return complete(trade, bag);
    case kCancel:
      trade = TradeState{};
      return {{bare(kCancelled)}, std::to_string(kCancel) + " cancelled"};
    default: return {{}, "command " + std::to_string(command) + " not served"};
  }
}

}  // namespace qm::dev_world
