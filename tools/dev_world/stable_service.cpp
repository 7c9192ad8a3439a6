/*
 * Sells a mount in one call: the request's mount id is looked up in the stable's table and the
 * demo items, the gold is taken from the bag and the item put in. Every check comes before the
 * first change, so a refusal leaves the bag as it was. A sale answers with three messages in
 * order: the new gold count, the item, the result.
 */
#include "tools/dev_world/stable_service.h"

#include <algorithm>

#include "client/net/messages.h"
#include "client/windows/mounts/stable_offers.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint16_t kPurchaseResult = 3880;
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::size_t kMountIdAt = 11;
constexpr std::uint8_t kBought = 0;
constexpr std::uint8_t kGoldShort = 2;
constexpr std::uint8_t kBagFull = 3;
constexpr std::uint8_t kNotSold = 4;

Bytes result(std::uint8_t code, int mount) {
  return qm::test::MessageBuilder(net::kMsgNotify, kPurchaseResult)
      .u8(6, code)
      .u8(7, static_cast<std::uint8_t>(mount))
      .bytes();
}

StableAnswer refused(std::uint8_t code, int mount, const char* why) {
  return {{result(code, mount)}, "2777 mount " + std::to_string(mount) + " " + why};
}

}  // namespace

StableAnswer answer_buy_mount(DemoBag& bag, const Bytes& message) {
  if (message.size() < kMountIdAt + 4) return {{}, "2777 short request refused"};
  const auto mount = static_cast<std::int32_t>(net::get_u32(message.data() + kMountIdAt));
  // Ids outside 1 to 255 never reach the table, and those inside fit the result's single byte.
  const int row = mount >= 1 && mount <= 255 ? stable_row_of(mount) : -1;
  const std::int16_t item = demo_mount_item(mount);
  // An unsold id can be any 32-bit number, so the reply gets its low byte: 300 is sent as 44.
  if (row < 0 || item == 0) return refused(kNotSold, mount & 0xFF, "not sold");
  const std::uint64_t price = stable_table()[static_cast<std::size_t>(row)].price;
  const auto gold = std::find_if(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == kDemoGold; });
  if (gold == bag.end() || gold->count < price) return refused(kGoldShort, mount, "gold short");
  // An entry with id 0 is a free slot. Paying the last gold frees none, as that entry keeps its id
  // with count 0, so a full bag is refused even then.
  if (std::none_of(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == 0; })) {
    return refused(kBagFull, mount, "bag full");
  }
  gold->count -= price;
  StableAnswer answer;
  answer.messages.push_back(qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
                                .i16(6, static_cast<std::int16_t>(gold - bag.begin()))
                                .u64(8, gold->count)
                                .u8(16, 0)
                                .bytes());
  answer.messages.push_back(give_item(bag, item, 1, 0));
  answer.messages.push_back(result(kBought, mount));
  answer.record = "2777 mount " + std::to_string(mount) + " bought";
  return answer;
}

}  // namespace qm::dev_world
