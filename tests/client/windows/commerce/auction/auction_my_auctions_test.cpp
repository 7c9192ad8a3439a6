// The auction house's My Auctions tab in the running game: the offer rows and
// their answers, the player's live listings and the purchases to rate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_texts.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

// Fixture with the auction house open on the My Auctions tab. Tests deliver notices, draw either
// the tab alone or a whole frame, and then check recorded texts, hit areas or sent commands.
class AuctionMine : public AuctionWindowFixture {
 protected:
  AuctionMine() {
    open_house();
    // Sets the tab directly, so nothing is tapped and no tab button needs to have been laid out.
    house().tab = auction::kTabMine;
  }
  // Draws just this tab into the window's view rectangle. Texts and hit areas are emptied first,
  // so a check sees what this drawing produced and nothing from an earlier one.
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
  // Builds a purchases notification. A rating of 0 means the player has not rated that sale.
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

// A server may send offers and seller ratings for as long as the session
// lasts; what the house keeps stays at its caps, the newest and the ratings
// it draws among it.
TEST_F(AuctionMine, OffersAndRatingsOfALongSessionStayAtTheirCaps) {
  constexpr int kOffers = 100000;
  // id % 7 + 1 spreads the offers over listings 1 to 7, so settling one listing leaves offers on
  // the others.
  for (int id = 1; id <= kOffers; ++id) notice(offer({.id = id, .listing = id % 7 + 1}));
  ASSERT_EQ(model().offers.size(), auction::kMostKeptOffers);
  // The oldest offers are dropped first, so the kept ids form an unbroken run that ends at 100000.
  EXPECT_EQ(model().offers.front().offer_id, kOffers - static_cast<int>(auction::kMostKeptOffers) + 1);
  EXPECT_EQ(model().offers.back().offer_id, kOffers);
  // Offer 99990 belongs to listing 3, as 99990 % 7 = 2. It is recent enough to be kept still, and
  // settling it takes the other offers on listing 3 along.
  notice(offer({.id = kOffers - 10, .listing = 3, .kind = 3}));
  EXPECT_LT(model().offers.size(), auction::kMostKeptOffers) << "settling still finds kept offers";

  // Puts the player and Bruno on the page as sellers, because the ratings of these names must
  // survive the flood below.
  notice(page({{.id = 1, .seller = "Hero"}, {.id = 2, .seller = "Bruno"}}));
  // Builds one full market message whose sellers are numbered from first on, each with three
  // five-star votes.
  auto ratings = [](int first, int count) {
    MessageBuilder m = market(5, 24, 1);
    m.i16(14, static_cast<std::int16_t>(count));
    for (int i = 0; i < count; ++i) {
      const std::size_t at = auction::kRatingsFrom + static_cast<std::size_t>(i) * auction::kRatingRecordBytes;
      m.text(at, "s" + std::to_string(first + i), 11).u16(at + 11, 3);
    }
    // Ends the message exactly after its last record. The lambda returns by value, so nothing
    // refers to the local builder afterwards.
    return m.length(auction::kRatingsFrom + static_cast<std::size_t>(count) * auction::kRatingRecordBytes);
  };
  MessageBuilder first = market(5, 24, 1);
  first.i16(14, 2);
  first.text(auction::kRatingsFrom, "Hero", 11).u16(auction::kRatingsFrom + 11, 4);
  // 21 is the size of one rating record, an 11-byte name and five 16-bit counts, so Bruno is the
  // second record.
  first.text(auction::kRatingsFrom + 21, "Bruno", 11).u16(auction::kRatingsFrom + 21 + 11, 9);
  first.length(auction::kRatingsFrom + 2 * auction::kRatingRecordBytes);
  notice(first);
  constexpr int kMessages = 10000;
  // Each message starts where the previous one stopped, so every name is new and the ratings would
  // grow without end if there were no cap.
  for (int i = 0; i < kMessages; ++i) notice(ratings(i * auction::kMostRatings, auction::kMostRatings));
  EXPECT_LE(model().ratings.size(), auction::kMostKeptRatings);
  EXPECT_EQ(model().seller_rating("Hero").stars[0], 4) << "the player's own";
  EXPECT_EQ(model().seller_rating("Bruno").stars[0], 9) << "a seller on the page";
  EXPECT_EQ(model().seller_rating("s" + std::to_string(kMessages * auction::kMostRatings - 1)).stars[0], 3);
  // A dropped seller reads as zero votes, the same as one never heard of.
  EXPECT_EQ(model().seller_rating("s0").stars[0], 0) << "written longest ago";
  draw_tab();
  // Listing 1 is the player's own. Its latest offer is 99995, a multiple of 7 and only five before
  // the last, and settling listing 3 did not touch it.
  EXPECT_TRUE(drawn_text(auction_text::kOfferWaiting)) << "the own listing's offer is among the kept";
}

TEST_F(AuctionMine, OnlyTheFirstTwoOffersGetARow) {
  notice(offer({.id = 1, .name = "Alma"}));
  notice(offer({.id = 2, .name = "Beto"}));
  notice(offer({.id = 3, .name = "Ciro"}));
  draw_tab();
  // Rows follow the order of arrival, so a later offer waits until an earlier one is answered.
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
  // Listing 2 has run out and listing 3 is Bruno's, so two of the four count as on sale: 1 with an
  // hour left and 4 with 1800 seconds, drawn as 30m 00s.
  notice(page({
      {.id = 1, .seller = "Hero"},
      {.id = 2, .seller = "Hero", .seconds = 0},
      {.id = 3, .seller = "Bruno"},
      {.id = 4, .seller = "Hero", .seconds = 1800},
  }));
  // Aimed at listing 4, one of the player's own that is still running, as the waiting mark needs.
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
  // Accepting sends answer 1 and declining sends 2, both with the offer's id and no price.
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
    // Answering removes the one offer at once, without waiting for the server. Offer 8 stays
    // although it is on the same listing, unlike a settling notice, which clears the whole
    // listing.
    ASSERT_EQ(model().offers.size(), 1u);
    EXPECT_EQ(model().offers[0].offer_id, 8);
    // Offer 8 is still kept and would spoil the count in the second round.
    model().offers.clear();
  }
}

TEST_F(AuctionMine, PurchasesShowWhoSoldThemAndTheStarsGiven) {
  // Dario arrives last but is unrated, so he moves ahead of Carla and takes the third and final
  // row.
  notice(purchases({{11, "Bruno", 0}, {12, "Hero", 0}, {13, "Carla", 4}, {14, "Dario", 0}}));
  draw_tab();
  EXPECT_TRUE(drawn_text("3 to rate"));
  EXPECT_TRUE(drawn_text("Bought from Bruno"));
  EXPECT_TRUE(drawn_text("Bought from Hero"));
  EXPECT_TRUE(drawn_text("Bought from Dario"));
  EXPECT_FALSE(drawn_text("Bought from Carla")) << "rated ones come after the three shown";
}

TEST_F(AuctionMine, ThreeOffersShowTwoRowsWhileTheBadgeReadsThree) {
  for (std::int32_t id : {1, 2, 3}) notice(offer({.id = id}));
  // A whole frame is needed because the badge belongs to the tab button, which draw_tab does not
  // draw.
  house_frame(0, 0);
  int accepts = 0;
  for (const auto& a : house().hit_areas) accepts += a.code == auction::kActAcceptOffer ? 1 : 0;
  EXPECT_EQ(accepts, 2);
  const auto all = texts.texts();
  // Matching white as well as the text keeps a 3 drawn elsewhere in another colour from counting
  // as the badge.
  const bool badge = std::any_of(all.begin(), all.end(), [](const RecordedText& t) {
    return t.text == "3" && t.colour.r == 255 && t.colour.g == 255 && t.colour.b == 255;
  });
  EXPECT_TRUE(badge) << "the tab's badge counts every offer";
}

TEST_F(AuctionMine, AcceptTappedInTheTabRemovesTheOfferAndClosesTheOfferWindow) {
  notice(offer({.id = 7, .listing = 4}));
  ASSERT_TRUE(window_open(kOfferWindow));
  dialogs().disable_dialog(kOfferWindow);
  dialogs().enable_dialog(kOfferWindow, 0, 0, 0, nullptr);
  house_frame(0, 0);
  // Looked up after the frame, since drawing creates the button's hit area. The tap then lands 5
  // pixels inside its corner.
  const auto* accept = area(auction::kActAcceptOffer, 7);
  ASSERT_NE(accept, nullptr);
  const auto sent = commands_by(1, [&] { tap(accept->x + 5, accept->y + 5); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2951);
  EXPECT_EQ(sent[0].v15, 1);
  EXPECT_TRUE(model().offers.empty());
  // With its offer answered in the tab, the separate offer window has nothing left to decide and
  // must close too.
  EXPECT_FALSE(window_open(kOfferWindow));
}

TEST_F(AuctionMine, CounterOfferTappedInTheTabOpensTheCounterForm) {
  notice(page({{.id = 4, .price = 100, .seller = "Hero"}}));
  notice(offer({.id = 7, .listing = 4, .price = 80}));
  // The arriving offer opens its own window. It is closed here so the tap cannot land on it.
  dialogs().disable_dialog(kOfferWindow);
  house_frame(0, 0);
  const auto* counter = area(auction::kActCounterOffer, 7);
  ASSERT_NE(counter, nullptr);
  tap(counter->x + 5, counter->y + 5);
  EXPECT_EQ(house().modal.kind, auction::kCounterOffer);
  // The form starts halfway between the asking price and the offer: (100 + 80) / 2 = 90.
  EXPECT_EQ(house().modal.price_text, "90");
}

TEST_F(AuctionMine, RateSellerIsOfferedOnlyForOthersUnratedSales) {
  notice(purchases({{11, "Bruno", 0}, {12, "Hero", 0}, {13, "Carla", 4}}));
  house_frame(0, 0);
  EXPECT_NE(area(auction::kActRateSeller, 11), nullptr);
  // The player cannot rate himself, so a sale by Hero gets no button although its rating is still
  // 0.
  EXPECT_EQ(area(auction::kActRateSeller, 12), nullptr) << "a sale from the player's own listing";
  EXPECT_EQ(area(auction::kActRateSeller, 13), nullptr) << "already rated";
  EXPECT_TRUE(drawn_text(auction_text::kYouRated));
  const auto* rate = area(auction::kActRateSeller, 11);
  tap(rate->x + 5, rate->y + 5);
  EXPECT_EQ(house().modal.kind, auction::kRateSeller);
  EXPECT_EQ(house().modal.listing.seller, "Bruno");
}

TEST_F(AuctionMine, OwnListingsOfferModifyAndCancelForms) {
  notice(page({{.id = 4, .price = 250, .seller = "Hero"}}));
  struct Case {
    std::uint8_t code;
    auction::AuctionModalKind kind;
    const char* price;
  };
  // Changing the price starts from the current 250, while the cancel form has no price to fill in.
  const Case cases[] = {{auction::kActModify, auction::kChangePrice, "250"},
                        {auction::kActCancel, auction::kCancelAuction, ""}};
  for (const Case& c : cases) {
    // Closes the form left open by the previous round, so the next frame and tap reach the
    // listing's buttons again.
    house().close_modal();
    house_frame(0, 0);
    const auto* button = area(c.code, 4);
    // The code is a byte and would print as a character, so it is converted to int for the
    // message.
    ASSERT_NE(button, nullptr) << int(c.code);
    tap(button->x + 5, button->y + 5);
    EXPECT_EQ(house().modal.kind, c.kind);
    EXPECT_EQ(house().modal.price_text, c.price);
  }
}

}  // namespace
}  // namespace qm::test
