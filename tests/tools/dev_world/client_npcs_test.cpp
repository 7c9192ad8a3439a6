// The demo world's NPC services on the client: the shop keeper, blacksmith
// and city hall officer stand beside the player, the shop's goods fill the
// client's catalogue, and a purchase or a hero's piece lands in the bag.
// Requests are made by the client's own builders; answers go through the
// game's message entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "client/net/messages.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/shop_list.h"
#include "client/world/player/player_record.h"
#include "tests/tools/dev_world/client_in_world.h"
#include "tools/dev_world/server_tables.h"
#include "tools/dev_world/shop_service.h"

namespace {

namespace dw = qm::dev_world;
using dw::Bytes;

class ClientNpcs : public dw::test_world::ClientInWorld {
 protected:
  void SetUp() override {
    prepare(dw::GameConnection::Phase::in_map);
    read_server_tables();
    ShopCatalog::instance().set_game(&game);
  }
  void TearDown() override {
    ShopCatalog::instance().clear();
    ShopCatalog::instance().pending_shop = 0;
    ClientInWorld::TearDown();
  }
  dw::Reply send(const Bytes& m) {
    dw::Reply reply = service->handle(connection, m, 0);
    for (const Bytes& answer : reply.messages) game.on_game_message(answer.size(), answer.data());
    return reply;
  }
  Bytes command(std::uint16_t code, std::int32_t value1, std::int32_t value2 = 0, const std::string& text = "") {
    Bytes m(69, 0);
    if (code == 2564) {
      make_long_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                               static_cast<std::int16_t>(connection.tile_y), 0, value1, value2, 0, text, 0);
    } else {
      m.resize(27);
      make_common_command(m.data(), code, static_cast<std::int16_t>(connection.tile_x),
                          static_cast<std::int16_t>(connection.tile_y), 0);
      qm::shared::net::put_u32(m.data() + 11, static_cast<std::uint32_t>(value1));
    }
    return m;
  }
  bool recorded(const std::string& line) const {
    const auto& lines = world.record.lines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; });
  }
  const CItem* carried(std::int16_t id) const {
    for (const auto& item : record.inventory) {
      if (item != nullptr && item->id == id) return item.get();
    }
    return nullptr;
  }
};

TEST_F(ClientNpcs, TheShopKeeperBlacksmithAndOfficerStandBesideThePlayer) {
  std::vector<std::uint16_t> kinds;
  for (const dw::NpcPlace& npc : connection.npcs) kinds.push_back(dw::kDemoNpcKinds[npc.kind].owner_type);
  for (const std::uint16_t kind : {15, 24, 25}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << kind;
  }
}

TEST_F(ClientNpcs, TheShopsGoodsFillTheCatalogueInTwoSections) {
  const auto request = shop_list::make_request(2);
  send(Bytes(request.begin(), request.end()));
  const ShopCatalog& catalog = ShopCatalog::instance();
  int goods = 0;
  while (goods < 140 && catalog.items[static_cast<std::size_t>(goods)] != nullptr) ++goods;
  EXPECT_EQ(goods, dw::kDemoShopGoods) << "every good has a definition on the client";
  ASSERT_EQ(catalog.section_headers.size(), 2u);
  EXPECT_EQ(catalog.section_headers[1].position, 6);
  const auto red_potion = std::find_if(catalog.items.begin(), catalog.items.end(),
                                       [](const auto& item) { return item != nullptr && item->id == 2; });
  ASSERT_NE(red_potion, catalog.items.end());
  EXPECT_EQ((*red_potion)->price, game.get_item_config(2)->price) << "no shop price: the definition's";
  EXPECT_TRUE(recorded("0x0FA31500 shop 2 12 goods"));
}

TEST_F(ClientNpcs, BoughtPotionsJoinTheStackAndOtherGoodsTakeSlots) {
  const auto before = carried(dw::kDemoPotion) != nullptr ? carried(dw::kDemoPotion)->count : 0u;
  send(command(2564, 3, dw::kDemoPotion, "Healing Potion"));
  ASSERT_NE(carried(dw::kDemoPotion), nullptr);
  EXPECT_EQ(carried(dw::kDemoPotion)->count, before + 3);
  EXPECT_TRUE(recorded("2564 item 12 x3"));

  send(command(2564, 2, dw::kDemoRing, "Magic Ring"));
  EXPECT_EQ(std::count_if(record.inventory.begin(), record.inventory.end(),
                          [](const auto& item) { return item != nullptr && item->id == dw::kDemoRing; }),
            2) << "one ring per slot";
  EXPECT_TRUE(send(command(2564, 1, 7000, "Nothing")).messages.empty());
  EXPECT_TRUE(recorded("2564 item 7000 not sold here"));
}

TEST_F(ClientNpcs, TalkRestPrizeGoldAndHeroPiecesAreRecorded) {
  send(command(2586, 2));
  send(command(2740, 0));
  send(command(2576, 0));
  EXPECT_TRUE(recorded("2586 talk 2"));
  EXPECT_TRUE(recorded("2740 rest"));
  EXPECT_TRUE(recorded("2576 prize gold"));
  send(command(2589, dw::kDemoHeroHelm));
  ASSERT_NE(carried(dw::kDemoHeroHelm), nullptr) << "the piece is given";
  EXPECT_EQ(game.get_item_config(dw::kDemoHeroHelm)->name, "Hero's Helm");
  EXPECT_TRUE(recorded("2589 piece 405 given"));
  EXPECT_TRUE(send(command(2589, 419)).messages.empty());
  EXPECT_TRUE(recorded("2589 piece 419 not kept here"));
  Bytes short_buy = command(2564, 1, dw::kDemoPotion);
  short_buy.resize(40);
  EXPECT_TRUE(send(short_buy).messages.empty());
  EXPECT_TRUE(recorded("2564 of 40 bytes"));
}

}  // namespace
