// The auction house model against a fake host: what each notification keeps
// and which requests it sends back.
#include "client/windows/commerce/auction/auction_model.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "client/world/notify/notify_families.h"
#include "tests/support/message_builder.h"

namespace {

using auction::AuctionHouseModel;
using qm::test::MessageBuilder;

constexpr std::uint32_t kNotify = 0x0FA314D0;

// Stands in for the game around the model. It records what the model sends and answers its
// questions from fields that a test may change between calls, so time and gold move only when a
// test moves them.
class FakeHost final : public auction::AuctionHost {
 public:
  // Copies the bytes, so a recorded message stays readable after the model's own buffer is gone.
  void send(const std::uint8_t* bytes, std::size_t length) override { sent.emplace_back(bytes, bytes + length); }
  std::int16_t tile_x() const override { return 120; }
  std::int16_t tile_y() const override { return 130; }
  // An empty name is never the player's own, and the comparison is case-sensitive.
  bool is_own_name(const std::string& name) const override { return !name.empty() && name == me; }
  std::int64_t now_ms() const override { return now; }
  std::int64_t gold_held() const override { return gold; }
  std::int64_t contribution_held() const override { return 77; }
  // Reports -1 for the coins, the same answer the model gives for a currency without a balance.
  // That is why code 4 stands among the unknown ones in BalancesByCurrency.
  std::int64_t coins_held() const override { return -1; }

  // The commands sent, by their command word.
  std::vector<std::uint16_t> commands() const {
    std::vector<std::uint16_t> out;
    // The command word sits at bytes 4 and 5, low byte first.
    for (const auto& m : sent) out.push_back(static_cast<std::uint16_t>(m[4] | (m[5] << 8)));
    return out;
  }

  std::vector<std::vector<std::uint8_t>> sent;
  std::string me = "alba";
  std::int64_t now = 10'000;
  std::int64_t gold = 0;
};

// Reads four bytes, low byte first: 84 03 00 00 in hex gives 900. The top byte is widened to
// unsigned before the shift, so a value of 0x80 or more does not shift into the sign bit of an
// int.
std::int32_t i32_at(const std::vector<std::uint8_t>& m, std::size_t at) {
  return static_cast<std::int32_t>(m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) |
                                   (static_cast<std::uint32_t>(m[at + 3]) << 24));
}

// The defaults let a test write {{7}, {8}} when only the ids matter.
struct Listing {
  std::uint32_t id;
  std::string seller = "bruno";
  std::int32_t seconds = 3600;
};

// Builds a listing page. The announced count changes the header alone, never the records written,
// so a test can claim 40 records and send two.
MessageBuilder page_message(const std::vector<Listing>& listings, std::optional<std::int16_t> announced = std::nullopt) {
  MessageBuilder m(kNotify, auction::kNotifyListingPage);
  // Count at 6, total at 8, page at 10. The total of 99 and page 2 differ from the record counts
  // used here, so a mixed-up field would show.
  m.i16(6, announced.value_or(static_cast<std::int16_t>(listings.size()))).i16(8, 99).i16(10, 2);
  for (std::size_t i = 0; i < listings.size(); ++i) {
    const std::size_t at = 12 + i * auction::kListingRecordBytes;
    m.u32(at, listings[i].id).i16(at + 4, 500).i16(at + 48, 3).i32(at + 69, 1500);
    // The seller's name has 11 bytes from 77, the seconds left follow at 99, and the currency code
    // is at 104, where 3 is contribution.
    m.text(at + 77, listings[i].seller, 11).i32(at + 99, listings[i].seconds).u8(at + 104, 3);
    m.u8(at + 115, 0);
  }
  return m;
}

// Builds an offer notification. The kind decides what the model does: 1 keeps the offer, 2 is a
// counter offer that changes nothing here, 3 and 4 settle it.
MessageBuilder offer_message(std::int32_t offer_id, std::int32_t listing_id, std::uint8_t kind,
                             std::int32_t price) {
  MessageBuilder m(kNotify, auction::kNotifyOffer);
  m.i32(6, offer_id).i32(10, listing_id).u8(14, kind).text(15, "carla", 11);
  // The text fields adjoin: the name takes 15 to 25, the item name 26 to 67, and the price starts
  // at 68.
  m.text(26, "Long Sword", 42).i32(68, price).u8(72, 0);
  return m;
}

MessageBuilder status_message(std::int16_t status, std::int32_t listing_id, const std::string& text) {
  MessageBuilder m(kNotify, auction::kNotifyStatus);
  // One byte more than the text leaves room for its terminating zero.
  // StatusTextStopsAtTheMessageEnd builds its own message to leave that zero out.
  m.i16(6, status).i32(8, listing_id).text(16, text, text.size() + 1);
  return m;
}

// Builds the purchases list from the ratings alone. Record i gets listing id 100 + i, so the ids
// reveal the received order after the model has sorted them.
MessageBuilder purchases_message(const std::vector<int>& ratings, std::optional<std::int16_t> announced = std::nullopt) {
  MessageBuilder m(kNotify, auction::kNotifyPurchases);
  m.i16(6, announced.value_or(static_cast<std::int16_t>(ratings.size())));
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    const std::size_t at = 8 + i * auction::kPurchaseRecordBytes;
    m.i32(at, static_cast<std::int32_t>(100 + i)).i16(at + 4, 500).i32(at + 26, 10);
    // A rating of 0 in the byte at 42 marks a purchase not yet rated.
    m.text(at + 31, "bruno", 11).u8(at + 42, static_cast<std::uint8_t>(ratings[i]));
  }
  return m;
}

struct Rating {
  std::string name;
  // Counts of votes from five stars down to one: stars[0] holds the five-star votes and stars[4]
  // the one-star votes.
  std::array<std::uint16_t, 5> stars;
};

MessageBuilder market_message(std::int32_t minimum, const std::vector<Rating>& ratings,
                              std::optional<std::int16_t> announced = std::nullopt) {
  MessageBuilder m(kNotify, auction::kNotifyMarketInfo);
  // Fee percent at 6, listing hours at 8 and minimum price at 10, followed by the number of rating
  // records at 14.
  m.i16(6, 5).i16(8, 24).i32(10, minimum);
  m.i16(14, announced.value_or(static_cast<std::int16_t>(ratings.size())));
  for (std::size_t i = 0; i < ratings.size(); ++i) {
    const std::size_t at = 16 + i * auction::kRatingRecordBytes;
    m.text(at, ratings[i].name, 11);
    // Five 16-bit counts follow the 11-byte name at 11, 13, 15, 17 and 19, which makes a record of
    // 21 bytes.
    for (std::size_t s = 0; s < 5; ++s) m.u16(at + 11 + 2 * s, ratings[i].stars[s]);
  }
  return m;
}

// Feeds hand-built notifications straight to the model's handlers, with no window or game running.
// Each test gets a new host and model, but cases looped inside one test share them and must clear
// what the previous round left.
class AuctionModel : public ::testing::Test {
 protected:
  // Takes the handler as a member pointer, so one helper serves each notification. The reader is
  // given a pointer into the builder's bytes, so the builder has to live until the handler
  // returns.
  void feed(const MessageBuilder& m, void (AuctionHouseModel::*handler)(const NotifyReader&)) {
    const std::vector<std::uint8_t>& bytes = m.bytes();
    (model.*handler)(NotifyReader(bytes.data(), bytes.size()));
  }
  void page(const std::vector<Listing>& listings) { feed(page_message(listings), &AuctionHouseModel::on_listing_page); }
  void offer(std::int32_t id, std::int32_t listing, std::uint8_t kind, std::int32_t price = 10) {
    feed(offer_message(id, listing, kind, price), &AuctionHouseModel::on_offer);
  }
  void status(std::int16_t code, std::int32_t listing, const std::string& text = "Done") {
    feed(status_message(code, listing, text), &AuctionHouseModel::on_status);
  }

  FakeHost host;
  // Declared after host because it is constructed from it. Members are destroyed in reverse, so
  // the host also outlives the model.
  AuctionHouseModel model{host};
};

TEST_F(AuctionModel, ListingPageReadsEachFieldAndKeepsOrChoosesTheSelection) {
  page({{7}, {8}, {9}});
  ASSERT_EQ(model.records.size(), 3u);
  EXPECT_EQ(model.total, 99);
  EXPECT_EQ(model.page, 2);
  EXPECT_EQ(model.selected_id, 7u) << "nothing selected before: the first";
  // The model keeps listings as raw records, and fields such as price and seller are read out on
  // demand by this function.
  const auction::AuctionListing first = auction::auction_listing_from_record(model.records[0]);
  EXPECT_EQ(first.item_id, 500);
  EXPECT_EQ(first.count, 3);
  EXPECT_EQ(first.price, 1500);
  EXPECT_EQ(first.seller, "bruno");
  EXPECT_EQ(first.currency, auction::kContribution);

  // Selects something other than the first record, so keeping the selection can be told apart from
  // choosing the first again.
  model.selected_id = 9;
  page({{8}, {9}});
  EXPECT_EQ(model.selected_id, 9u) << "still on the page: kept";
  page({{4}, {5}});
  EXPECT_EQ(model.selected_id, 4u) << "gone: the first of the new page";
  page({});
  EXPECT_EQ(model.selected_id, 0u) << "an empty page selects nothing";
  EXPECT_TRUE(model.records.empty());
}

TEST_F(AuctionModel, SecondsLeftCountWholeSecondsSinceThePageArrivedNotBelowZero) {
  page({{1, "bruno", 10}});
  // The time left is the sent seconds minus the whole seconds elapsed, held at 0. With 10 seconds
  // sent, 999 ms still leaves 10, 1000 ms leaves 9 and 9999 ms leaves 10 - 9 = 1.
  const struct {
    std::int64_t after_ms;
    std::int32_t left;
  } cases[] = {{0, 10}, {999, 10}, {1000, 9}, {9999, 1}, {10'000, 0}, {60'000, 0}};
  // The clock value at which the page was received. Each case is set from this start, so the cases
  // do not add up.
  const std::int64_t arrived = host.now;
  for (const auto& c : cases) {
    host.now = arrived + c.after_ms;
    EXPECT_EQ(model.seconds_left(model.records[0]), c.left) << c.after_ms;
  }
}

TEST_F(AuctionModel, PurchaseCompletionAsksForTheRatingOnlyForThePendingForeignSeller) {
  // Buying sets the pending id to 42 each time. Only a completion for that id, from a seller who
  // is not the player (\"alba\"), may ask for a rating.
  const struct {
    const char* seller;
    std::int32_t status_listing;
    bool rating_wanted;
  } cases[] = {
      {"bruno", 42, true},
      {"alba", 42, false},   // the player's own listing
      {"bruno", 43, false},  // another listing's completion
  };
  for (const auto& c : cases) {
    // Commands and the rating flag would carry over from the previous case, so both are cleared
    // first.
    host.sent.clear();
    model.rating_wanted = false;
    auction::AuctionListing listing;
    listing.listing_id = 42;
    listing.seller = c.seller;
    model.send_buy(listing);
    ASSERT_EQ(model.pending_purchase_id, 42u);
    status(auction::kStatusPurchased, c.status_listing, "Bought");
    EXPECT_EQ(model.rating_wanted, c.rating_wanted) << c.seller << " " << c.status_listing;
    if (c.rating_wanted) {
      EXPECT_EQ(model.rating_for.seller, c.seller);
    }
    // The pending id is cleared even when the completion names listing 43, so a later message
    // cannot match the old purchase.
    EXPECT_EQ(model.pending_purchase_id, 0u);
    // The order counts: the buy itself, then the two requests that the completion triggers, the
    // player's own data before the page.
    EXPECT_EQ(host.commands(), (std::vector<std::uint16_t>{auction::kAskBuy, auction::kAskOwnData, auction::kAskPage}));
    EXPECT_EQ(model.toast.text, "Bought");
    EXPECT_TRUE(model.toast.success);
  }
}

TEST_F(AuctionModel, FailureStatusToastsWithoutAPageRequestOthersRefreshTheCurrentPage) {
  model.page = 4;
  status(auction::kStatusFailed, 1, "Not enough gold");
  // A failed action changed nothing on the page, so no new page is asked for.
  EXPECT_TRUE(host.sent.empty());
  EXPECT_FALSE(model.toast.success);
  EXPECT_EQ(model.toast.text, "Not enough gold");
  EXPECT_EQ(model.toast.start_ms, host.now);

  status(1, 1, "Listed");
  ASSERT_EQ(host.commands(), std::vector<std::uint16_t>{auction::kAskPage});
  // The refresh asks for page 4, the one being viewed, rather than going back to the start.
  EXPECT_EQ(i32_at(host.sent[0], 11), 4);
  EXPECT_EQ(i32_at(host.sent[0], 15), 1);
}

TEST_F(AuctionModel, StatusTextStopsAtTheMessageEnd) {
  MessageBuilder m(kNotify, auction::kNotifyStatus);
  // The message ends at byte 19, right after the c, so the text has to be bounded by the message
  // length and not by a zero.
  m.i16(6, 1).i32(8, 1).text(16, "abc", 3);  // no terminating zero
  model.on_status(NotifyReader(m.bytes().data(), m.bytes().size()));
  EXPECT_EQ(model.toast.text, "abc");
}

// Follows one list through new, replaced, countered and settled offers. Listing 50 holds offers 1
// and 2, listing 60 holds offer 3.
TEST_F(AuctionModel, OffersAreReplacedByIdAndSettledOffersLeaveWithTheirListing) {
  offer(1, 50, 1, 100);
  offer(2, 50, 1, 200);
  offer(3, 60, 1, 300);
  // The same id again removes the older entry and appends the new one, which leaves the order 2,
  // 3, 1.
  offer(1, 50, 1, 150);
  ASSERT_EQ(model.offers.size(), 3u);
  EXPECT_EQ(model.offers.back().offer_id, 1);
  EXPECT_EQ(model.offers.back().price, 150) << "the second offer 1 replaces the first";
  EXPECT_EQ(model.offers.back().name, "carla");
  EXPECT_EQ(model.offers.back().item_name, "Long Sword");

  offer(9, 60, 2);
  EXPECT_EQ(model.offers.size(), 3u) << "a counter offer to the buyer changes nothing";
  EXPECT_TRUE(host.sent.empty());

  // Kind 3 settles by listing: offers 2 and 1 both leave with listing 50, and offer 3 on listing
  // 60 stays.
  offer(2, 50, 3);
  ASSERT_EQ(model.offers.size(), 1u) << "settling offer 2 also drops offer 1 on listing 50";
  EXPECT_EQ(model.offers[0].offer_id, 3);
  // Exactly one page request in the whole list also shows that the earlier offers sent nothing.
  EXPECT_EQ(host.commands(), std::vector<std::uint16_t>{auction::kAskPage});
  // Offer 77 was never kept, yet its listing 60 is settled, so offer 3 goes too.
  offer(77, 60, 4);
  EXPECT_TRUE(model.offers.empty());

  // A settled id may come back, and once again it replaces rather than adds.
  offer(1, 50, 1, 400);
  offer(1, 50, 1, 410);
  ASSERT_EQ(model.offers.size(), 1u);
  EXPECT_EQ(model.offers[0].price, 410);
  // Removal by hand must leave the id free to come back as well, just as settling does.
  model.remove_offer(1);
  offer(1, 50, 1, 420);
  EXPECT_EQ(model.offers.size(), 1u);
}

TEST_F(AuctionModel, MarketInfoKeepsSettingsWithAMinimumPriceOfAtLeastOne) {
  // Anything below 1 is raised to 1, so 0 and -5 are both kept as 1, while the fee and the hours
  // are taken as sent.
  const struct {
    std::int32_t received;
    std::int32_t kept;
  } cases[] = {{100, 100}, {1, 1}, {0, 1}, {-5, 1}};
  for (const auto& c : cases) {
    feed(market_message(c.received, {}), &AuctionHouseModel::on_market_info);
    EXPECT_EQ(model.market.minimum_price, c.kept) << c.received;
    EXPECT_EQ(model.market.fee_percent, 5);
    EXPECT_EQ(model.market.listing_hours, 24);
  }
}

TEST_F(AuctionModel, SellerScoreNeedsThreeRatings) {
  // \"two\" has two votes, too few for a score, and reads -1. \"fives\" gives 15 / 3 = 5, and
  // \"mixed\" gives (5 + 4 + 3 + 2 + 1) / 5 = 3.
  feed(market_message(1, {{"two", {1, 0, 0, 0, 1}}, {"fives", {3, 0, 0, 0, 0}}, {"mixed", {1, 1, 1, 1, 1}}}),
       &AuctionHouseModel::on_market_info);
  EXPECT_FLOAT_EQ(model.seller_score("two"), -1.0f);
  EXPECT_FLOAT_EQ(model.seller_score("fives"), 5.0f);
  EXPECT_FLOAT_EQ(model.seller_score("mixed"), 3.0f);
  EXPECT_FLOAT_EQ(model.seller_score("Fives"), -1.0f) << "names are case-sensitive";
  feed(market_message(1, {{"two", {0, 0, 3, 0, 0}}}), &AuctionHouseModel::on_market_info);
  EXPECT_FLOAT_EQ(model.seller_score("two"), 3.0f) << "a new record overwrites the seller's counts";
}

TEST_F(AuctionModel, PurchasesNotYetRatedComeFirstInReceivedOrder) {
  // Ids 100 to 103 arrive with ratings 4, 0, 2, 0. The unrated 101 and 103 move to the front, then
  // 100 and 102 follow, each group in the order received.
  feed(purchases_message({4, 0, 2, 0}), &AuctionHouseModel::on_purchases);
  ASSERT_EQ(model.purchases.size(), 4u);
  const std::uint32_t ids[] = {101, 103, 100, 102};
  const std::int32_t ratings[] = {0, 0, 4, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(model.purchases[i].listing_id, ids[i]) << i;
    EXPECT_EQ(model.purchases[i].my_rating, ratings[i]) << i;
  }
  EXPECT_EQ(model.purchases[0].seller, "bruno");
}

// A count larger than the records sent reads only the whole records present;
// one beyond the cap reads at most the cap.
TEST_F(AuctionModel, CountsNeverReadPastTheMessage) {
  // Claims 40 records but carries two, so the message length must limit the reading.
  feed(page_message({{1}, {2}}, 40), &AuctionHouseModel::on_listing_page);
  EXPECT_EQ(model.records.size(), 2u);
  MessageBuilder cut = page_message({{1}, {2}}, 2);
  // Taking one byte off the end makes the second record incomplete, and only the first is kept.
  cut.length(cut.size() - 1);
  feed(cut, &AuctionHouseModel::on_listing_page);
  EXPECT_EQ(model.records.size(), 1u) << "a record cut short is not read";
  // A negative count reads as none. It must not turn into a huge number through an unsigned
  // conversion.
  feed(page_message({{1}}, -3), &AuctionHouseModel::on_listing_page);
  EXPECT_TRUE(model.records.empty());

  feed(purchases_message({0, 1}, 20), &AuctionHouseModel::on_purchases);
  EXPECT_EQ(model.purchases.size(), 2u);
  // All 25 records are really present here, so it is the cap of 20 and not the message length that
  // stops the reading.
  feed(purchases_message(std::vector<int>(25, 0), 25), &AuctionHouseModel::on_purchases);
  EXPECT_EQ(model.purchases.size(), 20u);

  feed(market_message(1, {{"one", {3, 0, 0, 0, 0}}}, 51), &AuctionHouseModel::on_market_info);
  EXPECT_EQ(model.ratings.size(), 1u);
}

// Sends each kind of request once and compares the bytes. The columns v11, v15 and v19 are named
// after the offsets of the three 32-bit values in the 27-byte command.
TEST_F(AuctionModel, RequestsAreCommonCommandsWithTheTileAndTheirValues) {
  auction::AuctionListing listing;
  listing.listing_id = 31;
  listing.seller = "bruno";
  model.request_page(3);
  // The asking price is above the limit and goes out as 2,000,000,000. The currency code 4 travels
  // in the third value.
  model.send_list_item(5, 2'100'000'000, auction::kOathmereCoin);
  model.send_offer(listing, 900);
  // Answer 3 is a counter offer and carries its price of 1200. The next call passes the same price
  // with answer 1, and the price goes out as 0.
  model.send_answer(8, 3, 1200);
  model.send_answer(8, 1, 1200);
  model.send_change_price(31, 50, auction::kContribution);
  model.send_rating(31, 4);
  model.send_cancel(31);
  const struct {
    std::uint16_t command;
    std::int32_t v11, v15, v19;
  } expected[] = {
      {auction::kAskPage, 3, 1, 0},          {auction::kAskList, 5, 2'000'000'000, 4},
      {auction::kAskOffer, 31, 900, 0},      {auction::kAskAnswerOffer, 8, 3, 1200},
      {auction::kAskAnswerOffer, 8, 1, 0},   {auction::kAskChangePrice, 31, 50, 3},
      {auction::kAskRate, 31, 4, 0},         {auction::kAskCancel, 31, 0, 0},
  };
  ASSERT_EQ(host.sent.size(), std::size(expected));
  for (std::size_t i = 0; i < host.sent.size(); ++i) {
    const auto& m = host.sent[i];
    ASSERT_EQ(m.size(), 27u);
    EXPECT_EQ(host.commands()[i], expected[i].command);
    EXPECT_EQ(m[6] | (m[7] << 8), 120);
    EXPECT_EQ(m[8] | (m[9] << 8), 130);
    EXPECT_EQ(m[10], 0);
    EXPECT_EQ(i32_at(m, 11), expected[i].v11) << i;
    EXPECT_EQ(i32_at(m, 15), expected[i].v15) << i;
    EXPECT_EQ(i32_at(m, 19), expected[i].v19) << i;
  }
  // request_page also remembers the page, which later refreshes then use.
  EXPECT_EQ(model.page, 3);
  // Sending an offer shows a toast, and none of the requests sent after it replaces that text.
  EXPECT_EQ(model.toast.text, "Offer sent to bruno");
}

TEST_F(AuctionModel, BalancesByCurrency) {
  // More than a signed 32-bit value can hold. The balance is held at 2,000,000,000 instead of
  // wrapping round.
  host.gold = 3'000'000'000;
  EXPECT_EQ(model.currency_balance(auction::kGold), 2'000'000'000);
  host.gold = 12;
  EXPECT_EQ(model.currency_balance(auction::kGold), 12);
  EXPECT_EQ(model.currency_balance(auction::kContribution), 77);
  for (const std::int32_t unknown : {1, 2, 4, 9, -1}) EXPECT_EQ(model.currency_balance(unknown), -1) << unknown;
}

// A code outside the table borrows the name and icon of gold but not its rank: 5 gives \"Gold\"
// with rank 3, where real gold has rank 0. EK and Majestic keep their own names and share that
// last rank.
TEST(AuctionCurrencies, UnknownCodesReadAsGoldRankedLast) {
  const struct {
    std::int32_t code;
    const char* name;
    int icon;
    int rank;
  } cases[] = {{0, "Gold", 1, 0},         {1, "EK", 3, 3},           {2, "Majestic", 2, 3},
               {3, "Contribution", 4, 1}, {4, "Oathmere Coin", 5, 2}, {5, "Gold", 1, 3},
               {-1, "Gold", 1, 3}};
  for (const auto& c : cases) {
    const auction::CurrencyInfo& info = auction::currency_info(c.code);
    EXPECT_STREQ(info.name, c.name) << c.code;
    EXPECT_EQ(info.icon_type, c.icon) << c.code;
    EXPECT_EQ(info.rank, c.rank) << c.code;
  }
}

// A new stay in the world starts from a model that has heard nothing, so no
// offer or purchase of another character shows.
TEST_F(AuctionModel, ResetForgetsEverythingHeard) {
  // Fills each list and setting first, since an empty model would pass the checks below without
  // reset doing anything.
  page({{7, "bruno", 600}});
  offer(1, 7, 1);
  feed(purchases_message({0, 3}), &AuctionHouseModel::on_purchases);
  feed(market_message(250, {{"bruno", {3, 0, 0, 0, 0}}}), &AuctionHouseModel::on_market_info);
  model.show_toast("Done", true);
  model.reset();
  EXPECT_TRUE(model.records.empty());
  EXPECT_TRUE(model.offers.empty());
  EXPECT_TRUE(model.purchases.empty());
  EXPECT_TRUE(model.ratings.empty());
  EXPECT_EQ(model.selected_id, 0u);
  // Back to the lowest minimum price that market info can leave, so the floor of 1 holds before
  // any settings arrive.
  EXPECT_EQ(model.market.minimum_price, 1);
  // A fee of -1 means none has been announced, which keeps it apart from a fee of 0 percent.
  EXPECT_EQ(model.market.fee_percent, -1);
  EXPECT_TRUE(model.toast.text.empty());
}

}  // namespace
