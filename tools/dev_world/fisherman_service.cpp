// The Fisherman's counter: a fixed shop in three currencies, fixed fish
// prices and two recipes, checked against the bag on every request. Gold and
// coins are bag items; contribution lives in the ledger.
#include "tools/dev_world/fisherman_service.h"

#include <algorithm>
#include <array>

#include "client/net/messages.h"
#include "tests/support/message_builder.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace qm::dev_world {

namespace {

namespace net = qm::shared::net;

// Codes of the notices that tell the client about the bag: a slot's new count, a slot used up,
// units arriving.
constexpr std::uint16_t kCountChanged = 2853;
constexpr std::uint16_t kUsedUp = 2848;
constexpr std::uint16_t kItemsReceived = 3064;
constexpr std::size_t kItemNoticeSize = 111;
// The word after the count in the item record.
constexpr std::size_t kFishermanMarkAt = 57;
// The same value goes into the bag entry and into the mark word of the arrival notice, so both
// carry one mark.
constexpr std::uint16_t kSoldHere = 1;
// Each value is four bytes, so a request must hold 15 + 4 = 19 bytes before either is read;
// answer_fisherman checks this first.
constexpr std::size_t kValue1At = 11;
constexpr std::size_t kValue2At = 15;
constexpr std::size_t kDataSize = 1370;
constexpr std::size_t kResultSize = 30;
constexpr int kMaxQuantity = 20;
constexpr int kFirstRing = 7;
constexpr int kLastRing = 8;
// The kind byte of a result notice names the request it answers, on a refusal as well as on a
// success.
constexpr std::uint8_t kPurchase = 1;
constexpr std::uint8_t kSale = 2;
constexpr std::uint8_t kCombination = 3;
// The mode decides what the sale's other value means: a fish id for one unit or the whole kind, a
// bag slot for kSellSlot, and nothing for kSellEvery.
constexpr std::int32_t kSellOne = 0;
constexpr std::int32_t kSellKind = 1;
constexpr std::int32_t kSellEvery = 2;
constexpr std::int32_t kSellSlot = 3;

struct Good {
  std::int32_t entry;
  std::int16_t item;
  std::int32_t price;
  std::int32_t currency;  // 0 gold, 1 coins, 2 contribution
};
// The trout and the carp also stand in kPrices, so buy hands them out marked, while the grilled
// fish goes through give_item. Without the mark, a trout bought for 2 coins could be sold straight
// back for 120 gold.
constexpr std::array<Good, 3> kGoods = {{
    {1, kDemoGrilledFish, 30, 0},
    {2, kDemoSilverTrout, 2, 1},
    {3, kDemoGoldenCarp, 250, 2},
}};

struct Price {
  std::int16_t fish;
  std::int32_t gold;
};
// This table also decides what counts as a fish: price_of finds nothing for any other item, and
// sell refuses it. A fish listed here and in kGoods is handed out one to a slot.
constexpr std::array<Price, 3> kPrices = {{{kDemoSilverTrout, 120}, {kDemoGoldenCarp, 400}, {kDemoMoonEel, 2500}}};

struct Recipe {
  std::int32_t id;
  std::int16_t result;
  std::int16_t fish1;
  std::int16_t fish2;
  std::int16_t material;
  std::int16_t material_count;
  std::int32_t fee;
  std::int16_t chance;
};
// A material count of 0 means no material is needed, and the same fish named twice asks for two
// units of it. The chance meets combine's fixed threshold of 50, so recipe 1 at 100 always
// succeeds and recipe 2 at 45 always fails.
constexpr std::array<Recipe, 2> kRecipes = {{
    {1, kDemoGoldenCarp, kDemoSilverTrout, kDemoSilverTrout, 0, 0, 100, 100},
    {2, kDemoMoonEel, kDemoSilverTrout, kDemoGoldenCarp, kDemoWeaponStone, 1, 1000, 45},
}};

// His own marked fish count here, so fish bought from him can go into a recipe although he will
// not buy them back. Worn items are left out because take never removes them.
std::uint64_t held(const DemoBag& bag, std::int16_t id) {
  std::uint64_t n = 0;
  for (const BagEntry& e : bag) {
    if (e.id == id && !e.equipped) n += e.count;
  }
  return n;
}

// What he would buy: the fish he did not sell himself.
std::uint64_t sellable(const DemoBag& bag, std::int16_t id) {
  // This filter must stay the same as take's with sold_here_too false; if they differed, a sale
  // would pay for units that never left the bag.
  std::uint64_t n = 0;
  for (const BagEntry& e : bag) {
    if (e.id == id && !e.equipped && e.fisherman_mark != kSoldHere) n += e.count;
  }
  return n;
}

// Balances come back as signed 64-bit numbers so they compare directly with a price times a
// quantity. Any currency other than 1 and 2 counts as gold, the same fallback pay uses.
std::int64_t funds(const DemoBag& bag, const FishermanLedger& ledger, std::int32_t currency) {
  switch (currency) {
    case 1: return static_cast<std::int64_t>(held(bag, kDemoCoins));
    case 2: return ledger.contribution;
    default: return static_cast<std::int64_t>(held(bag, kDemoGold));
  }
}

// Takes `count` units of `id` from the bag's unworn slots, in slot order,
// with the notice of each slot it changed; `sold_here_too`: his own fish count.
void take(DemoBag& bag, std::int16_t id, std::uint64_t count, std::vector<Bytes>& out, bool sold_here_too = true) {
  // A shortfall is not reported, so callers compare the count with held or sellable first. Taking
  // 5 from slots holding 3 and 4 empties the first with a used-up notice and leaves 2 in the
  // second with a count notice.
  for (std::size_t slot = 0; slot < bag.size() && count > 0; ++slot) {
    BagEntry& e = bag[slot];
    if (e.id != id || e.equipped || (!sold_here_too && e.fisherman_mark == kSoldHere)) continue;
    const std::uint64_t taken = std::min(count, e.count);
    e.count -= taken;
    count -= taken;
    if (e.count > 0) {
      out.push_back(qm::test::MessageBuilder(net::kMsgNotify, kCountChanged)
                        .i16(6, static_cast<std::int16_t>(slot))
                        .u64(8, e.count)
                        .u8(16, 0)
                        .bytes());
    } else {
      out.push_back(
          qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(slot)).i16(8, 0).bytes());
      // The whole entry is reset, not just its count, so a used-up fish leaves no mark behind on
      // the slot.
      e = BagEntry{};
    }
  }
}

void pay(DemoBag& bag, FishermanLedger& ledger, std::int32_t currency, std::int64_t amount, std::vector<Bytes>& out) {
  if (currency == 2) {
    // Contribution has no slot and so no notice of its own; the client sees the new amount in the
    // result that follows. The caller has compared the amount with funds, which keeps this from
    // going below zero.
    ledger.contribution -= static_cast<std::int32_t>(amount);
  } else {
    take(bag, currency == 1 ? kDemoCoins : kDemoGold, static_cast<std::uint64_t>(amount), out);
  }
}

Bytes result(const DemoBag& bag, const FishermanLedger& ledger, std::uint8_t kind, bool success,
             std::uint16_t quantity, std::int32_t item) {
  // The three balances are read while the notice is built, so on a success it has to be built
  // after payment and gains are booked. The last field starts at 26 and ends at 30, which is
  // kResultSize.
  Bytes b = qm::test::MessageBuilder(net::kMsgNotify, kFishermanResultNotice)
                .u8(6, kind)
                .u8(7, success ? 1 : 0)
                .u16(8, quantity)
                .i32(10, item)
                .u64(14, held(bag, kDemoGold))
                .i32(22, static_cast<std::int32_t>(held(bag, kDemoCoins)))
                .i32(26, ledger.contribution)
                .bytes();
  b.resize(kResultSize, 0);
  return b;
}

FishermanAnswer refused(const DemoBag& bag, const FishermanLedger& ledger, std::uint8_t kind, std::string why) {
  // Quantity and item are zero and the balances are the current ones, since callers return this
  // before taking or paying anything.
  return {{result(bag, ledger, kind, false, 0, 0)}, std::move(why)};
}

Bytes data(const DemoBag& bag, const FishermanLedger& ledger) {
  // The tables sit at fixed places: goods from 26 in steps of 16, prices from 410 in steps of 8,
  // recipes from 666 in steps of 36. That leaves room for (410 - 26) / 16 = 24 goods and (666 -
  // 410) / 8 = 32 prices; a longer table would run into the next one.
  qm::test::MessageBuilder m(net::kMsgNotify, kFishermanDataNotice);
  m.u64(6, held(bag, kDemoGold))
      .i32(14, static_cast<std::int32_t>(held(bag, kDemoCoins)))
      .i32(18, ledger.contribution)
      .u8(22, static_cast<std::uint8_t>(kGoods.size()))
      .u8(23, static_cast<std::uint8_t>(kPrices.size()))
      .u8(24, static_cast<std::uint8_t>(kRecipes.size()))
      .u8(25, 0);
  for (std::size_t i = 0; i < kGoods.size(); ++i) {
    const std::size_t at = 26 + 16 * i;
    m.i32(at, kGoods[i].entry).i32(at + 4, kGoods[i].item).i32(at + 8, kGoods[i].price).i32(at + 12, kGoods[i].currency);
  }
  for (std::size_t i = 0; i < kPrices.size(); ++i) m.i32(410 + 8 * i, kPrices[i].fish).i32(414 + 8 * i, kPrices[i].gold);
  for (std::size_t i = 0; i < kRecipes.size(); ++i) {
    const Recipe& r = kRecipes[i];
    const std::size_t at = 666 + 36 * i;
    m.i32(at, r.id).i32(at + 4, r.result).i32(at + 8, r.fish1).i32(at + 12, r.fish2).i32(at + 16, r.material);
    m.i16(at + 24, r.material_count).i32(at + 28, r.fee).i16(at + 32, r.chance);
  }
  Bytes b = m.bytes();
  // The notice has its full size however short the tables are; the counts at 22 to 24 say how many
  // rows are filled.
  b.resize(kDataSize, 0);
  return b;
}

// The pointer leads into the constant table and stays valid for the whole run. Null means he does
// not buy the item.
const Price* price_of(std::int16_t fish) {
  const auto it = std::find_if(kPrices.begin(), kPrices.end(), [&](const Price& p) { return p.fish == fish; });
  return it != kPrices.end() ? &*it : nullptr;
}

// His own fish go one to a free slot, each marked as his, as the client
// places the units of a one-per-slot notice; nothing without room for all.
Bytes give_marked(DemoBag& bag, std::int16_t id, std::uint64_t count) {
  // Counting first makes this all or nothing: 5 fish with 4 free slots leave the bag untouched,
  // and the empty bytes tell buy that the bag is full.
  const auto free = static_cast<std::uint64_t>(std::count_if(bag.begin(), bag.end(), [](const BagEntry& e) { return e.id == 0; }));
  if (free < count) return {};
  std::uint64_t placed = 0;
  for (BagEntry& e : bag) {
    if (placed == count) break;
    if (e.id != 0) continue;
    e = BagEntry{id, 1, 0, 0, false, 40, 40};
    e.fisherman_mark = kSoldHere;
    ++placed;
  }
  // One notice covers all the units. The mark at 57 follows directly on the eight-byte count at
  // 49.
  return qm::test::MessageBuilder(net::kMsgNotify, kItemsReceived)
      .u64(49, count)
      .u16(kFishermanMarkAt, kSoldHere)
      .i16(89, id)
      .length(kItemNoticeSize)
      .bytes();
}

FishermanAnswer buy(DemoBag& bag, FishermanLedger& ledger, std::int32_t entry, std::int32_t quantity) {
  const std::string head = "2763 entry " + std::to_string(entry);
  const auto good = std::find_if(kGoods.begin(), kGoods.end(), [&](const Good& g) { return g.entry == entry; });
  if (good == kGoods.end()) return refused(bag, ledger, kPurchase, head + " not sold");
  // This comes before the multiplication because a negative quantity would give a negative total,
  // which an empty purse could cover.
  if (quantity < 1 || quantity > kMaxQuantity) return refused(bag, ledger, kPurchase, head + " quantity refused");
  const std::int64_t total = static_cast<std::int64_t>(good->price) * quantity;
  if (funds(bag, ledger, good->currency) < total) return refused(bag, ledger, kPurchase, head + " funds short");
  FishermanAnswer answer;
  // The goods go in before the payment is taken, so a full bag ends the purchase with nothing
  // spent. Five trout need five free slots and then cost 5 * 2 = 10 coins.
  Bytes given = price_of(good->item) != nullptr ? give_marked(bag, good->item, static_cast<std::uint64_t>(quantity))
                                                : give_item(bag, good->item, static_cast<std::uint64_t>(quantity), 0);
  if (given.empty()) return refused(bag, ledger, kPurchase, head + " bag full");
  pay(bag, ledger, good->currency, total, answer.messages);
  answer.messages.push_back(std::move(given));
  answer.messages.push_back(result(bag, ledger, kPurchase, true, static_cast<std::uint16_t>(quantity), good->item));
  answer.record = head + " bought " + std::to_string(quantity);
  return answer;
}

FishermanAnswer sell(DemoBag& bag, FishermanLedger& ledger, std::int32_t value, std::int32_t mode) {
  const std::string head = "2764 " + std::to_string(value) + " mode " + std::to_string(mode);
  // What leaves the bag: (fish, units).
  std::vector<std::pair<std::int16_t, std::uint64_t>> sold;
  if (mode == kSellOne || mode == kSellKind) {
    const std::int16_t fish = static_cast<std::int16_t>(value);
    // Narrowing to 16 bits drops the high bits, so 65536 plus a fish's id would pass for that
    // fish; comparing the result with the full value refuses it.
    const std::uint64_t have = value == fish && price_of(fish) != nullptr ? sellable(bag, fish) : 0;
    if (have == 0) return refused(bag, ledger, kSale, head + " no such fish");
    sold.emplace_back(fish, mode == kSellOne ? 1 : have);
  } else if (mode == kSellEvery) {
    for (const Price& p : kPrices) {
      if (const std::uint64_t have = sellable(bag, p.fish)) sold.emplace_back(p.fish, have);
    }
    if (sold.empty()) return refused(bag, ledger, kSale, head + " no fish");
  } else if (mode == kSellSlot) {
    if (value < 0 || value >= static_cast<std::int32_t>(bag.size())) return refused(bag, ledger, kSale, head + " bad slot");
    // The whole stack of exactly this slot is sold. The worn and marked cases are tested here
    // because this mode does not go through sellable.
    const BagEntry& e = bag[static_cast<std::size_t>(value)];
    if (e.id == 0 || e.equipped || price_of(e.id) == nullptr) return refused(bag, ledger, kSale, head + " not a fish");
    if (e.fisherman_mark == kSoldHere) return refused(bag, ledger, kSale, head + " bought here");
    sold.emplace_back(e.id, e.count);
  } else {
    return refused(bag, ledger, kSale, head + " unknown mode");
  }
  FishermanAnswer answer;
  std::uint64_t units = 0;
  std::uint64_t earned = 0;
  // The refusals are all behind this point, and each fish in the list was found in kPrices, so
  // price_of cannot return null below.
  for (const auto& [fish, count] : sold) {
    if (mode == kSellSlot) {
      // The slot is cleared directly, since take would start with the first slot holding the same
      // fish instead of the chosen one.
      BagEntry& e = bag[static_cast<std::size_t>(value)];
      answer.messages.push_back(
          qm::test::MessageBuilder(net::kMsgNotify, kUsedUp).i16(6, static_cast<std::int16_t>(value)).i16(8, 0).bytes());
      e = BagEntry{};
    } else {
      take(bag, fish, count, answer.messages, false);
    }
    units += count;
    // Three trout and one carp earn 3 * 120 + 400 = 760 gold.
    earned += count * static_cast<std::uint64_t>(price_of(fish)->gold);
  }
  if (Bytes paid = give_item(bag, kDemoGold, earned, 0); !paid.empty()) answer.messages.push_back(std::move(paid));
  answer.messages.push_back(
      result(bag, ledger, kSale, true, static_cast<std::uint16_t>(std::min<std::uint64_t>(units, 0xFFFF)), 0));
  answer.record = head + " sold " + std::to_string(units) + " for " + std::to_string(earned);
  return answer;
}

FishermanAnswer combine(DemoBag& bag, FishermanLedger& ledger, std::int32_t id) {
  const std::string head = "2765 recipe " + std::to_string(id);
  const auto r = std::find_if(kRecipes.begin(), kRecipes.end(), [&](const Recipe& x) { return x.id == id; });
  if (r == kRecipes.end()) return refused(bag, ledger, kCombination, head + " unknown");
  const std::uint64_t need = r->fish1 == r->fish2 ? 2 : 1;
  // Two of one fish are the same two units in both slots, as the window counts them.
  const bool enough = held(bag, r->fish1) >= need && held(bag, r->fish2) >= need &&
                      (r->material_count <= 0 || held(bag, r->material) >= static_cast<std::uint64_t>(r->material_count)) &&
                      funds(bag, ledger, 0) >= r->fee;
  if (!enough) return refused(bag, ledger, kCombination, head + " short");
  FishermanAnswer answer;
  // A fixed turn of fortune: each recipe's chance decides by itself, so a
  // run of the demo always ends alike.
  const bool success = r->chance >= 50;
  // Fee and material are spent whichever way it ends, but the fish go only on success: recipe 2
  // costs 1000 gold and one stone and leaves both fish in the bag.
  pay(bag, ledger, 0, r->fee, answer.messages);
  if (r->material_count > 0) take(bag, r->material, static_cast<std::uint64_t>(r->material_count), answer.messages);
  if (success) {
    // A doubled fish is taken in one call and the second call is skipped; otherwise recipe 1 would
    // use up three trout instead of two.
    take(bag, r->fish1, need == 2 ? 2 : 1, answer.messages);
    if (need == 1) take(bag, r->fish2, 1, answer.messages);
    if (Bytes given = give_item(bag, r->result, 1, 0); !given.empty()) answer.messages.push_back(std::move(given));
  }
  answer.messages.push_back(result(bag, ledger, kCombination, success, 1, r->result));
  answer.record = head + (success ? " combined" : " failed");
  return answer;
}

// A walk that only ever steps toward the tile keeps inside the box between
// the two: with the hall's gate outside it, walking up to him does not carry
// the player off into the hall.
bool gate_on_the_way(Tile from, Tile to) {
  // The bounds are inclusive and may come in either order: a walk from 10 to 3 covers 3 through
  // 10. The gate must lie within both axes to count.
  const auto between = [](int v, int a, int b) { return v >= std::min(a, b) && v <= std::max(a, b); };
  return between(kDemoMapGate.x, from.x, to.x) && between(kDemoMapGate.y, from.y, to.y);
}

}  // namespace

void place_fisherman(const DemoMap& map, Tile player, std::vector<NpcPlace>& npcs) {
  for (int ring = kFirstRing; ring <= kLastRing; ++ring) {
    // South-east first, where the view shows him whole below the player.
    for (int dy = ring; dy >= -ring; --dy) {
      for (int dx = ring; dx >= -ring; --dx) {
        const Tile tile{player.x + dx, player.y + dy};
        if (chebyshev(tile, player) != ring || !map.walkable(tile.x, tile.y)) continue;
        if (hidden_behind_obstacle(map, tile) || gate_on_the_way(player, tile)) continue;
        // A distance under 2 means the same tile or one of its eight neighbours, so at least one
        // tile stays between him and any other NPC.
        const bool crowded = std::any_of(npcs.begin(), npcs.end(),
                                         [&](const NpcPlace& npc) { return chebyshev(npc.tile, tile) < 2; });
        if (crowded) continue;
        npcs.push_back({static_cast<std::uint16_t>(kFirstDemoNpcId + kFishermanKind), kFishermanKind, tile});
        return;
      }
    }
  }
}

FishermanAnswer answer_fisherman(DemoBag& bag, FishermanLedger& ledger, const Bytes& message) {
  // The length rule holds for the data command too, although it uses neither value. A short
  // request gets a record and no messages.
  if (message.size() < kValue2At + 4) return {{}, "fisherman short request refused"};
  const std::uint16_t command = net::get_u16(message.data() + 4);
  // The unsigned reads are turned into signed numbers, so a negative quantity or slot arrives as
  // such and meets the range checks in buy and sell.
  const auto v1 = static_cast<std::int32_t>(net::get_u32(message.data() + kValue1At));
  const auto v2 = static_cast<std::int32_t>(net::get_u32(message.data() + kValue2At));
  switch (command) {
    case kCmdFishermanData: return {{data(bag, ledger)}, "2762 data sent"};
    case kCmdFishermanBuy: return buy(bag, ledger, v1, v2);
    case kCmdFishermanSell: return sell(bag, ledger, v1, v2);
    case kCmdFishermanCombine: return combine(bag, ledger, v1);
    default: return {{}, "fisherman command " + std::to_string(command) + " not served"};
  }
}

}  // namespace qm::dev_world
