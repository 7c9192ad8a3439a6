// The demo world's Fisherman: where he stands, and his answers to the four
// Fisherman commands, read back through the client's own readers and, in the
// world, through the game's message entry into his window.
#include "tools/dev_world/fisherman_service.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/net/messages.h"
#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/fishing/fisherman_messages.h"
#include "client/windows/fishing/fisherman_window.h"
#include "common/message_reader.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "client/windows/items/item.h"
#include "tools/dev_world/bag_service.h"
#include "tools/dev_world/city_hall.h"
#include "tools/dev_world/demo_map.h"
#include "tools/dev_world/server_tables.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

// Requests are built as raw bytes and judged twice: by the result message that closes the answer,
// and by what the bag holds afterwards. The service tests call the answer function directly, while
// the client tests send the same bytes through the game service and feed the replies to an open
// window. Requests change the bag, so the numbers expected late in a test rest on the requests
// before them. The placement tests send nothing: they put the Fisherman on an open map and measure
// his distance to the player, the other figures and the gate.
Bytes command(std::uint16_t code, std::int32_t value1, std::int32_t value2) {
  Bytes m(qm::shared::net::kCommonCommandSize, 0);
  make_common_command(m.data(), code, 10, 10, 0);
  // The values go in as unsigned with their bits unchanged. What the first one means depends on
  // the command: a shop entry, a recipe, an item id or a bag slot.
  qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
  qm::shared::net::put_u32(m.data() + 15, static_cast<std::uint32_t>(value2));
  return m;
}

// Adds up all slots with this id, since an item need not lie in one stack: two carp in two slots
// of one count as 2. The Fisherman's mark plays no part, so fish bought from him are counted too.
std::uint64_t held(const dw::DemoBag& bag, std::int16_t id) {
  std::uint64_t n = 0;
  for (const dw::BagEntry& e : bag) n += e.id == id ? e.count : 0;
  return n;
}

// The result is the last message of an answer, after any notices about the bag. The answer must
// hold at least one message: the check for that is an EXPECT, because an ASSERT cannot be used in
// a function that returns a value, and back() is called whatever it finds.
fisherman::Result last_result(const dw::FishermanAnswer& a) {
  EXPECT_FALSE(a.messages.empty());
  const Bytes& m = a.messages.back();
  EXPECT_EQ(qm::common::MessageReader(m.data(), m.size()).u16(4), fisherman::kNotifyResult);
  return fisherman::read_result(qm::common::MessageReader(m.data(), m.size()));
}

// Each test starts with a fresh demo bag and ledger. Both are handed to every ask(), so what one
// request spends is missing at the next one in the same test.
class FishermanService : public ::testing::Test {
 protected:
  dw::FishermanAnswer ask(std::uint16_t code, std::int32_t v1, std::int32_t v2) {
    return dw::answer_fisherman(bag, ledger, command(code, v1, v2));
  }
  dw::DemoBag bag = dw::demo_bag();
  dw::FishermanLedger ledger;
};

TEST_F(FishermanService, HisDataReadsBackThroughTheClientsReader) {
  const dw::FishermanAnswer a = ask(dw::kCmdFishermanData, 0, 0);
  ASSERT_EQ(a.messages.size(), 1u);
  ASSERT_EQ(a.messages[0].size(), fisherman::kDataSize);
  const fisherman::Data d = fisherman::read_data(qm::common::MessageReader(a.messages[0].data(), a.messages[0].size()));
  EXPECT_EQ(d.gold, static_cast<std::int64_t>(dw::kDemoBagGold));
  EXPECT_EQ(d.contribution, dw::kDemoContribution);
  ASSERT_EQ(d.shop.size(), 3u);
  EXPECT_EQ(d.shop[0].item_id, dw::kDemoGrilledFish);
  // With three entries and three currencies, finding each currency once means that each tab has
  // exactly one entry.
  for (int currency = 0; currency < 3; ++currency) {
    EXPECT_TRUE(std::any_of(d.shop.begin(), d.shop.end(), [&](const auto& e) { return e.currency == currency; }))
        << "every tab sells something";
  }
  ASSERT_FALSE(d.fish_prices.empty());
  EXPECT_EQ(d.fish_prices[0].item_id, dw::kDemoSilverTrout) << "the bag's fish sells";
  ASSERT_EQ(d.recipes.size(), 2u);
  // The first recipe takes the same fish twice, which is why combining it below uses up two trout.
  EXPECT_EQ(d.recipes[0].fish1, d.recipes[0].fish2);
  EXPECT_GT(held(bag, dw::kDemoSilverTrout), 0u);
  EXPECT_EQ(dw::demo_item_terms(dw::kDemoSilverTrout).name, "Silver Trout") << "in the item table";
}

TEST_F(FishermanService, PurchasesPayInTheirCurrencyOrAreRefused) {
  const std::uint64_t gold = held(bag, dw::kDemoGold);
  // Shop entries are counted from 1. Three of the first cost 90 gold, 30 each, and the result must
  // report the same gold as the bag now holds.
  fisherman::Result r = last_result(ask(dw::kCmdFishermanBuy, 1, 3));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.kind, fisherman::kPurchase);
  EXPECT_EQ(r.quantity, 3);
  EXPECT_EQ(r.item_id, dw::kDemoGrilledFish);
  EXPECT_EQ(held(bag, dw::kDemoGold), gold - 90);
  EXPECT_EQ(static_cast<std::uint64_t>(r.gold), gold - 90);
  EXPECT_EQ(held(bag, dw::kDemoGrilledFish), 3u);

  // The third entry costs 250 contribution. Two of them leave 100 of the 600, which makes the
  // first case below too short for even one more.
  r = last_result(ask(dw::kCmdFishermanBuy, 3, 2));
  EXPECT_TRUE(r.success) << "500 of 600 contribution";
  EXPECT_EQ(r.contribution, dw::kDemoContribution - 500);
  struct Case {
    const char* what;
    std::int32_t entry, quantity;
  };
  // These run on the bag left by the two purchases. The 21 fish would cost 21 x 30 = 630 gold,
  // which the bag can still pay, so it is the quantity itself that is refused.
  for (const Case c : {Case{"contribution short", 3, 1}, Case{"coins short", 2, 1}, Case{"no such entry", 9, 1},
                       Case{"no quantity", 1, 0}, Case{"too many", 1, 21}}) {
    const dw::DemoBag before = bag;
    EXPECT_FALSE(last_result(ask(dw::kCmdFishermanBuy, c.entry, c.quantity)).success) << c.what;
    // A refusal may not move or change anything: id and count are compared slot by slot, so a
    // payment taken and an item put elsewhere would both show.
    EXPECT_TRUE(std::equal(before.begin(), before.end(), bag.begin(), [](const auto& a, const auto& b) {
      return a.id == b.id && a.count == b.count;
    })) << c.what;
  }
}

TEST_F(FishermanService, SalesTakeTheFishAndPayGold) {
  const std::uint64_t gold = held(bag, dw::kDemoGold);
  const std::uint64_t trout = held(bag, dw::kDemoSilverTrout);
  ASSERT_GE(trout, 3u);
  // The second value is the mode and decides how the first is read: 0 sells one of an item id, 1
  // all of that id, 2 every fish he takes, and 3 the stack in a bag slot.
  fisherman::Result r = last_result(ask(dw::kCmdFishermanSell, dw::kDemoSilverTrout, 0));
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.quantity, 1);
  EXPECT_EQ(held(bag, dw::kDemoSilverTrout), trout - 1);
  EXPECT_EQ(held(bag, dw::kDemoGold), gold + 120);

  // Mode 3 needs a slot number, so the trout's place is looked up after the first sale. At least
  // two trout are left then, and the zero below shows that the whole stack goes.
  const auto slot = std::find_if(bag.begin(), bag.end(), [](const auto& e) { return e.id == dw::kDemoSilverTrout; });
  r = last_result(ask(dw::kCmdFishermanSell, static_cast<std::int32_t>(slot - bag.begin()), 3));
  EXPECT_TRUE(r.success) << "the dropped stack";
  EXPECT_EQ(held(bag, dw::kDemoSilverTrout), 0u);

  EXPECT_FALSE(last_result(ask(dw::kCmdFishermanSell, 0, 2)).success) << "no fish left";
  EXPECT_FALSE(last_result(ask(dw::kCmdFishermanSell, 4, 3)).success) << "gold is no fish";
  EXPECT_FALSE(last_result(ask(dw::kCmdFishermanSell, 50, 3)).success) << "outside the bag";
  EXPECT_FALSE(last_result(ask(dw::kCmdFishermanSell, dw::kDemoSilverTrout, 9)).success) << "unknown mode";
  // A 12 byte message gets no answer at all, not a refusal, so it is checked without
  // last_result().
  EXPECT_TRUE(dw::answer_fisherman(bag, ledger, Bytes(12, 0)).messages.empty()) << "a cut request";
}

TEST_F(FishermanService, CombiningSucceedsOrLosesTheFeeButKeepsTheFish) {
  const std::uint64_t gold = held(bag, dw::kDemoGold);
  fisherman::Result r = last_result(ask(dw::kCmdFishermanCombine, 1, 0));
  EXPECT_EQ(r.kind, fisherman::kCombination);
  EXPECT_TRUE(r.success);
  EXPECT_EQ(r.item_id, dw::kDemoGoldenCarp);
  EXPECT_EQ(held(bag, dw::kDemoGoldenCarp), 1u);
  EXPECT_EQ(held(bag, dw::kDemoSilverTrout), 2u) << "two trout of four";

  const std::uint64_t stones = held(bag, dw::kDemoWeaponStone);
  // The outcome must be settled by the recipe's chance and not by a roll, or this test would pass
  // only sometimes. The carp counted next is the one made by the first recipe, so the two
  // combinations cannot change places.
  r = last_result(ask(dw::kCmdFishermanCombine, 2, 0));
  EXPECT_FALSE(r.success) << "the eel's chance is below half";
  EXPECT_EQ(held(bag, dw::kDemoGoldenCarp), 1u) << "the fish come back";
  EXPECT_EQ(held(bag, dw::kDemoWeaponStone), stones - 1) << "the material is lost";
  // The gold was counted before the first combination, so the 1100 is the sum of a fee that bought
  // a carp and one that was lost.
  EXPECT_EQ(held(bag, dw::kDemoGold), gold - 1100) << "both fees";
  EXPECT_FALSE(last_result(ask(dw::kCmdFishermanCombine, 7, 0)).success) << "no such recipe";
}

TEST_F(FishermanService, TheFishHeSellsComeMarkedOneToASlotAndNoSaleTakesThem) {
  const dw::FishermanAnswer bought = ask(dw::kCmdFishermanBuy, 3, 2);
  ASSERT_TRUE(last_result(bought).success);
  ASSERT_GE(bought.messages.size(), 2u);
  // With the result in last place, the notice about the carp is the one before it; the size check
  // above keeps this index in range.
  const Bytes& given = bought.messages[bought.messages.size() - 2];
  const qm::common::MessageReader notice(given.data(), given.size());
  EXPECT_EQ(notice.u16(4), 3064) << "one item per slot";
  // A single notice stands for both carp, although they go into two slots of one each.
  EXPECT_EQ(notice.u64(49), 2u);
  EXPECT_EQ(notice.u16(57), 1) << "marked as his";
  EXPECT_EQ(notice.i16(89), dw::kDemoGoldenCarp);
  std::vector<int> carp;
  for (std::size_t slot = 0; slot < bag.size(); ++slot) {
    if (bag[slot].id != dw::kDemoGoldenCarp) continue;
    carp.push_back(static_cast<int>(slot));
    EXPECT_EQ(bag[slot].count, 1u);
    EXPECT_EQ(bag[slot].fisherman_mark, 1);
  }
  ASSERT_EQ(carp.size(), 2u);
  // A later item list keeps the mark.
  for (const auto& record : dw::bag_records(bag)) {
    if (record.id == dw::kDemoGoldenCarp) {
      EXPECT_EQ(record.fisherman_mark, 1);
    }
  }

  struct Case {
    const char* what;
    std::int32_t value, mode;
  };
  // The same refusal is tried by every route to a marked fish: by id for one, by id for all, and
  // by slot with the first place found above.
  for (const Case c : {Case{"one of his carp", dw::kDemoGoldenCarp, 0}, Case{"all his carp", dw::kDemoGoldenCarp, 1},
                       Case{"his carp dropped on him", carp[0], 3}}) {
    EXPECT_FALSE(last_result(ask(dw::kCmdFishermanSell, c.value, c.mode)).success) << c.what;
    EXPECT_EQ(held(bag, dw::kDemoGoldenCarp), 2u) << c.what;
  }
  const std::uint64_t trout = held(bag, dw::kDemoSilverTrout);
  // Mode 2 passes over marked fish instead of failing because of them. The quantity equals the
  // trout alone, so nothing else in this bag is for sale to him.
  const fisherman::Result every = last_result(ask(dw::kCmdFishermanSell, 0, 2));
  EXPECT_TRUE(every.success);
  EXPECT_EQ(every.quantity, trout) << "every fish but his own";
  EXPECT_EQ(held(bag, dw::kDemoGoldenCarp), 2u);
}

TEST(FishermanPlace, StandsClearOfTheOtherNpcs) {
  const dw::DemoMap map = dw::DemoMap::open_field(64, 64);
  const dw::Tile player{30, 30};
  std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, player);
  const std::size_t before = npcs.size();
  // He is added at the end of the list, so the others must be placed first and npcs.back() is him.
  dw::place_fisherman(map, player, npcs);
  ASSERT_EQ(npcs.size(), before + 1);
  const dw::NpcPlace& him = npcs.back();
  EXPECT_EQ(dw::kDemoNpcKinds[him.kind].npc_type, DialogBox_Fisherman::kNpcType);
  EXPECT_EQ(dw::kDemoNpcKinds[him.kind].owner_type, dw::kFishermanOwnerType);
  // The distance is the larger of the two axis differences: a tile 7 across and 1 down is 7 away.
  // At least 2 from the others means that he touches none of them, not even at a corner.
  EXPECT_GE(dw::chebyshev(him.tile, player), 7);
  for (std::size_t i = 0; i < before; ++i) EXPECT_GE(dw::chebyshev(npcs[i].tile, him.tile), 2);
}

// The hall's gate lies three steps south-east of the map's middle: a player
// starting there who walks straight up to the Fisherman must not step on it.
TEST(FishermanPlace, TheWalkUpToHimKeepsOffTheHallsGate) {
  const dw::DemoMap map = dw::DemoMap::open_field(dw::kDemoMapSize, dw::kDemoMapSize);
  for (const dw::Tile player : {dw::Tile{dw::kDemoMapSize / 2, dw::kDemoMapSize / 2},
                                dw::Tile{dw::kDemoMapGate.x - 1, dw::kDemoMapGate.y - 2},
                                dw::Tile{dw::kDemoMapGate.x - 7, dw::kDemoMapGate.y - 7}}) {
    std::vector<dw::NpcPlace> npcs = dw::place_npcs(map, player);
    dw::place_fisherman(map, player, npcs);
    const dw::Tile him = npcs.back().tile;
    ASSERT_EQ(npcs.back().kind, dw::kFishermanKind);
    EXPECT_GE(dw::chebyshev(him, player), 7);
    // The gate is in the way if it lies anywhere in the rectangle between player and Fisherman,
    // edges included, because a walk can mix straight and diagonal steps. From one tile left of
    // the gate and two above it, a place to the right and below would have the gate inside; a
    // place further left would not.
    const bool gate_between = dw::kDemoMapGate.x >= std::min(player.x, him.x) &&
                              dw::kDemoMapGate.x <= std::max(player.x, him.x) &&
                              dw::kDemoMapGate.y >= std::min(player.y, him.y) &&
                              dw::kDemoMapGate.y <= std::max(player.y, him.y);
    EXPECT_FALSE(gate_between) << "from (" << player.x << ", " << player.y << ") to (" << him.x << ", " << him.y
                               << ")";
    EXPECT_GE(him.y, player.y) << "he stays on the south side";
  }
}

class ClientFisherman : public dw::test_world::ClientWithBag {};

TEST_F(ClientFisherman, HisAnswersFillTheWindowTheClientOpened) {
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.player_record = &record;
  windows.enable_dialog(DialogBox_Fisherman::kId, 0, 0, 0, nullptr);
  auto& window = *dynamic_cast<DialogBox_Fisherman*>(windows.get_dialog(DialogBox_Fisherman::kId));
  to_client(service->handle(connection, command(dw::kCmdFishermanData, 0, 0), 7000));
  EXPECT_TRUE(window.data_received);
  EXPECT_EQ(window.shop_entries.size(), 3u);
  ASSERT_FALSE(window.sellable_list().empty()) << "the bag's trout is for sale";
  EXPECT_EQ(window.sellable_list()[0], dw::kDemoSilverTrout);
  EXPECT_TRUE(window.can_combine(window.recipes[0])) << "four trout and the gold";

  to_client(service->handle(connection, command(dw::kCmdFishermanSell, 0, 2), 7000));
  EXPECT_EQ(window.status_text, "You sold 4 fish.");
  EXPECT_TRUE(window.sellable_list().empty()) << "the bag's notices took them";
}

TEST_F(ClientFisherman, TheCarpHeSoldShowsAsBoughtHereAndIsNotTakenBack) {
  DialogManager& windows = *get_game_screen()->dialogs();
  windows.player_record = &record;
  windows.enable_dialog(DialogBox_Fisherman::kId, 0, 0, 0, nullptr);
  auto& window = *dynamic_cast<DialogBox_Fisherman*>(windows.get_dialog(DialogBox_Fisherman::kId));
  to_client(service->handle(connection, command(dw::kCmdFishermanData, 0, 0), 7000));
  to_client(service->handle(connection, command(dw::kCmdFishermanBuy, 3, 2), 7000));
  EXPECT_EQ(window.status_text, "You bought 2 Golden Carp.");
  // Slots are counted here, and the two carp fill two of them, while the list below names each
  // kind once.
  EXPECT_EQ(window.bought_here_slot_count(dw::kDemoGoldenCarp), 2);
  EXPECT_EQ(window.sellable_count(dw::kDemoGoldenCarp), 0);
  ASSERT_EQ(window.bought_here_list().size(), 1u);
  EXPECT_EQ(window.bought_here_list()[0], dw::kDemoGoldenCarp);

  int slot = -1;
  for (int i = 0; i < 50 && slot < 0; ++i) {
    const CItem* item = game.player->inventory[static_cast<std::size_t>(i)].get();
    if (item != nullptr && item->id == dw::kDemoGoldenCarp) slot = i;
  }
  ASSERT_GE(slot, 0);
  // No reply is delivered between this call and the check, so the window refuses by itself from
  // the mark on the item.
  window.sell_from_slot(slot);
  EXPECT_EQ(window.status_text, "I don't buy back the fish I sold you.");
}

}  // namespace
