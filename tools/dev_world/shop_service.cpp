/*
 * Answers the shop list request and five common commands, returning the messages to send together
 * with a line of text for the record. A message must pass is_shop_message first, because
 * answer_shop_message reads its id before checking any length. Purchases, hero pieces and
 * give_item all place items through store, and a notice is built only when store reports that
 * something went in.
 */
#include "tools/dev_world/shop_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tests/support/shop_messages.h"
#include "tools/dev_world/demo_contents.h"
#include "tools/dev_world/server_tables.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

constexpr std::uint32_t kListRequestId = 0x0FA31500;
constexpr std::size_t kListRequestSize = 8;
constexpr std::uint16_t kBuy = 2564;
constexpr std::uint16_t kTalk = 2586;
constexpr std::uint16_t kRest = 2740;
constexpr std::uint16_t kPrizeGold = 2576;
constexpr std::uint16_t kHeroPiece = 2589;
// The exact length of a buy; the other commands must measure kCommonCommandSize.
constexpr std::size_t kLongSize = 69;

constexpr std::uint16_t kItemObtained = 2817;
constexpr std::uint16_t kItemsReceived = 3064;
constexpr std::size_t kItemNoticeSize = 111;
constexpr std::uint32_t kMostBought = 9999;
// The quest offer notification, which opens the talk window for a mode it
// does not take as a quest.
constexpr std::uint16_t kTalkAnswer = 2903;
constexpr std::size_t kTalkAnswerSize = 86;

Bytes talk_answer(std::uint32_t code) {
  return qm::test::MessageBuilder(net::kMsgNotify, kTalkAnswer)
      .i16(6, static_cast<std::int16_t>(kTalkAnswerBase + static_cast<std::int32_t>(code)))
      .i16(8, 0)
      .length(kTalkAnswerSize)
      .bytes();
}

// A stackable good keeps its whole quantity in one bag slot, while any other good takes a slot per
// piece. The rows go into the list message in table order.
struct Good {
  std::int16_t id;
  std::int32_t price;
  bool stackable;
};
// Two sections; the red potion carries no shop price, so its own applies.
constexpr std::array<Good, kDemoShopGoods> kGoods = {{
    {kDemoSword, 800, false},
    {1, 120, false},
    {kDemoShield, 280, false},
    {kDemoHelm, 140, false},
    {kDemoCape, 190, false},
    {kDemoRing, 560, false},
    {kDemoPotion, 20, true},
    {2, 0, true},
    {kDemoScroll, 75, true},
    {3, 15, false},
    {kDemoWeaponStone, 900, true},
    {kDemoArmourStone, 900, true},
}};
// Index in kGoods of the first row of the second section, here kDemoPotion. Adding or removing a
// row above it means changing this number too.
constexpr std::uint16_t kSecondSection = 6;

constexpr std::array<std::int16_t, 4> kHeroPieces = {kDemoHeroHelm, kDemoHeroHelmWoman, kDemoHeroHauberk,
                                                     kDemoHeroHauberkWoman};

bool served(std::uint16_t command) {
  return command == kBuy || command == kTalk || command == kRest || command == kPrizeGold || command == kHeroPiece;
}

Bytes item_notice(std::uint16_t sub_code, std::int16_t id, std::uint64_t count, std::uint16_t durability) {
  return qm::test::MessageBuilder(net::kMsgNotify, sub_code)
      .u64(49, count)
      .i16(63, static_cast<std::int16_t>(durability))
      .i16(89, id)
      .length(kItemNoticeSize)
      .bytes();
}

// Where the client puts the items, in the same order: a stack joins its
// kind, anything else takes the first free slots. The count that fitted.
std::uint64_t store(DemoBag& bag, std::int16_t id, std::uint64_t count, bool stackable) {
  // Joining an existing stack needs no free slot, so it works even when the bag is full.
  if (stackable) {
    for (BagEntry& entry : bag) {
      if (entry.id == id) {
        entry.count += count;
        return count;
      }
    }
  }
  std::uint64_t stored = 0;
  for (BagEntry& entry : bag) {
    // A stack is done after one slot, other items after one slot per piece. With two slots free,
    // three swords store two and return 2; with one slot free, fifty new potions become one entry
    // and return 50.
    if (stored == (stackable ? 1u : count)) break;
    // An id of 0 marks a free slot.
    if (entry.id != 0) continue;
    entry = BagEntry{id, stackable ? count : 1, 0, 0, false, 40, 40};
    ++stored;
  }
  return stackable ? (stored > 0 ? count : 0) : stored;
}

ShopAnswer buy(DemoBag& bag, std::uint32_t quantity, std::int32_t id) {
  const auto good = std::find_if(kGoods.begin(), kGoods.end(), [id](const Good& g) { return g.id == id; });
  if (good == kGoods.end()) return {{}, "2564 item " + std::to_string(id) + " not sold here"};
  // The quantity is unsigned, so a negative number from the client arrives as a huge one and is
  // refused by the upper bound. The bag is untouched until this check has passed.
  if (quantity < 1 || quantity > kMostBought) return {{}, "2564 quantity " + std::to_string(quantity) + " refused"};
  const std::uint64_t got = store(bag, good->id, quantity, good->stackable);
  // Only a purchase of which nothing fitted is refused. A partial one goes through, and the notice
  // and the record carry the stored count, not the requested one.
  if (got == 0) return {{}, "2564 item " + std::to_string(id) + " bag full"};
  ShopAnswer answer;
  // One notice for a stack; one item per slot otherwise.
  answer.messages.push_back(item_notice(good->stackable ? kItemObtained : kItemsReceived, good->id, got, 0));
  answer.record = "2564 item " + std::to_string(id) + " x" + std::to_string(got);
  return answer;
}

ShopAnswer hero_piece(DemoBag& bag, std::int32_t id) {
  if (std::find(kHeroPieces.begin(), kHeroPieces.end(), id) == kHeroPieces.end()) {
    return {{}, "2589 piece " + std::to_string(id) + " not kept here"};
  }
  // The narrowing loses nothing, since id has just matched a 16-bit entry of kHeroPieces.
  const auto piece = static_cast<std::int16_t>(id);
  if (store(bag, piece, 1, false) == 0) return {{}, "2589 piece " + std::to_string(id) + " bag full"};
  return {{item_notice(kItemObtained, piece, 1, 800)}, "2589 piece " + std::to_string(id) + " given"};
}

}  // namespace

Bytes give_item(DemoBag& bag, std::int16_t id, std::uint64_t count, std::uint16_t durability) {
  // Stacking is looked up by item here, not in kGoods, so an item the shop does not sell can be
  // given too.
  const bool stackable = demo_item_terms(id).stackable;
  const std::uint64_t got = store(bag, id, count, stackable);
  if (got == 0) return {};
  return item_notice(stackable ? kItemObtained : kItemsReceived, id, got, durability);
}

bool is_shop_message(const Bytes& message) {
  // Six bytes cover the 32-bit id and the 16-bit command after it. The full length is left to
  // answer_shop_message, so that a message of the wrong length is still claimed and noted.
  if (message.size() < 6) return false;
  const std::uint32_t id = net::get_u32(message.data());
  if (id == kListRequestId) return true;
  return id == net::kMsgCommonCommand && served(net::get_u16(message.data() + 4));
}

ShopAnswer answer_shop_message(DemoBag& bag, const Bytes& message) {
  const std::uint32_t id = net::get_u32(message.data());
  if (id == kListRequestId) {
    if (message.size() != kListRequestSize) {
      return {{}, "0x0FA31500 of " + std::to_string(message.size()) + " bytes"};
    }
    std::vector<qm::test::ShopGood> goods;
    for (const Good& g : kGoods) goods.push_back({g.id, g.price});
    const std::uint16_t shop = net::get_u16(message.data() + 6);
    return {{qm::test::shop_list_message(goods, {{0, "Arms and Armour"}, {kSecondSection, "Supplies"}})},
            "0x0FA31500 shop " + std::to_string(shop) + " " + std::to_string(kDemoShopGoods) + " goods"};
  }
  const std::uint16_t command = net::get_u16(message.data() + 4);
  // The length has to match before the values are read: value1 takes bytes 11 to 14, and a buy's
  // item id takes 15 to 18.
  const std::size_t expected = command == kBuy ? kLongSize : net::kCommonCommandSize;
  if (message.size() != expected) {
    return {{}, std::to_string(command) + " of " + std::to_string(message.size()) + " bytes"};
  }
  const std::uint32_t value1 = net::get_u32(message.data() + 11);
  switch (command) {
    case kBuy: return buy(bag, value1, static_cast<std::int32_t>(net::get_u32(message.data() + 15)));
    case kTalk: return {{talk_answer(value1)}, "2586 talk " + std::to_string(value1)};
    case kRest: return {{}, "2740 rest"};
    case kPrizeGold: return {{}, "2576 prize gold"};
    // This is kHeroPiece, the one command left of those that served lets through. A command added
    // there without a case here would be handled as a hero piece request.
    default: return hero_piece(bag, static_cast<std::int32_t>(value1));
  }
}

}  // namespace qm::dev_world
