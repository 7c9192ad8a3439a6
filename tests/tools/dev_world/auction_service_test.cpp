// The demo market through the game service, read back with the client's own
// auction readers: the page and market, a purchase, a listing, offers and a
// rating.
#include "tools/dev_world/auction_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <set>
#include <string>

#include "client/net/messages.h"
#include "client/windows/commerce/auction/auction_records.h"
#include "client/windows/commerce/mail_records.h"
#include "client/world/chat/chat_messages.h"
#include "tests/tools/dev_world/game_test_world.h"

namespace {

namespace dw = qm::dev_world;
namespace net = qm::shared::net;
using dw::Bytes;
using namespace dw::test_world;
using qm::common::MessageReader;

std::uint16_t sub_code(const Bytes& m) { return net::get_u16(m.data() + 4); }
MessageReader reader(const Bytes& m) { return MessageReader(m.data(), m.size()); }

class DevAuction : public ::testing::Test {
 protected:
  // The three arguments lie at 11, 15 and 19, four bytes each. The casts keep the bits of a
  // negative value. What an argument means depends on the command: for 2945 it is bag slot, price
  // and currency, for 2959 listing and rating.
  dw::Reply send(std::uint16_t command, std::int32_t a = 0, std::int32_t b = 0, std::int32_t c = 0) {
    Bytes m(net::kCommonCommandSize, 0);
    make_common_command(m.data(), command, 20, 20, 0);
    net::put_u32(m.data() + 11, static_cast<std::uint32_t>(a));
    net::put_u32(m.data() + 15, static_cast<std::uint32_t>(b));
    net::put_u32(m.data() + 19, static_cast<std::uint32_t>(c));
    return world.service.handle(conn, m, 1000);
  }
  dw::Reply chat(const std::string& line) { return world.service.handle(conn, make_chat_plain(20, 20, conn.character, line), 1000); }
  // The result points into the reply, so the reply has to be kept in a variable for as long as the
  // pointer is used. Null means no message has that code; the message id is not compared.
  static const Bytes* find(const dw::Reply& reply, std::uint16_t code) {
    const auto it = std::find_if(reply.messages.begin(), reply.messages.end(), [code](const Bytes& m) { return sub_code(m) == code; });
    return it != reply.messages.end() ? &*it : nullptr;
  }
  // Asks the server anew each time and returns its own copies in the server's order. Iterators
  // into an earlier result stay usable after a purchase or sale, while a fresh call shows the
  // change. Without a listing page the result is empty.
  std::vector<auction::AuctionListing> page() {
    const dw::Reply reply = send(2944, 0, 1);
    const Bytes* listing_page = find(reply, auction::kNotifyListingPage);
    if (listing_page == nullptr) return {};
    std::vector<auction::AuctionListing> out;
    for (const auto& record : auction::read_listing_page(reader(*listing_page)).records) {
      out.push_back(auction::auction_listing_from_record(record));
    }
    return out;
  }
  // Status -1 stands for "no status came", so a silent server is not mistaken for one that
  // answered with a success or failure.
  auction::StatusNotice status_of(const dw::Reply& reply) {
    const Bytes* m = find(reply, auction::kNotifyStatus);
    return m != nullptr ? auction::read_status(reader(*m)) : auction::StatusNotice{-1, 0, ""};
  }

  GameWorld world;
  dw::GameConnection conn = alba_in_map(20, 20);
};

TEST_F(DevAuction, APageHoldsTwelveListingsOfThreeCurrenciesAndTheMarketFollows) {
  const dw::Reply reply = send(2944, 0, 1);
  ASSERT_EQ(reply.messages.size(), 2u);
  const auction::ListingPage listing_page = auction::read_listing_page(reader(reply.messages[0]));
  ASSERT_EQ(listing_page.records.size(), 12u);
  EXPECT_EQ(listing_page.total, 12);
  std::set<std::int32_t> currencies;
  std::set<std::string> sellers;
  int ending_soon = 0;
  for (const auto& record : listing_page.records) {
    const auction::AuctionListing l = auction::auction_listing_from_record(record);
    currencies.insert(l.currency);
    sellers.insert(l.seller);
    // Less than an hour left counts as ending soon.
    if (auction::record_seconds_left(record) < 3600) ++ending_soon;
  }
  EXPECT_EQ(currencies, (std::set<std::int32_t>{auction::kGold, auction::kContribution, auction::kOathmereCoin}));
  EXPECT_EQ(sellers.size(), 3u);
  EXPECT_EQ(sellers.count("Alba"), 1u);
  EXPECT_EQ(ending_soon, 1);

  const auction::MarketInfo market = auction::read_market_info(reader(reply.messages[1]));
  EXPECT_EQ(market.fee_percent, 5);
  EXPECT_EQ(market.listing_hours, 24);
  // The lowest price the market admits, which is why a listing at 99 is among the refusals tested
  // further down.
  EXPECT_EQ(market.minimum_price, 100);
  EXPECT_EQ(market.ratings.size(), 2u);
}

TEST_F(DevAuction, BuyingPaysInGoldMailsTheItemAndListsThePurchase) {
  // Looks for a listing the demo purse can pay for: priced in gold, not the player's own and under
  // 5000. Choosing by property keeps the test independent of the order of the listings.
  const auto listings = page();
  const auto gold_listing = std::find_if(listings.begin(), listings.end(), [](const auction::AuctionListing& l) {
    return l.currency == auction::kGold && l.seller != "Alba" && l.price < 5000;
  });
  ASSERT_NE(gold_listing, listings.end());
  // Entry 4 of the bag is the purse, and its count is the amount of gold.
  const std::uint64_t gold_before = conn.bag[4].count;
  const dw::Reply bought = send(2947, static_cast<std::int32_t>(gold_listing->listing_id));
  EXPECT_EQ(status_of(bought).status, auction::kStatusPurchased);
  EXPECT_EQ(static_cast<std::uint32_t>(status_of(bought).listing_id), gold_listing->listing_id);
  EXPECT_EQ(conn.bag[4].count, gold_before - static_cast<std::uint64_t>(gold_listing->price));
  // The first 14 entries are left out of the search, so an equal item id among them does not fail
  // the check.
  EXPECT_FALSE(std::any_of(conn.bag.begin() + 14, conn.bag.end(), [&](const dw::BagEntry& e) { return e.id == gold_listing->item_id; }))
      << "not straight into the bag";
  // The market's mail: the notice and the list that count it unread.
  const Bytes* notice = find(bought, 3024);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(mail::read_new_mail_sender(reader(*notice)), "Auctioneer");
  // Both the id and the code are compared, because find looks at the code alone and the same code
  // could occur under another id.
  const auto mailed = std::find_if(bought.messages.begin(), bought.messages.end(), [](const Bytes& m) {
    return net::get_u32(m.data()) == mail::kReplyId && sub_code(m) == mail::kListReply;
  });
  ASSERT_NE(mailed, bought.messages.end());
  const auto inbox = mail::read_list(reader(*mailed));
  ASSERT_EQ(inbox.size(), 4u);
  // The new mail is expected at the end of the list, unread and marked as carrying items. The
  // stored mail is then read from the connection itself to see what the list does not tell.
  EXPECT_EQ(inbox.back().sender, "Auctioneer");
  EXPECT_EQ(inbox.back().read, 0);
  EXPECT_EQ(inbox.back().has_items, 1);
  const dw::StoredMail& stored = conn.mailbox.inbox.back();
  ASSERT_EQ(stored.items.size(), 1u);
  EXPECT_EQ(stored.items[0].id, static_cast<std::uint16_t>(gold_listing->item_id));
  EXPECT_EQ(stored.items[0].amount, 1);
  EXPECT_GT(stored.items[0].durability, 0) << "a whole item";
  EXPECT_EQ(world.record.lines().back(), "auction 2947 bought " + std::to_string(gold_listing->listing_id) + " from " +
                                             gold_listing->seller + ", mailed as " + std::to_string(stored.id));
  // One of the twelve listings is gone.
  EXPECT_EQ(page().size(), 11u);

  const dw::Reply own = send(2982);
  ASSERT_EQ(own.messages.size(), 1u);
  const auto purchases = auction::read_purchases(reader(own.messages[0]));
  ASSERT_EQ(purchases.size(), 2u);
  // The newest purchase comes first, ahead of one the demo already had.
  EXPECT_EQ(purchases[0].listing_id, gold_listing->listing_id);

  // Rated once; a second rating is refused.
  const dw::Reply rated = send(2959, static_cast<std::int32_t>(gold_listing->listing_id), 4);
  // A rating is answered with the purchase list again, now carrying the 4. The second attempt asks
  // for 5, so it cannot be taken for a harmless repeat.
  const Bytes* after = find(rated, auction::kNotifyPurchases);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(auction::read_purchases(reader(*after))[0].my_rating, 4);
  EXPECT_EQ(status_of(send(2959, static_cast<std::int32_t>(gold_listing->listing_id), 5)).status, auction::kStatusFailed);
}

TEST_F(DevAuction, RefusalsAreFailureStatuses) {
  const auto listings = page();
  const auto own = std::find_if(listings.begin(), listings.end(), [](const auction::AuctionListing& l) { return l.seller == "Alba"; });
  ASSERT_NE(own, listings.end());
  // Prices in other currencies count as 0 in the comparison, so the result is the dearest listing
  // in gold, the one a short purse can be tested against.
  const auto dear = std::max_element(listings.begin(), listings.end(), [](const auto& a, const auto& b) {
    return (a.currency == auction::kGold ? a.price : 0) < (b.currency == auction::kGold ? b.price : 0);
  });
  // A purse short of the dearest listing.
  conn.bag[4].count = dear->price - 1;
  // All requests are sent, in order, while the list is built, before the first status is checked.
  // They cover buying one's own listing, an unknown one and one a single coin too dear, three
  // listings of unsuitable entries or prices, and cancelling someone else's.
  for (const dw::Reply& reply : {send(2947, static_cast<std::int32_t>(own->listing_id)), send(2947, 1),
                                 send(2947, static_cast<std::int32_t>(dear->listing_id)),
                                 send(2945, 4, 500, 0) /* gold */, send(2945, 1, 99, 0) /* below the minimum */, send(2945, 2, 500, 0) /* worn */,
                                 send(2948, static_cast<std::int32_t>(dear->listing_id)) /* not the player's */}) {
    EXPECT_EQ(status_of(reply).status, auction::kStatusFailed);
  }
  // No refused request may have added or removed a listing.
  EXPECT_EQ(page().size(), 12u);
}

TEST_F(DevAuction, AFullMailBoxRefusesThePurchaseBeforeAnyGoldGoes) {
  const auto listings = page();
  const auto cheap = std::find_if(listings.begin(), listings.end(), [](const auction::AuctionListing& l) {
    return l.currency == auction::kGold && l.seller != "Alba" && l.price < 5000;
  });
  ASSERT_NE(cheap, listings.end());
  while (conn.mailbox.inbox.size() < dw::kMailboxRoom) conn.mailbox.inbox.push_back(conn.mailbox.inbox.front());
  const dw::Reply refused = send(2947, static_cast<std::int32_t>(cheap->listing_id));
  EXPECT_EQ(status_of(refused).status, auction::kStatusFailed);
  EXPECT_EQ(status_of(refused).text, "Your Mail Box is full");
  // The purse still holds its starting amount, so the room in the mailbox has to be checked before
  // payment is taken.
  EXPECT_EQ(conn.bag[4].count, dw::kDemoBagGold);
  EXPECT_EQ(page().size(), 12u);
}

TEST_F(DevAuction, TheMarketAndTheWaitingOffersAreCapped) {
  // The filling loop copies the last listing, so the market must hold at least one by then; the
  // page is requested first.
  page();
  while (conn.auction.listings.size() < dw::kAuctionListingsKept) conn.auction.listings.push_back(conn.auction.listings.back());
  EXPECT_EQ(status_of(send(2945, 1, 700, auction::kGold)).status, auction::kStatusFailed);
  EXPECT_EQ(conn.bag[1].id, dw::kDemoShield) << "the shield stays in the bag";
  EXPECT_EQ(conn.auction.listings.size(), dw::kAuctionListingsKept);
  // Five requests more than the cap, so the list would outgrow it if the limit were not applied to
  // each one.
  for (std::size_t i = 0; i < dw::kAuctionOffersKept + 5; ++i) chat("/dev offer");
  EXPECT_EQ(conn.auction.offers.size(), dw::kAuctionOffersKept);
}

TEST_F(DevAuction, ListingChangingAndCancellingMoveTheItemBetweenBagAndMarket) {
  page();
  // The id is noted before the slot is emptied. It must not be 0, the id of an empty slot, or the
  // search at the end would match any free slot.
  const std::int16_t item = conn.bag[1].id;
  ASSERT_NE(item, 0);
  const dw::Reply listed = send(2945, 1, 700, auction::kContribution);
  EXPECT_EQ(status_of(listed).status, 1);
  EXPECT_EQ(conn.bag[1].id, 0);
  ASSERT_NE(find(listed, 2848), nullptr) << "the slot empties on the client too";
  const auto listings = page();
  ASSERT_EQ(listings.size(), 13u);
  // A new listing is put at the front. The reference points into this test's copy of the page, so
  // its listing id stays readable after the server changes or removes the listing.
  const auction::AuctionListing& mine = listings.front();
  EXPECT_EQ(mine.item_id, item);
  EXPECT_EQ(mine.currency, auction::kContribution);

  // Price and currency change in one command while the listing keeps its id, which the
  // cancellation below relies on.
  EXPECT_EQ(status_of(send(2952, static_cast<std::int32_t>(mine.listing_id), 900, auction::kGold)).status, 1);
  EXPECT_EQ(page().front().price, 900);
  const dw::Reply cancelled = send(2948, static_cast<std::int32_t>(mine.listing_id));
  EXPECT_EQ(status_of(cancelled).status, 1);
  // The item may return to any slot, so the whole bag is searched and not just entry 1.
  EXPECT_TRUE(std::any_of(conn.bag.begin(), conn.bag.end(), [&](const dw::BagEntry& e) { return e.id == item; }));
  EXPECT_EQ(page().size(), 12u);
}

TEST_F(DevAuction, ADemoBuyersOfferIsSettledByTheAnswer) {
  const auto listings = page();
  const dw::Reply offered = chat("/dev offer");
  ASSERT_EQ(offered.messages.size(), 1u);
  const auction::OfferNotice notice = auction::read_offer(reader(offered.messages[0]));
  EXPECT_EQ(notice.kind, 1);
  const auto own = std::find_if(listings.begin(), listings.end(), [](const auction::AuctionListing& l) { return l.seller == "Alba"; });
  ASSERT_NE(own, listings.end());
  EXPECT_EQ(static_cast<std::uint32_t>(notice.offer.listing_id), own->listing_id);
  // The offer is four fifths of the asking price in whole numbers, multiplied before dividing: 999
  // would give 3996 / 5 = 799.
  EXPECT_EQ(notice.offer.price, own->price * 4 / 5);
  EXPECT_FALSE(notice.offer.item_name.empty());

  const std::uint64_t gold_before = conn.bag[4].count;
  // The third command field is the answer, 1 for accepting. The reply repeats the offer with kind
  // 3, where the first notice had kind 1.
  const dw::Reply accepted = send(2951, notice.offer.offer_id, 1);
  const Bytes* settled = find(accepted, auction::kNotifyOffer);
  ASSERT_NE(settled, nullptr);
  EXPECT_EQ(auction::read_offer(reader(*settled)).kind, 3);
  // The purse grows by the offered price, not by the higher price the listing asked.
  EXPECT_EQ(conn.bag[4].count, gold_before + static_cast<std::uint64_t>(notice.offer.price));
  EXPECT_EQ(page().size(), 11u) << "sold";
  // The offer is gone once answered, so repeating the acceptance cannot pay a second time.
  EXPECT_TRUE(send(2951, notice.offer.offer_id, 1).messages.empty()) << "settled once";
  // The demo market starts with one seller's listings of the player's own, and that stock is now
  // sold, so no new offer can be made.
  EXPECT_TRUE(chat("/dev offer").messages.empty()) << "nothing of the player's left to offer on";
}

TEST_F(DevAuction, AnOfferOnAnotherSellersListingIsAcknowledged) {
  const auto listings = page();
  const auto other = std::find_if(listings.begin(), listings.end(), [](const auction::AuctionListing& l) { return l.seller != "Alba"; });
  ASSERT_NE(other, listings.end());
  EXPECT_EQ(status_of(send(2950, static_cast<std::int32_t>(other->listing_id), 100)).status, 1);
  // The same listing with a price of 0, so only the price can be what is refused.
  EXPECT_EQ(status_of(send(2950, static_cast<std::int32_t>(other->listing_id), 0)).status, auction::kStatusFailed);
}

}  // namespace
