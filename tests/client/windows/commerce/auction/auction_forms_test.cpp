// The auction house's modal forms in the running game: their pre-filled
// prices, what each kind sends and when it sends nothing, and how the form
// is drawn over the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/render/rgba_word.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

using auction::AuctionModalKind;

// Opens the auction house in the constructor, so a test body starts with the window on screen and
// no form open. The tests open a form with open_modal, or with counter_offer for an offer that a
// notice has announced, then overwrite the modal's fields in place of typing and call submit_modal
// inside commands_by to see what goes out. Drawing is judged through house_frame, which leaves the
// shapes and clickable areas of that frame behind.
class AuctionForms : public AuctionWindowFixture {
 protected:
  AuctionForms() { open_house(); }
};

TEST_F(AuctionForms, PriceFormsStartFromTheAskingPriceIn64Bits) {
  struct Case {
    AuctionModalKind kind;
    std::int32_t asking;
    const char* expected;
  };
  // An offer opens at 90 % of the asking price, rounded down and held at 1 or more: 15 gives 13.5,
  // so 13, and 1 gives 0.9, which would be 0, so 1. 2,000,000,000 times 90 does not fit in 32
  // bits, hence the large rows. A price change opens at the price itself, and the three forms that
  // take no amount open with an empty field.
  const Case cases[] = {
      {auction::kMakeOffer, 15, "13"},
      {auction::kMakeOffer, 1, "1"},
      {auction::kMakeOffer, 2'000'000'000, "1800000000"},
      {auction::kChangePrice, 2'000'000'000, "2000000000"},
      {auction::kConfirmPurchase, 500, ""},
      {auction::kCancelAuction, 500, ""},
      {auction::kRateSeller, 500, ""},
  };
  for (const Case& c : cases) {
    // The previous case's form is still open here; open_modal replaces it along with its price
    // text.
    house().open_modal(c.kind, listing(1, c.asking, auction::kContribution));
    EXPECT_EQ(house().modal.price_text, c.expected) << int(c.kind) << " " << c.asking;
    EXPECT_EQ(house().modal.listing.chosen_currency, auction::kContribution);
  }
}

TEST_F(AuctionForms, DiscountButtonsTakePercentOffTheAskingPriceNeverBelowOne) {
  struct Case {
    std::int32_t asking;
    std::int32_t percent;
    const char* expected;
  };
  // The percentage comes off the asking price, not off the amount in the field: at 100 the form
  // opens with 90, yet a 5 % discount gives 95. 3 less 20 % is 2.4, cut to 2, and 1 less 20 % is
  // cut to 0 and raised to 1.
  const Case cases[] = {
      {3, 20, "2"}, {1, 20, "1"}, {100, 5, "95"}, {2'000'000'000, 10, "1800000000"},
  };
  for (const Case& c : cases) {
    house().open_modal(auction::kMakeOffer, listing(1, c.asking));
    house().apply_discount(c.percent);
    EXPECT_EQ(house().modal.price_text, c.expected) << c.asking << " -" << c.percent << "%";
  }
}

TEST_F(AuctionForms, CounterFormStartsHalfwayOrAtAnOfferAboveTheAskingPrice) {
  struct Case {
    std::int32_t asking;
    std::int32_t offered;
    bool on_page;
    const char* expected;
  };
  // Halfway between 80 and 100 is 90. An offer of 120 already beats the asking price, so it is
  // kept whole instead of being pulled down to 110. In the large row the sum is 3,500,000,000,
  // more than a signed 32-bit integer holds, so it must be added in a wider type before halving.
  const Case cases[] = {
      {100, 80, true, "90"},
      {100, 120, true, "120"},
      {2'000'000'000, 1'500'000'000, true, "1750000000"},
      // Off the page the asking price is unknown: the offer itself.
      {100, 80, false, "80"},
  };
  for (const Case& c : cases) {
    // The asking price is looked up on the current page, so the page is replaced before the form
    // opens. The empty page of the last case also takes away listing 1 from the cases before it.
    notice(page(c.on_page ? std::vector<Listing>{{.id = 1, .price = c.asking, .seller = "Hero"}}
                          : std::vector<Listing>{}));
    // Offer id 7 is announced again in every case, so the amount checked below must be that of the
    // latest notice.
    notice(offer({.id = 7, .listing = 1, .price = c.offered, .currency = 3}));
    house().counter_offer(7);
    EXPECT_EQ(house().modal.kind, auction::kCounterOffer);
    EXPECT_EQ(house().modal.price_text, c.expected) << c.offered << " on " << c.asking;
    EXPECT_EQ(house().modal.offer_id, 7);
    EXPECT_EQ(house().modal.offered_price, c.offered);
    EXPECT_EQ(house().modal.name, "Carla");
    EXPECT_EQ(house().modal.listing.listing_id, 1u);
    // With the listing off the page, its id and currency in the form can come only from the offer
    // itself, which was sent with currency 3.
    if (!c.on_page) {
      EXPECT_EQ(house().modal.listing.currency, auction::kContribution);
    }
  }
}

TEST_F(AuctionForms, CounterOfAnOfferNotKeptOpensNothing) {
  // No notice has announced offer 99, so there is no name, listing or amount to fill a form with.
  house().counter_offer(99);
  EXPECT_EQ(house().modal.kind, auction::kNoModal);
}

TEST_F(AuctionForms, EmptyOrZeroAmountsAndNoStarsSendNothingAndKeepTheForm) {
  notice(offer({.id = 7}));
  struct Case {
    AuctionModalKind kind;
    const char* price;
  };
  // "000" is there because a test for empty text alone would let it through: the text has to be
  // read as a number and found to be zero. The rating row is held back by its missing stars, not
  // by its empty price.
  const Case cases[] = {
      {auction::kMakeOffer, ""},   {auction::kMakeOffer, "0"},    {auction::kChangePrice, ""},
      {auction::kChangePrice, "0"}, {auction::kCounterOffer, ""}, {auction::kCounterOffer, "000"},
      {auction::kRateSeller, ""},
  };
  for (const Case& c : cases) {
    if (c.kind == auction::kCounterOffer) {
      // The counter form needs the stored offer's id, name and amount, so it is opened through
      // counter_offer rather than open_modal.
      house().counter_offer(7);
    } else {
      house().open_modal(c.kind, listing(1, 100));
    }
    // Set after opening, since opening fills the field with a starting price that would be
    // sendable.
    house().modal.price_text = c.price;
    const auto sent = commands_by(0, [&] { house().submit_modal(); });
    EXPECT_TRUE(sent.empty()) << int(c.kind) << " '" << c.price << "'";
    EXPECT_EQ(house().modal.kind, c.kind);
  }
  // A counter that was refused must leave its offer in the list; one that is sent removes it.
  EXPECT_EQ(model().offers.size(), 1u);
}

TEST_F(AuctionForms, EachFormSendsItsCommandAndCloses) {
  // A purchase is refused when the gold in the bag is known to fall short, so the bag holds more
  // than the price of 100.
  carry(0, kGold, 0, 0, 5000);
  // Two offers on the same listing show that the countered one is removed by its offer id and not
  // by its listing.
  notice(offer({.id = 7, .listing = 4, .name = "Carla"}));
  notice(offer({.id = 8, .listing = 4, .name = "Dario"}));
  struct Case {
    AuctionModalKind kind;
    const char* price;
    std::int32_t stars;
    std::int32_t currency_chosen;
    std::uint16_t command;
    std::int32_t v11, v15, v19;
    const char* toast;
  };
  // v11 carries the listing id except for a counter offer, where it is the offer id 7 and the
  // price moves from v15 to v19. The new price of 99,999,999,999 is cut to 2,000,000,000 before it
  // is sent.
  const Case cases[] = {
      {auction::kConfirmPurchase, "", 0, 0, 2947, 4, 0, 0, nullptr},
      {auction::kMakeOffer, "250", 0, 0, 2950, 4, 250, 0, "Offer sent to Bruno"},
      {auction::kChangePrice, "99999999999", 0, 4, 2952, 4, 2'000'000'000, 4, nullptr},
      {auction::kCancelAuction, "", 0, 0, 2948, 4, 0, 0, nullptr},
      {auction::kRateSeller, "", 4, 0, 2959, 4, 4, 0, nullptr},
      {auction::kCounterOffer, "95", 0, 0, 2951, 7, 3, 95, "Counter offer sent to Carla"},
  };
  for (const Case& c : cases) {
    // Cleared so that a toast from an earlier case cannot pass for this one's.
    model().toast = {};
    if (c.kind == auction::kCounterOffer) {
      house().counter_offer(7);
    } else {
      house().open_modal(c.kind, listing(4, 100));
    }
    house().modal.price_text = c.price;
    house().modal.listing.my_rating = c.stars;
    if (c.kind == auction::kChangePrice) house().modal.listing.chosen_currency = c.currency_chosen;
    const auto sent = commands_by(1, [&] { house().submit_modal(); });
    ASSERT_EQ(sent.size(), 1u) << int(c.kind);
    EXPECT_EQ(sent[0].command, c.command);
    EXPECT_EQ(sent[0].v11, c.v11) << c.command;
    EXPECT_EQ(sent[0].v15, c.v15) << c.command;
    EXPECT_EQ(sent[0].v19, c.v19) << c.command;
    // No reply has been fed in at this point: the form closes on sending.
    EXPECT_EQ(house().modal.kind, auction::kNoModal) << c.command;
    if (c.toast != nullptr) {
      EXPECT_EQ(model().toast.text, c.toast);
      EXPECT_TRUE(model().toast.success);
    }
  }
  // The first case set this id, and the five forms sent after it must not disturb it.
  EXPECT_EQ(model().pending_purchase_id, 4u) << "the purchase waits for its status";
  ASSERT_EQ(model().offers.size(), 1u) << "the countered offer left the list";
  EXPECT_EQ(model().offers[0].offer_id, 8);
}

TEST_F(AuctionForms, BuyIsRefusedWhileTheKnownBalanceIsShortButNotForUnknownBalances) {
  carry(0, kGold, 0, 0, 99);
  struct Case {
    std::int32_t currency;
    bool affordable;
  };
  // The bag holds 99 gold against a price of 100. No balance has been given for the other two
  // currencies, and an unknown balance does not block the purchase.
  const Case cases[] = {{auction::kGold, false}, {auction::kEk, true}, {auction::kMajestic, true}};
  for (const Case& c : cases) {
    house().open_modal(auction::kConfirmPurchase, listing(4, 100, c.currency));
    EXPECT_EQ(house().purchase_affordable(), c.affordable) << c.currency;
    // submit_modal is called directly, without the button, so it has to refuse a short balance by
    // itself.
    const auto sent = commands_by(c.affordable ? 1 : 0, [&] { house().submit_modal(); });
    EXPECT_EQ(sent.size(), c.affordable ? 1u : 0u) << c.currency;
  }
}

TEST_F(AuctionForms, BackdropDarkensOverTheFirst160Milliseconds) {
  house().open_modal(auction::kCancelAuction, listing(4, 100));
  struct Case {
    std::int64_t after;
    std::uint8_t alpha;
  };
  // The alpha grows in proportion to the time since opening and stops at 150: after 80 of 160 ms
  // it is 150 * 80 / 160 = 75.
  const Case cases[] = {{0, 0}, {80, 75}, {160, 150}, {5000, 150}};
  for (const Case& c : cases) {
    now = house().modal.opened_ms + c.after;
    house_frame(0, 0);
    // The backdrop is recognised by its place and size. Without this flag a frame that drew no
    // such shape would pass unnoticed; even at alpha 0 the fill has to be drawn.
    bool found = false;
    for (const auto& s : recorded().shapes) {
      if (s.kind == RecordingRenderer::ShapeCall::kFill && s.x == house().x + 6 && s.y == house().y + 32 &&
          s.width == 548 && s.height == 422) {
        EXPECT_EQ(s.color.a, c.alpha) << c.after;
        EXPECT_EQ(s.color.r, 0);
        found = true;
      }
    }
    EXPECT_TRUE(found) << c.after;
  }
}

TEST_F(AuctionForms, BuyIsDrawnDisabledWhenTheGoldIsShort) {
  carry(0, kGold, 0, 0, 99);
  struct Case {
    std::int32_t currency;
    std::int32_t price;
    bool enabled;
  };
  const Case cases[] = {{auction::kGold, 100, false}, {auction::kGold, 99, true}, {auction::kEk, 100, true},
                        {auction::kMajestic, 100, true}};
  for (const Case& c : cases) {
    house().open_modal(auction::kConfirmPurchase, listing(4, c.price, c.currency));
    house_frame(0, 0);
    // A disabled button registers no clickable area, so a missing area is how the test sees it. A
    // balance equal to the price is enough: 99 gold buys at 99.
    EXPECT_EQ(area(auction::kActModalConfirm, 0) != nullptr, c.enabled) << c.currency << " " << c.price;
    EXPECT_NE(area(auction::kActModalCancel, 0), nullptr);
  }
}

TEST_F(AuctionForms, ConfirmButtonsWaitForAPriceOrAStar) {
  struct Case {
    AuctionModalKind kind;
    const char* price;
    std::int32_t stars;
    bool enabled;
  };
  // A price of "0" counts as no price. Cancelling an auction needs neither price nor stars, so its
  // button works at once.
  const Case cases[] = {
      {auction::kMakeOffer, "", 0, false},  {auction::kMakeOffer, "1", 0, true},
      {auction::kChangePrice, "0", 0, false}, {auction::kRateSeller, "", 0, false},
      {auction::kRateSeller, "", 2, true},  {auction::kCancelAuction, "", 0, true},
  };
  for (const Case& c : cases) {
    house().open_modal(c.kind, listing(4, 100));
    house().modal.price_text = c.price;
    house().modal.listing.my_rating = c.stars;
    house_frame(0, 0);
    house_frame(0, 0);
    EXPECT_EQ(area(auction::kActModalConfirm, 0) != nullptr, c.enabled) << int(c.kind) << " " << c.price;
  }
}

TEST_F(AuctionForms, TappingAStarChoosesItAndSendRatingSendsIt) {
  house().open_modal(auction::kRateSeller, listing(11, 300));
  house_frame(0, 0);
  // A star's area carries its number as the argument, so this is the fourth star.
  const auto* star = area(auction::kActModalStar, 4);
  ASSERT_NE(star, nullptr);
  tap(star->x + 5, star->y + 5);
  EXPECT_EQ(house().modal.listing.my_rating, 4);
  house_frame(0, 0);
  EXPECT_TRUE(drawn_text("Good"));
  // Looked up again after the redraw, because the areas belong to the last drawn frame.
  const auto* send = area(auction::kActModalConfirm, 0);
  ASSERT_NE(send, nullptr);
  const auto sent = commands_by(1, [&] { tap(send->x + 5, send->y + 5); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2959);
  EXPECT_EQ(sent[0].v11, 11);
  EXPECT_EQ(sent[0].v15, 4);
}

TEST_F(AuctionForms, ARightClickClosesTheFormButNotTheWindow) {
  house().open_modal(auction::kMakeOffer, listing(4, 100));
  house_frame(200, 200);
  // The same click with no form open would close the window, so the form has to use it up.
  right_tap(house().x + 200, house().y + 200);
  EXPECT_EQ(house().modal.kind, auction::kNoModal);
  EXPECT_TRUE(window_open(kHouse));
}

TEST_F(AuctionForms, TheOfferFieldTakesTypingAtOnceAndADiscountReplacesIt) {
  house().open_modal(auction::kMakeOffer, listing(4, 100));
  house_frame(0, 0);
  house_frame(0, 0);
  EXPECT_EQ(house().active_field, auction::kModalPriceField);
  type("5");
  // The field opened with 90, and the typed 5 lands behind it without a click into the field
  // first.
  EXPECT_EQ(house().modal.price_text, "905");
  // The button's argument is its percentage: 20 % off 100 puts 80 in place of the typed 905.
  const auto* discount = area(auction::kActModalDiscount, 20);
  ASSERT_NE(discount, nullptr);
  tap(discount->x + 3, discount->y + 3);
  EXPECT_EQ(house().modal.price_text, "80");
  // The keyboard's text box must have taken over the new text; if it still held the old one, this
  // key would bring 905 back.
  type("1");
  EXPECT_EQ(house().modal.price_text, "801") << "typing goes on from the discounted price";
}

}  // namespace
}  // namespace qm::test
