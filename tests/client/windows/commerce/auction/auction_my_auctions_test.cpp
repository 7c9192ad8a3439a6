// The auction house's My Auctions tab in the running game: the offer rows and
// their answers, the player's live listings and the purchases to rate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_texts.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

class AuctionMine : public AuctionWindowFixture {
 protected:
  AuctionMine() {
    open_house();
    house().tab = auction::kTabMine;
  }
  void draw_tab() {
    texts.clear();
    house().hit_areas.clear();
    house().draw_my_auctions_tab(house().x + DialogBox_AuctionHouse::kViewX,
                                 house().y + DialogBox_AuctionHouse::kViewY, DialogBox_AuctionHouse::kViewW,
                                 DialogBox_AuctionHouse::kViewH);
  }
  struct Purchase {
    std::int32_t id;
    std::string seller;
    std::uint8_t rating = 0;
  };
  static MessageBuilder purchases(const std::vector<Purchase>& list) {
    MessageBuilder m(kNotifyId, auction::kNotifyPurchases);
    m.i16(6, static_cast<std::int16_t>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::size_t at = auction::kPurchasesFrom + i * auction::kPurchaseRecordBytes;
      m.i32(at, list[i].id).i16(at + 4, kSword).i16(at + 6, 1).i32(at + 26, 300).u8(at + 30, 0);
      m.text(at + 31, list[i].seller, 11).u8(at + 42, list[i].rating);
    }
    return m;
  }
};

TEST_F(AuctionMine, OnlyTheFirstTwoOffersGetARow) {
  notice(offer({.id = 1, .name = "Alma"}));
  notice(offer({.id = 2, .name = "Beto"}));
  notice(offer({.id = 3, .name = "Ciro"}));
  draw_tab();
  EXPECT_TRUE(drawn_text("Alma offers"));
  EXPECT_TRUE(drawn_text("Beto offers"));
  EXPECT_FALSE(drawn_text("Ciro offers"));
  EXPECT_EQ(model().offers.size(), 3u) << "the third is kept for the badge";
}

TEST_F(AuctionMine, WithoutOffersListingsOrPurchasesEachBlockSaysSo) {
  draw_tab();
  for (const char* text : {auction_text::kNoOffers, auction_text::kNothingOnSale, auction_text::kNothingBought}) {
    EXPECT_TRUE(drawn_text(text)) << text;
  }
  EXPECT_TRUE(drawn_text("0 on sale"));
  EXPECT_TRUE(drawn_text("0 to rate"));
}

TEST_F(AuctionMine, OwnLiveListingsAreCountedAndMarkedWhenAnOfferWaits) {
  notice(page({
      {.id = 1, .seller = "Hero"},
      {.id = 2, .seller = "Hero", .seconds = 0},
      {.id = 3, .seller = "Bruno"},
      {.id = 4, .seller = "Hero", .seconds = 1800},
  }));
  notice(offer({.id = 9, .listing = 4}));
  draw_tab();
  EXPECT_TRUE(drawn_text("2 on sale"));
  EXPECT_TRUE(drawn_text(auction_text::kOfferWaiting));
  EXPECT_TRUE(drawn_text("1h 00m"));
  EXPECT_TRUE(drawn_text("30m 00s"));
}

TEST_F(AuctionMine, AnsweringAnOfferSendsItAndForgetsItAtOnce) {
  struct Case {
    bool accept;
    std::int32_t answer;
  };
  for (const Case c : {Case{true, 1}, Case{false, 2}}) {
    notice(offer({.id = 7, .listing = 4}));
    notice(offer({.id = 8, .listing = 4}));
    const auto sent = commands_by(1, [&] {
      if (c.accept) {
        house().accept_offer(7);
      } else {
        house().decline_offer(7);
      }
    });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].command, 2951);
    EXPECT_EQ(sent[0].v11, 7);
    EXPECT_EQ(sent[0].v15, c.answer);
    EXPECT_EQ(sent[0].v19, 0);
    ASSERT_EQ(model().offers.size(), 1u);
    EXPECT_EQ(model().offers[0].offer_id, 8);
    model().offers.clear();
  }
}

TEST_F(AuctionMine, PurchasesShowWhoSoldThemAndTheStarsGiven) {
  notice(purchases({{11, "Bruno", 0}, {12, "Hero", 0}, {13, "Carla", 4}, {14, "Dario", 0}}));
  draw_tab();
  EXPECT_TRUE(drawn_text("3 to rate"));
  EXPECT_TRUE(drawn_text("Bought from Bruno"));
  EXPECT_TRUE(drawn_text("Bought from Hero"));
  EXPECT_TRUE(drawn_text("Bought from Dario"));
  EXPECT_FALSE(drawn_text("Bought from Carla")) << "rated ones come after the three shown";
}

}  // namespace
}  // namespace qm::test
