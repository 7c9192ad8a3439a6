// The auction house's Sell Item tab in the running game: which bag items it
// offers, the price's quick amounts, fee and proceeds, the lowest current
// price, and what listing an item sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_texts.h"
#include "client/windows/items/inventory_manager.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

// The house is opened on its Sell tab before each test body. Tests of contents and sums set the
// fields directly and call draw_tab, while tests of clicks run a whole house_frame and look up the
// hit area that it left.
class AuctionSell : public AuctionWindowFixture {
 protected:
  AuctionSell() {
    open_house();
    house().tab = auction::kTabSell;
  }
  // The InventoryManager is a single shared instance, so a slot locked in one test would otherwise
  // still be locked in the next.
  ~AuctionSell() override { InventoryManager::instance().reset(); }

  // Draws the tab alone, without the window's frame around it. Texts and hit areas are emptied
  // first so that a test can't find what an earlier draw left behind.
  void draw_tab() {
    texts.clear();
    house().hit_areas.clear();
    house().draw_sell_tab(house().x + DialogBox_AuctionHouse::kViewX, house().y + DialogBox_AuctionHouse::kViewY,
                          DialogBox_AuctionHouse::kViewW, DialogBox_AuctionHouse::kViewH);
  }
  // Returns bag slots in the order they were drawn. The const_cast is needed because house() is
  // not a const method.
  std::vector<int> bag_tiles() const {
    std::vector<int> out;
    for (const auto& a : const_cast<AuctionSell*>(this)->house().hit_areas) {
      if (a.code == auction::kActBagTile) out.push_back(a.argument);
    }
    return out;
  }
  void choose(int slot, const std::string& price) {
    house().chosen_slot = slot;
    house().price_text = price;
  }
};

TEST_F(AuctionSell, GoldAndItemsInUseAreNotOffered) {
  carry(0, kSword, 0, 0);
  carry(1, kGold, 0, 0, 500);
  carry(2, kArrows, 0, 0, 20);
  carry(4, kSword, 0, 0);
  // Slot 2 holds arrows that could be sold but is locked, slot 1 is gold and slot 3 is empty,
  // which leaves 0 and 4.
  InventoryManager::instance().lock_slot(2);
  draw_tab();
  EXPECT_EQ(bag_tiles(), (std::vector<int>{0, 4}));
}

TEST_F(AuctionSell, AChosenItemThatLeftTheBagIsDroppedAtTheNextDraw) {
  carry(0, kSword, 0, 0);
  carry(1, kSword, 0, 0);
  choose(1, "500");
  draw_tab();
  EXPECT_EQ(house().chosen_slot, 1);
  // Emptying the slot does not touch the window. The choice and its price are dropped when the tab
  // is next drawn.
  player().inventory[1].reset();
  draw_tab();
  EXPECT_EQ(house().chosen_slot, -1);
  EXPECT_EQ(house().price_text, "");
  // Locked by another window counts as gone too.
  choose(0, "500");
  InventoryManager::instance().lock_slot(0);
  draw_tab();
  EXPECT_EQ(house().chosen_slot, -1);
}

TEST_F(AuctionSell, QuickAmountsAddUpToTheHouseCapAndClearEmpties) {
  struct Case {
    const char* before;
    std::int32_t amount;
    const char* after;
  };
  // The typed text is read as a number, the amount is added and the sum is held at the cap:
  // 1,999,999,999 + 10,000 would be 2,000,009,999 and becomes 2,000,000,000. Empty text counts as
  // 0, a text too large for 32 bits still ends at the cap, and the amount 0 clears the field.
  const Case cases[] = {
      {"1999999999", 10'000, "2000000000"},
      {"", 100'000, "100000"},
      {"25", 10, "35"},
      {"9999999999", 1'000'000, "2000000000"},
      {"1234", 0, ""},
  };
  for (const Case& c : cases) {
    house().price_text = c.before;
    house().apply_quick_amount(c.amount);
    EXPECT_EQ(house().price_text, c.after) << c.before << " + " << c.amount;
  }
}

TEST_F(AuctionSell, FeeAndProceedsAreWholeNumbersOfTheTypedPrice) {
  carry(0, kSword, 0, 0);
  struct Case {
    std::int16_t percent;
    const char* price;
    const char* fee_label;
    const char* fee;
    const char* receive;
  };
  // The fee is rounded down: 5% of 19 is 0.95, so the fee is 0 and the seller receives 19. A
  // percent of -1 shows the label without a number and takes nothing. At 250% of 80 the fee stops
  // at the price itself, so the proceeds end at 0 and not below.
  const Case cases[] = {
      {-1, "19", "Fee", "0", "19"},
      {5, "19", "Fee (5%)", "0", "19"},
      {5, "1000", "Fee (5%)", "50", "950"},
      // 2,000,000,000 times a percent does not fit 32 bits.
      {7, "2000000000", "Fee (7%)", "140,000,000", "1,860,000,000"},
      {250, "80", "Fee (250%)", "80", "0"},
  };
  for (const Case& c : cases) {
    notice(market(c.percent, 24, 1));
    choose(0, c.price);
    draw_tab();
    EXPECT_TRUE(drawn_text(c.fee_label)) << c.percent;
    EXPECT_TRUE(drawn_text(c.fee)) << c.percent << " " << c.price;
    EXPECT_TRUE(drawn_text(c.receive)) << c.percent << " " << c.price;
  }
}

TEST_F(AuctionSell, LowestPriceSkipsOwnAndEndedListingsAndPrefersGold) {
  // Listings 1 to 4 are cheaper than the right answer, and each must be skipped for a different
  // reason: the player's own, no time left, another currency, another item. That leaves 900, 800
  // and 800 in gold, so a missing check would show up as a lower id.
  notice(page({
      {.id = 1, .price = 5, .seller = "Hero"},
      {.id = 2, .price = 6, .seconds = 0},
      {.id = 3, .price = 7, .currency = auction::kContribution},
      {.id = 4, .item = kArrows, .price = 1},
      {.id = 5, .price = 900, .seller = "Dario"},
      {.id = 6, .price = 800, .seller = "Elsa"},
      {.id = 7, .price = 800, .seller = "Fede"},
  }));
  const auto* lowest = house().lowest_current_listing(kSword);
  ASSERT_NE(lowest, nullptr);
  EXPECT_EQ(auction::auction_listing_from_record(*lowest).listing_id, 6u) << "of equal prices the earlier stays";
  // With no listing of the item the result is null, not some other item's price.
  EXPECT_EQ(house().lowest_current_listing(kGold), nullptr);

  carry(0, kSword, 0, 0);
  // The lowest price is shown before the player has typed a price.
  choose(0, "");
  draw_tab();
  EXPECT_TRUE(drawn_text(auction_text::kLowestNow));
  EXPECT_TRUE(drawn_text("800"));
}

TEST_F(AuctionSell, APriceAtTheMinimumIsListedAndBelowItIsRefused) {
  carry(3, kSword, 0, 0);
  notice(market(5, 24, 1500));
  house().sell_currency = auction::kOathmereCoin;
  // One below the minimum of 1,500 that the market notice has just set. The refusal happens in the
  // window, and the slot and text stay so that the player can correct the price.
  choose(3, "1499");
  auto sent = commands_by(0, [&] { house().list_chosen_item(); });
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(model().toast.text, "The price must be at least 1,500");
  EXPECT_FALSE(model().toast.success);
  EXPECT_EQ(house().chosen_slot, 3);
  EXPECT_EQ(house().price_text, "1499");

  house().price_text = "1500";
  sent = commands_by(1, [&] { house().list_chosen_item(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2945);
  // The command names the bag slot in v11, then the price and the currency. The choice is cleared
  // on sending, with no reply from the server fed in between.
  EXPECT_EQ(sent[0].v11, 3);
  EXPECT_EQ(sent[0].v15, 1500);
  EXPECT_EQ(sent[0].v19, auction::kOathmereCoin);
  EXPECT_EQ(house().chosen_slot, -1);
  EXPECT_EQ(house().price_text, "");
}

TEST_F(AuctionSell, NothingIsListedWithoutAChosenItem) {
  house().price_text = "5000";
  EXPECT_TRUE(commands_by(0, [&] { house().list_chosen_item(); }).empty());
  carry(2, kSword, 0, 0);
  choose(2, "5000");
  // No draw runs after the item leaves the bag, so the chosen slot is still 2. Listing therefore
  // has to look into the bag itself and can't count on the draw having dropped the choice.
  player().inventory[2].reset();
  EXPECT_TRUE(commands_by(0, [&] { house().list_chosen_item(); }).empty());
}

TEST_F(AuctionSell, QuickAmountsFollowTheCurrencyAndSwitchingKeepsTheNumber) {
  carry(0, kSword, 0, 0);
  choose(0, "1234");
  struct Case {
    std::int32_t currency;
    std::vector<std::int32_t> amounts;
  };
  // Gold comes last, so its tap is a real change of currency too. The 0 that ends each row is the
  // Clear button.
  const Case cases[] = {
      {auction::kContribution, {10, 100, 1000, 0}},
      {auction::kOathmereCoin, {10, 100, 1000, 0}},
      {auction::kGold, {10000, 100000, 1000000, 0}},
  };
  for (const Case& c : cases) {
    house_frame(0, 0);
    // The pointer leads into the house's hit areas, which a new draw replaces, so it must be used
    // before the next frame.
    const auto* button = area(auction::kActSellCurrency, c.currency);
    ASSERT_NE(button, nullptr) << c.currency;
    tap(button->x + 3, button->y + 3);
    EXPECT_EQ(house().sell_currency, c.currency);
    EXPECT_EQ(house().price_text, "1234");
    // The quick amounts belong to the drawn buttons, so the new currency's row is there after
    // another frame.
    house_frame(0, 0);
    std::vector<std::int32_t> amounts;
    for (const auto& a : house().hit_areas) {
      if (a.code == auction::kActQuickAmount) amounts.push_back(a.argument);
    }
    EXPECT_EQ(amounts, c.amounts) << c.currency;
  }
}

TEST_F(AuctionSell, ClearDisablesListItem) {
  carry(0, kSword, 0, 0);
  choose(0, "500");
  house_frame(0, 0);
  ASSERT_NE(area(auction::kActListItem, 0), nullptr);
  const auto* clear = area(auction::kActQuickAmount, 0);
  ASSERT_NE(clear, nullptr);
  tap(clear->x + 3, clear->y + 3);
  EXPECT_EQ(house().price_text, "");
  house_frame(0, 0);
  // A disabled button is one without a hit area, so a tap on its place finds nothing to do.
  EXPECT_EQ(area(auction::kActListItem, 0), nullptr);
}

TEST_F(AuctionSell, TappingABagTileChoosesItAndTypingPricesIt) {
  carry(5, kSword, 0, 0);
  house_frame(0, 0);
  const auto* tile = area(auction::kActBagTile, 5);
  ASSERT_NE(tile, nullptr);
  tap(tile->x + 5, tile->y + 5);
  EXPECT_EQ(house().chosen_slot, 5);
  house_frame(0, 0);
  house_frame(0, 0);
  type("750");
  EXPECT_EQ(house().price_text, "750");
  // An amount of 10,000 is on the gold row, and it adds to the typed price: 750 + 10,000 = 10,750.
  const auto* quick = area(auction::kActQuickAmount, 10000);
  ASSERT_NE(quick, nullptr);
  tap(quick->x + 3, quick->y + 3);
  EXPECT_EQ(house().price_text, "10750");
  // The quick amount must also reach the text being typed. If the keyboard still held "750", this
  // digit would give "7501".
  type("1");
  EXPECT_EQ(house().price_text, "107501") << "typing goes on from the quick amount";
}

}  // namespace
}  // namespace qm::test
