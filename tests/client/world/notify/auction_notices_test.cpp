// The game's dispatcher hands the auction house notifications to the game's
// one auction model, with no auction window open.
#include "client/world/notify/auction_notices.h"

#include <gtest/gtest.h>

#include "client/windows/commerce/auction/auction_house.h"
#include "tests/client/game_fixture.h"
#include "tests/support/fresh_statics.h"
#include "tests/support/message_builder.h"

namespace {

// Builds one message per auction sub-code, sends it through the game's notify_dispatch and reads
// the result back from the auction model. All five messages go to the same game in one test, so
// the model carries its state from one to the next.
constexpr std::uint32_t kNotify = 0x0FA314D0;

class AuctionNotices : public ::testing::Test {
 protected:
  bool dispatch(const qm::test::MessageBuilder& m) { return game.notify_dispatch(kNotify, m.data(), m.size()); }
  auction::AuctionHouseModel& model() { return auction_house_model(game); }

  // Members are built in this order and destroyed in reverse, so the statics and settings exist
  // before the game and outlive it.
  qm::test::FreshStatics statics;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
};

TEST_F(AuctionNotices, EachSubCodeReachesTheModel) {
  qm::test::MessageBuilder page(kNotify, auction::kNotifyListingPage);
  // The single record starts at offset 12 with id 77, and length extends the message to cover the
  // whole record.
  page.i16(6, 1).i16(8, 1).i16(10, 0).u32(12, 77).length(12 + auction::kListingRecordBytes);
  ASSERT_TRUE(dispatch(page));
  EXPECT_EQ(model().selected_id, 77u);

  qm::test::MessageBuilder offer(kNotify, auction::kNotifyOffer);
  offer.i32(6, 5).i32(10, 77).u8(14, 1).text(15, "carla", 11).length(73);
  ASSERT_TRUE(dispatch(offer));
  // Stops the test before offers[0] would index an empty list.
  ASSERT_EQ(model().offers.size(), 1u);
  EXPECT_EQ(model().offers[0].name, "carla");

  qm::test::MessageBuilder market(kNotify, auction::kNotifyMarketInfo);
  market.i16(6, 5).i16(8, 24).i32(10, 0).i16(14, 0);
  ASSERT_TRUE(dispatch(market));
  EXPECT_EQ(model().market.listing_hours, 24);
  // The fields at 10 and 14 are both zero, yet the minimum price reads 1.
  EXPECT_EQ(model().market.minimum_price, 1);

  qm::test::MessageBuilder purchases(kNotify, auction::kNotifyPurchases);
  purchases.i16(6, 1).i32(8, 300).length(8 + auction::kPurchaseRecordBytes);
  ASSERT_TRUE(dispatch(purchases));
  ASSERT_EQ(model().purchases.size(), 1u);
  EXPECT_EQ(model().purchases[0].listing_id, 300u);

  qm::test::MessageBuilder status(kNotify, auction::kNotifyStatus);
  status.i16(6, 5).i32(8, 77).text(16, "Sold out", 9);
  ASSERT_TRUE(dispatch(status));
  EXPECT_EQ(model().toast.text, "Sold out");
  EXPECT_FALSE(model().toast.success);
}

}  // namespace
