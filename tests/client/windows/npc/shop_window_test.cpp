// The shop window in the running game screen: goods arrive as the server's
// list, the player's hand clicks, types and turns the wheel, and the buy
// command is read back at the scripted server.
#include "client/windows/npc/dialog_box_shop.h"

#include <gtest/gtest.h>

#include "client/core/settings/config_manager.h"
#include "client/windows/items/shop_catalog.h"
#include "client/windows/items/shop_texts.h"
#include "client/windows/npc/shop_view.h"
#include "client/world/player/player_record.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/shop_messages.h"

namespace {

using qm::test::Bytes;
using qm::test::ShopGood;
using qm::test::u16_at;
using qm::test::u32_at;

// Runs the shop window against a scripted server, after three table tests of the plain shop_view
// rules for prices, header rows and categories. In the window tests stock() delivers goods as a
// server message, ShopCatalog keeps them, and the next drawn frame turns them into the window's
// visible list. Clicks, typed characters and wheel turns also pass through a drawn frame before
// their result is checked. Entries in visible and hovered count from 0, while selected counts from
// 1 and is 0 when nothing is chosen.
constexpr int kSword = 5;
constexpr int kPotion = 3;
constexpr int kShield = 7;

class ShopWindow : public qm::test::NpcWindowFixture {
 protected:
  // The three goods fall into different categories and have different prices, so filters and sorts
  // give distinct results. The classic list is the default here because tap_row() relies on its
  // row positions; a test that wants the grid sets the option before opening.
  ShopWindow() {
    CItem& sword = define_item(kSword, "Long Sword");
    sword.price = 250;
    sword.equip_position = 8;
    CItem& potion = define_item(kPotion, "Healing Potion");
    potion.price = 30;
    potion.type = 1;
    potion.stackable = 1;
    CItem& shield = define_item(kShield, "Wooden Shield");
    shield.price = 120;
    shield.equip_position = 7;
    ConfigManager::get().display.shopViewGrid = false;
  }
  DialogBox_Shop& shop() { return window<DialogBox_Shop>(DialogBox_Shop::kId); }
  void stock(const std::vector<ShopGood>& goods, const std::vector<qm::test::ShopHeader>& headers = {}) {
    const Bytes m = qm::test::shop_list_message(goods, headers);
    on_game->on_game_message(shop_list::kMsgList, 0, m.data(), m.size());
  }
  // Goods first, then the opening: the full reset path.
  void open_with_goods(const std::vector<ShopGood>& goods) {
    // Closing empties the catalogue, so it has to come before stock(); the other way round would
    // throw the new goods away.
    dialogs().disable_dialog(DialogBox_Shop::kId);
    stock(goods);
    dialogs().enable_dialog(DialogBox_Shop::kId, 1, 0, 0, "Keeper");
    // Draws one frame, without which visible would not yet be built from the new goods.
    hover(0, 0);
  }
  void at(int dx, int dy) { tap(shop().x + dx, shop().y + dy); }
  void type(std::initializer_list<std::uint32_t> chars) {
    // All characters are queued first and handled together by the one frame that follows.
    for (const std::uint32_t c : chars) input()->push_char(c);
    hover(0, 0);
  }
  void wheel(int delta) {
    input()->begin_frame();
    // The window takes the wheel while it draws, so the delta is fed between the start of the
    // frame and draw_all(). A notch is 120; negative scrolls down the list, positive raises the
    // quantity.
    input()->feed_wheel(delta);
    dialogs().draw_all();
  }
  void fill_bag(int items, int id = 1) {
    for (int s = 0; s < items; ++s) give_item(s, id);
  }
  // The centre of entry row k of the classic list without headers.
  void tap_row(int k) { at(100, 72 + 22 * k + 11); }
};

TEST(ShopPrices, AdjustmentTruncatesTowardZero) {
  struct Case {
    std::int32_t price;
    std::int8_t adjustment;
    std::int32_t unit;
  };
  // The finished price is truncated, not the discount: 3 at -50 percent is 1.5 and gives 1,
  // whereas cutting the discount to 1 first would give 2. 250 at +5 percent is 262.5 and gives
  // 262.
  const Case cases[] = {{250, -10, 225}, {250, 5, 262}, {250, -100, 0}, {999, 0, 999}, {3, -50, 1}, {7, 127, 15}};
  for (const Case& c : cases) EXPECT_EQ(shop_view::unit_price(c.price, c.adjustment), c.unit) << c.price;
}

TEST(ShopRows, HeadersStandBeforeTheFirstShownEntryAtOrPastThem) {
  // Each number is a catalogue index, not a row. With entries 0, 1 and 6 shown, the headers at 3
  // and 5 both land before entry 6, and the one at 9 goes to the end.
  const std::vector<ShopCatalog::SectionHeader> headers = {{0, "Weapons"}, {3, "Armour"}, {5, "Potions"}, {9, "Late"}};
  struct Case {
    const char* what;
    std::vector<int> visible;
    bool with_headers;
    std::string rows;  // H<n> header n, E<n> entry at visible position n
  };
  const Case cases[] = {
      {"all shown", {0, 1, 3, 4, 5}, true, "H0 E0 E1 H1 E2 E3 H2 E4 H3"},
      {"armour filtered out stacks before the next", {0, 1, 6}, true, "H0 E0 E1 H1 H2 E2 H3"},
      {"sorted or searched: no headers", {0, 1, 3}, false, "E0 E1 E2"},
      {"nothing shown: headers at the end", {}, true, "H0 H1 H2 H3"},
  };
  for (const Case& c : cases) {
    std::string out;
    for (const auto& r : shop_view::classic_rows(c.visible, headers, c.with_headers)) {
      out += (out.empty() ? "" : " ") + std::string(r.header ? "H" : "E") + std::to_string(r.index);
    }
    EXPECT_EQ(out, c.rows) << c.what;
  }
}

TEST(ShopCategories, FilterByPositionAndType) {
  struct Case {
    std::int8_t p;
    std::uint8_t k;
    std::vector<int> categories;
  };
  // Category 0 takes everything, and each row here belongs to just one more. The last row, {6, 1},
  // lands in 3 although {6, 0} lands in 5, so the second value decides before the first. Negative
  // and large first values fall into 5.
  const Case cases[] = {
      {8, 0, {0, 1}}, {9, 0, {0, 1}}, {1, 0, {0, 2}}, {7, 0, {0, 2}}, {0, 1, {0, 3}},
      {0, 3, {0, 4}}, {6, 0, {0, 5}}, {-3, 0, {0, 5}}, {12, 0, {0, 5}}, {6, 1, {0, 3}},
  };
  for (const Case& c : cases) {
    std::vector<int> got;
    for (int cat = 0; cat < shop_view::kCategories; ++cat) {
      if (shop_view::category_matches(cat, c.p, c.k)) got.push_back(cat);
    }
    EXPECT_EQ(got, c.categories) << int(c.p) << " " << int(c.k);
  }
}

TEST_F(ShopWindow, OpeningWithoutGoodsAsksAndShowsThemWhenTheyCome) {
  // With an empty catalogue, opening sends one 8-byte request carrying the shop number 2 at offset
  // 6. The window is already open while it waits.
  const auto sent = sent_by(1, [&] { dialogs().enable_dialog(DialogBox_Shop::kId, 2, 0, 0, "Smith"); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].size(), 8u);
  EXPECT_EQ(u16_at(sent[0], 6), 2);
  EXPECT_TRUE(shop().enabled);
  EXPECT_EQ(shop().title, "Smith");
  EXPECT_EQ(ShopCatalog::instance().pending_shop, 2);
  stock({{kSword, 0}, {kPotion, 0}});
  hover(0, 0);
  EXPECT_EQ(shop().visible, (std::vector<int>{0, 1})) << "the next draw builds the list";

  // Made-up NPC values, set so that the checks below can see that closing clears them along with
  // the goods.
  dialogs().npc_id = 9;
  dialogs().npc_kind = 24;
  dialogs().disable_dialog(DialogBox_Shop::kId);
  EXPECT_FALSE(ShopCatalog::instance().has_items());
  EXPECT_EQ(dialogs().npc_id, 0);
  EXPECT_EQ(dialogs().npc_kind, 0);
}

TEST_F(ShopWindow, FullResetOpeningIsCentredAndReadsTheView) {
  // Must be set before the window opens, since opening is when the view is read from the settings.
  ConfigManager::get().display.shopViewGrid = true;
  open_with_goods({{kSword, 0}});
  EXPECT_EQ(shop().x, (800 - 500) / 2);
  EXPECT_TRUE(shop().grid_view);
  at(230, 50);
  EXPECT_FALSE(shop().grid_view);
  EXPECT_FALSE(ConfigManager::get().display.shopViewGrid) << "the toggle writes the setting";
  EXPECT_TRUE(ConfigManager::get().dirty);
  // Reopening shows that the toggled value is read back, not the grid setting the test began with.
  open_with_goods({{kSword, 0}});
  EXPECT_FALSE(shop().grid_view);
}

TEST_F(ShopWindow, TypingSearchesAndStaysBounded) {
  open_with_goods({{kSword, 0}, {kPotion, 0}, {kShield, 0}});
  at(20, 50);
  ASSERT_TRUE(shop().search_focused);
  // The search ignores case and matches inside a name: SWO finds Long Sword at entry 0.
  type({'S', 'W', 'O'});
  EXPECT_EQ(shop().search, "SWO");
  EXPECT_EQ(shop().visible, (std::vector<int>{0}));
  // Character 8 is Backspace. Four of them meet three letters, so the last one arrives at an empty
  // text.
  type({8, 8, 8, 8});
  EXPECT_EQ(shop().search, "") << "Backspace on an empty text does nothing";
  EXPECT_EQ(shop().visible.size(), 3u);
  // Pushes a to u, 21 letters in one frame; the text stops at 20, which ends with t.
  for (int i = 0; i < 21; ++i) input()->push_char('a' + i);
  input()->push_char(0x263A);
  input()->push_char(7);
  hover(0, 0);
  EXPECT_EQ(shop().search, "abcdefghijklmnopqrst") << "a 21st character is ignored";
  // Character 27 is Escape: it clears the text and also drops the focus, so the x typed next is
  // ignored.
  type({27});
  EXPECT_EQ(shop().search, "");
  EXPECT_FALSE(shop().search_focused);
  type({'x'});
  EXPECT_EQ(shop().search, "") << "without focus the text is not touched";
}

TEST_F(ShopWindow, SortButtonsNeverReturnToCatalogueOrder) {
  open_with_goods({{kSword, 0}, {kPotion, 0}, {kShield, 0}});
  EXPECT_EQ(shop().sort, 0);
  const int name_button = 260;
  const int price_button = 300;
  // Sort 0 is catalogue order, 1 and 2 belong to the name button, 3 and 4 to the price button.
  // Pressing the same button swaps its two orders, and coming from the other button starts at the
  // lower number.
  const std::pair<int, int> clicks[] = {{name_button, 1}, {name_button, 2}, {name_button, 1},
                                        {price_button, 3}, {price_button, 4}, {price_button, 3}};
  for (const auto& [button, sort] : clicks) {
    at(button, 50);
    EXPECT_EQ(shop().sort, sort);
  }
  // Prices are potion 30, shield 120 and sword 250, at entries 1, 2 and 0.
  EXPECT_EQ(shop().visible, (std::vector<int>{1, 2, 0})) << "cheapest first";
  at(350, 50);
  ASSERT_TRUE(shop().dropdown_open);
  // Rows of the open list are 20 pixels high from y 60, so category 1 is clicked at y 90.
  at(348, 60 + 20 * 1 + 10);
  EXPECT_EQ(shop().category, 1) << "the list is clicked where it is drawn";
  EXPECT_EQ(shop().sort, 3) << "a category keeps the sort";
  EXPECT_EQ(shop().visible, (std::vector<int>{0}));
  at(350, 50);
  at(395, 60 + 20 * 2 + 10);
  EXPECT_EQ(shop().category, 1) << "past the drawn list only closes it";
  EXPECT_FALSE(shop().dropdown_open);
}

TEST_F(ShopWindow, ManyGoodsScrollAndTheLastCanBeBought) {
  std::vector<ShopGood> goods(140, ShopGood{kShield, 0});
  // Only the last entry is a sword, 139 shields stand before it.
  goods[139] = {kSword, 0};
  ConfigManager::get().display.shopViewGrid = true;
  open_with_goods(goods);
  // Six cards a row put 140 goods in 24 rows; three rows show at once, which leaves 21 to scroll.
  EXPECT_EQ(shop().grid_max_scroll(), 21);
  wheel(-120 * 20);
  EXPECT_EQ(shop().scroll, 21) << "clamped at the largest";
  // Second column, third shown row: with scroll 21 that is (21 + 2) * 6 + 1 = 139.
  hover(shop().x + 39 + 70 * 1 + 30, shop().y + 72 + 70 * 2 + 30);
  EXPECT_EQ(shop().hovered, 139);
  at(39 + 70 * 1 + 30, 72 + 70 * 2 + 30);
  EXPECT_EQ(shop().selected, 140);
  hover(0, 0);
  EXPECT_EQ(shop().w, DialogBox_Shop::kPanelW) << "the panel shows the entry";

  // Cancels the purchase panel, so that the wheel would act on the list again.
  at(128 + 45, 150 + 12);
  ASSERT_EQ(shop().selected, 0);
  // Starts from the top, because at the lower limit a downward notch would change nothing even if
  // the shop did take it.
  shop().scroll = 0;
  dialogs().enable_dialog(21, 0, 0, 0, nullptr);
  hover(0, 0);
  ASSERT_NE(dialogs().get_top_dialog_id(), DialogBox_Shop::kId);
  wheel(-120);
  EXPECT_EQ(shop().scroll, 0) << "another window on top takes the wheel";
}

TEST_F(ShopWindow, FullBagRules) {
  open_with_goods({{kSword, 0}, {kPotion, 0}});
  // Fills all 50 slots with an item that is neither of the goods.
  fill_bag(50);
  tap_row(0);
  EXPECT_EQ(shop().selected, 0);
  EXPECT_TRUE(posted(shop_text::kBagFull));
  tap_row(1);
  EXPECT_EQ(shop().selected, 0) << "stackable but none in the bag";
  player().inventory[49].reset();
  // The bag is still full, but it now holds a potion stack to add to, so the potion can be chosen
  // with a limit of 9999.
  give_item(49, kPotion, 4);
  tap_row(1);
  ASSERT_EQ(shop().selected, 2);
  EXPECT_EQ(shop().max_quantity(), 9999);
  at(128 + 45, 150 + 12);
  EXPECT_EQ(shop().selected, 0);

  // Frees five slots, the potion stack's among them. A sword does not stack, so the free slots set
  // the limit of 5.
  for (int s = 45; s < 50; ++s) player().inventory[static_cast<std::size_t>(s)].reset();
  tap_row(0);
  ASSERT_EQ(shop().selected, 1);
  EXPECT_EQ(shop().max_quantity(), 5);
  // Nine notches of two would take 1 to 19 without the limit.
  wheel(120 * 9);
  EXPECT_EQ(shop().quantity, 5) << "the wheel stops at the free slots";
  hand(shop().x + 220, shop().y + 110, true);
  EXPECT_EQ(shop().quantity, 5);
  // The press at the left end brings 5 down to 1, the lowest quantity.
  hand(shop().x + 20, shop().y + 110, true);
  hand(shop().x + 20, shop().y + 110, false);
  EXPECT_EQ(shop().quantity, 1);
}

TEST_F(ShopWindow, PurchaseSendsOneBuyCommand) {
  game.m_shop_price_adjustment = -10;
  // The sword comes second here, so a list position sent in place of the item id 5 would show in
  // the message.
  open_with_goods({{kPotion, 0}, {kSword, 0}});
  EXPECT_EQ(shop().unit_price(1), 225);
  tap_row(1);
  ASSERT_EQ(shop().selected, 2);
  wheel(120);
  EXPECT_EQ(shop().quantity, 3) << "a notch is two";
  // Every slot of the bag is free, and each sword needs its own.
  ASSERT_EQ(shop().max_quantity(), 50);
  // Clicks the buy button and keeps only commands numbered 2564 out of what was sent.
  const auto sent = commands(sent_by(1, [&] { at(22 + 45, 150 + 12); }), 2564);
  ASSERT_EQ(sent.size(), 1u);
  const Bytes& m = sent[0];
  ASSERT_EQ(m.size(), 69u);
  EXPECT_EQ(u16_at(m, 6), 120);
  EXPECT_EQ(u16_at(m, 8), 130);
  // Quantity is a 32-bit value at offset 11, the item id follows at 15, and the name starts at 23
  // and is read up to its zero byte.
  EXPECT_EQ(u32_at(m, 11), 3u);
  EXPECT_EQ(u32_at(m, 15), static_cast<std::uint32_t>(kSword));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 23)), "Long Sword");
  EXPECT_EQ(shop().selected, 0) << "back to browsing";
  EXPECT_EQ(shop().w, DialogBox_Shop::kBrowseW);
}

TEST_F(ShopWindow, TotalIsCountedInSixtyFourBits) {
  CItem& crown = define_item(9, "Crown");
  // The lowest price whose total at 9999 pieces no longer fits a signed 32-bit integer; 214769
  // would still fit.
  crown.price = 214770;
  crown.stackable = 1;
  open_with_goods({{9, 0}});
  tap_row(0);
  ASSERT_EQ(shop().selected, 1);
  wheel(120 * 20000);
  EXPECT_EQ(shop().quantity, 9999);
  // Drops the texts of earlier frames, so the total must come from the next one.
  texts.draws.clear();
  hover(0, 0);
  // 214770 x 9999 passes 2^31.
  EXPECT_NE(texts.last("Total: 2147485230 gold"), nullptr);
}

}  // namespace
