// The shop catalogue in the running game screen: lists fed through the
// screen's message table, the request read back at a scripted server.
#include "client/windows/items/shop_catalog.h"

#include <gtest/gtest.h>

#include "client/ui/dialogs/dialog_manager.h"
#include "client/windows/items/shop_texts.h"
#include "tests/client/world/notify/item_notice_fixture.h"
#include "tests/support/shop_messages.h"

namespace {

using qm::test::Bytes;
using qm::test::ShopGood;
using qm::test::ShopHeader;
using qm::test::shop_list_message;

// Defines three items with known prices and feeds lists straight to the screen's message handler.
// Ids 2 and 7000 stay undefined, which the tests use for goods that must be skipped.
class ShopCatalogInGame : public qm::test::ItemNoticeFixture {
 protected:
  ShopCatalogInGame() {
    define_item(1, "Dagger").price = 40;
    define_item(3, "Healing Potion").price = 25;
    define_item(5, "Long Sword").price = 300;
  }
  ShopCatalog& catalog() { return ShopCatalog::instance(); }
  void receive(const Bytes& message) {
    on_game->on_game_message(shop_list::kMsgList, 0, message.data(), message.size());
  }
  // Counts exact matches, so a test can tell one report from a repeated one.
  int lines(const std::string& text) const {
    const auto all = event_lines();
    return static_cast<int>(std::count(all.begin(), all.end(), text));
  }
};

// Skipped goods leave no gap, and a price stays with its own id: of 1, 7000 and 3 the first two
// slots get items 1 and 3, priced 50 and 12, not 50 and 9.
TEST_F(ShopCatalogInGame, FillsGoodsInOrderSkippingUnknownIds) {
  struct Case {
    const char* what;
    std::vector<ShopGood> goods;
    std::vector<int> ids;
    std::vector<int> prices;
  };
  const Case cases[] = {
      {"7000 has no definition", {{1, 50}, {7000, 9}, {3, 12}}, {1, 3}, {50, 12}},
      {"price 0 or below takes the definition's", {{5, 0}, {1, -4}}, {5, 1}, {300, 40}},
      {"undefined and negative ids", {{2, 10}, {-3, 10}, {0, 1}, {3, 7}}, {3}, {7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    receive(shop_list_message(c.goods));
    // Checks the slots past the expected goods too, since the cases share one catalogue: the third
    // fills one slot after the second filled two, and the old second item must be gone.
    for (std::size_t i = 0; i < shop_list::kMaxGoods; ++i) {
      if (i < c.ids.size()) {
        ASSERT_NE(catalog().items[i], nullptr);
        EXPECT_EQ(catalog().items[i]->id, c.ids[i]);
        EXPECT_EQ(catalog().items[i]->price, c.prices[i]);
      } else {
        EXPECT_EQ(catalog().items[i], nullptr) << i;
      }
    }
  }
  EXPECT_EQ(catalog().items[0]->name, "Healing Potion");
}

// A goods entry copies the definition fields the shop shows and sorts by;
// everything else keeps a fresh record's value.
TEST_F(ShopCatalogInGame, GoodsCopyTheShopFieldsOfTheDefinitionOnly) {
  // The reference is kept so that the copies can be compared with the definition itself. Related
  // fields get different numbers, such as 17, 18 and 19 for the three extra words, so copying from
  // a neighbour would fail.
  CItem& d = define_item(7, "Oak Staff");
  d.type = 4;
  d.use_kind = 5;
  d.equip_position = 8;
  d.effect_type = 6;
  d.effect_value = {11, 12, 13, 14, 15, 16};
  d.extra_word_a = 17;
  d.extra_word_b = 18;
  d.extra_word_c = 19;
  d.display_id = 20;
  d.item_kind = 7;
  d.extra_byte_a = 21;
  d.damage_mode = 1;
  d.long_range = 0;
  d.price = 900;
  d.weight = 22;
  d.required_level = 23;
  d.gender = 2;
  d.appearance_class = 24;
  d.required_stats = {25, 26, 27, 28, 29};
  d.max_durability = 30;
  d.extra_byte_b = 31;
  d.skirt = 32;
  d.stackable = 33;
  d.extra_byte_c = 34;
  d.category = 2;
  d.extra_word_d = 35;
  d.colour = 36;
  // The same id twice gives two separate goods. They must be copies, because the first costs 900
  // and the second 55 at the same time.
  receive(shop_list_message({{7, 0}, {7, 55}}));
  ASSERT_NE(catalog().items[0], nullptr);
  ASSERT_NE(catalog().items[1], nullptr);
  EXPECT_EQ(catalog().items[0]->price, 900u) << "no price sent: the definition's";
  EXPECT_EQ(catalog().items[1]->price, 55u);
  const CItem& g = *catalog().items[1];
  EXPECT_EQ(g.name, "Oak Staff");
  EXPECT_EQ(g.id, 7);
  EXPECT_EQ(g.type, d.type);
  EXPECT_EQ(g.use_kind, d.use_kind);
  EXPECT_EQ(g.equip_position, d.equip_position);
  EXPECT_EQ(g.item_kind, d.item_kind);
  EXPECT_EQ(g.effect_type, d.effect_type);
  EXPECT_EQ(g.effect_value, d.effect_value);
  EXPECT_EQ(g.extra_word_a, d.extra_word_a);
  EXPECT_EQ(g.extra_byte_a, d.extra_byte_a);
  EXPECT_EQ(g.weight, d.weight);
  EXPECT_EQ(g.required_level, d.required_level);
  EXPECT_EQ(g.gender, d.gender);
  EXPECT_EQ(g.max_durability, d.max_durability);
  EXPECT_EQ(g.display_id, d.display_id);
  EXPECT_EQ(g.stackable, d.stackable);
  EXPECT_EQ(g.category, d.category);
  // Fields that are not copied are compared with a default-built item, so these checks follow its
  // defaults instead of repeating them as numbers.
  const CItem fresh;
  EXPECT_EQ(g.damage_mode, fresh.damage_mode);
  EXPECT_EQ(g.long_range, fresh.long_range);
  EXPECT_EQ(g.required_stats, fresh.required_stats);
  EXPECT_EQ(g.appearance_class, fresh.appearance_class);
  EXPECT_EQ(g.extra_word_b, fresh.extra_word_b);
  EXPECT_EQ(g.extra_word_c, fresh.extra_word_c);
  EXPECT_EQ(g.extra_word_d, fresh.extra_word_d);
  EXPECT_EQ(g.extra_byte_b, fresh.extra_byte_b);
  EXPECT_EQ(g.extra_byte_c, fresh.extra_byte_c);
  EXPECT_EQ(g.skirt, fresh.skirt);
  EXPECT_EQ(g.colour, fresh.colour);
}

// A good needs both its id and its whole price. The ids come first as a block, then the prices, so
// a cut after 31 bytes still holds three ids but lacks the last byte of the third price and leaves
// two goods. At 20 bytes there is no price at all, hence no goods.
TEST_F(ShopCatalogInGame, ReadsOnlyWhatArrived) {
  struct Case {
    const char* what;
    std::size_t cut;  // bytes kept; 0 = all
    std::size_t goods;
    std::size_t headers;
  };
  // Three goods (ids 14..19, prices 20..31) and two headers (32..119).
  const Case cases[] = {
      {"whole", 0, 3, 2},
      {"second header short by a byte", 119, 3, 1},
      {"last price short", 31, 2, 0},
      {"ids only", 20, 0, 0},
      {"counts only", 14, 0, 0},
      {"no counts", 11, 0, 0},
      {"id only", 4, 0, 0},
  };
  const Bytes full = shop_list_message({{1, 1}, {3, 2}, {5, 3}}, {{0, "Weapons"}, {2, "Potions"}});
  // The sizes add up as 14 bytes before the goods, three goods of 2 + 4 bytes, and two headers of
  // 44. The offsets used for the cuts depend on this.
  ASSERT_EQ(full.size(), 14u + 18u + 88u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(c.cut == 0 ? full.size() : c.cut));
    receive(cut);
    std::size_t goods = 0;
    while (goods < shop_list::kMaxGoods && catalog().items[goods] != nullptr) ++goods;
    EXPECT_EQ(goods, c.goods);
    EXPECT_EQ(catalog().section_headers.size(), c.headers);
  }
}

TEST_F(ShopCatalogInGame, KeepsHeadersAndCapsGoodsAt140) {
  std::vector<ShopGood> many(150, ShopGood{3, 9});
  const std::string long_text(60, 'x');
  // Marks the last slot that can be filled. Index 139 must hold item 5, which shows that the cap
  // keeps all 140 goods and not one fewer.
  many[139].id = 5;
  receive(shop_list_message(many, {}, 150));
  ASSERT_NE(catalog().items[139], nullptr) << "150 announced count as 140";
  EXPECT_EQ(catalog().items[139]->id, 5);

  many.resize(140);
  // A header at position 140, just behind the last good, is kept as well. Its 60 characters are
  // cut to 41, as the last byte of the field holds the zero.
  receive(shop_list_message(many, {{7, "Potions"}, {140, long_text}}));
  ASSERT_EQ(catalog().section_headers.size(), 2u);
  EXPECT_EQ(catalog().section_headers[0].position, 7);
  EXPECT_EQ(catalog().section_headers[0].text, "Potions");
  EXPECT_EQ(catalog().section_headers[1].text, std::string(41, 'x')) << "field of 42 with its zero";
}

TEST_F(ShopCatalogInGame, OpensTheWaitingShopOnceOrReportsItEmpty) {
  DialogManager& windows = *on_game->dialogs();
  // A nonzero pending_shop means that a shop waits for its list. The next list uses it up, whether
  // it opens the window or just reports that there is nothing to sell.
  catalog().pending_shop = 2;
  // A list whose goods are all unknown counts as empty, although it announces one.
  receive(shop_list_message({{7000, 1}}));
  EXPECT_EQ(lines(shop_text::kNoItems), 1);
  EXPECT_EQ(catalog().pending_shop, 0);
  EXPECT_FALSE(windows.is_enabled(11));
  receive(shop_list_message({}));
  EXPECT_EQ(lines(shop_text::kNoItems), 1) << "no shop waits any more";

  catalog().pending_shop = 2;
  receive(shop_list_message({{3, 5}}));
  EXPECT_TRUE(windows.is_enabled(11));
  EXPECT_EQ(catalog().pending_shop, 0);

  // A second list while the window is open replaces the goods; nothing waits,
  // so nothing opens again.
  windows.disable_dialog(11);
  receive(shop_list_message({{5, 5}, {1, 1}}));
  EXPECT_FALSE(windows.is_enabled(11));
  ASSERT_NE(catalog().items[1], nullptr);
  EXPECT_EQ(catalog().items[0]->id, 5);
}

TEST_F(ShopCatalogInGame, RequestGoesStraightToTheSocketAndFreesTheGoods) {
  receive(shop_list_message({{3, 5}}));
  ASSERT_TRUE(catalog().has_items());
  // The two bytes of 0x0102 differ, so a swapped byte order would show as 0x0201. The eight bytes
  // are a 32-bit message id, a 16-bit command and the 16-bit value passed in.
  const auto sent = sent_by(1, [&] { catalog().request_list(0x0102); });
  // No answer has been fed in yet: the request itself empties the catalogue, so goods of the
  // previous list are gone before the new one arrives.
  EXPECT_FALSE(catalog().has_items());
  ASSERT_EQ(sent.size(), 1u);
  ASSERT_EQ(sent[0].size(), 8u);
  EXPECT_EQ(qm::test::u32_at(sent[0], 0), shop_list::kMsgRequest);
  EXPECT_EQ(qm::test::u16_at(sent[0], 4), 3860);
  EXPECT_EQ(qm::test::u16_at(sent[0], 6), 0x0102);
}

}  // namespace
