// Items changing hands through the program itself (Xvfb): the shield mailed
// to oneself from the mailbox the envelope opens and claimed back from the
// mail; the shield traded for Bram's cape through the trade window and its
// exchange confirmation; an auction purchase that arrives by mail. The
// server's record shows where each item went.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/xtest_driver.h"
#include "tests/tools/dev_world/road_fixture.h"
#include "tools/dev_world/stage_record.h"

namespace {

namespace dw = qm::dev_world;
using namespace std::chrono_literals;
using namespace dw::live;

// The envelope in the bottom-right corner while mail is unread.
constexpr int kEnvelopeX = 800 - 61;
constexpr int kEnvelopeY = 600 - 24;
// The mailbox, centred: its "Send mail" button, the compose form's drop zone
// and Send button, the fourth inbox row, and the first attachment of a mail
// with one item (the read view's body box is then 150 high).
constexpr int kMailX = (800 - 370) / 2;
constexpr int kMailY = (600 - 400) / 2;
constexpr int kSendMailX = kMailX + 10 + 90;
constexpr int kSendMailY = kMailY + 366 + 13;
constexpr int kDropZoneX = kMailX + 209 + 40;
constexpr int kDropZoneY = kMailY + 36 + 160;
constexpr int kSendX = kMailX + 10 + 82;
constexpr int kSendY = kMailY + 364 + 13;
constexpr int kFourthRowX = kMailX + 100;
constexpr int kFourthRowY = kMailY + 48 + 22 * 3 + 10;
constexpr int kFirstAttachmentX = kMailX + 10 + 40;
constexpr int kFirstAttachmentY = kMailY + 92 + 150 + 6;
// The trade window, centred: the first own slot and the own Ready button;
// the exchange confirmation's Yes.
constexpr int kTradeX = 120;
constexpr int kTradeY = 100;
constexpr int kOwnSlotX = kTradeX + 218 + 28;
constexpr int kOwnSlotY = kTradeY + 74 + 28;
constexpr int kReadyX = kTradeX + 76 + 39;
constexpr int kReadyY = kTradeY + 340 + 10;
constexpr int kConfirmYesX = 285 + 30 + 37;
constexpr int kConfirmYesY = 200 + 55 + 10;

class ItemsRoadGl : public RoadFixture {
 protected:
  // Taps (px, py) until the record has `detail` under `stage`, at most
  // three times.
  bool tap_until(qm::test::XTestDriver& x, int px, int py, std::string_view stage, const std::string& detail) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!tap(x, px, py)) return false;
      if (qm::test::wait_until([&] { return record_has(stage, detail); }, 3s)) return true;
    }
    return false;
  }
};

TEST_F(ItemsRoadGl, TheShieldMailedToOneselfIsClaimedBackFromTheMail) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(tap_until(x, kEnvelopeX, kEnvelopeY, dw::stage::kMail, "list 3"))
      << "the envelope never opened the mailbox\n" << context();
  ASSERT_TRUE(open_bag(x)) << "no bag after F6\n" << context();
  ASSERT_TRUE(tap(x, kSendMailX, kSendMailY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(type_as_player(x, "Alba")) << context();
  ASSERT_TRUE(drag(x, kShieldX, kShieldY, kDropZoneX, kDropZoneY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  ASSERT_TRUE(tap_until(x, kSendX, kSendY, dw::stage::kMail, "send to self 1 items (slot 1 x1), 4 in the inbox"))
      << "the shield was never mailed\n" << context();

  // The mailbox asks for its list again; the new mail is the fourth row.
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kMail, "list 4"); }, 5s)) << context();
  ASSERT_TRUE(tap_until(x, kFourthRowX, kFourthRowY, dw::stage::kMail, "open 4"))
      << "the mail never opened\n" << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_TRUE(tap_until(x, kFirstAttachmentX, kFirstAttachmentY, dw::stage::kMail, "claim 4 item 0 to slot 1"))
      << "the shield never came back to the bag\n" << context();
}

TEST_F(ItemsRoadGl, TheShieldIsTradedForBramsCape) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  ASSERT_TRUE(send_chat_line(x, "/dev trade")) << context();
  ASSERT_TRUE(qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "open with Bram"); }, 5s))
      << "\"/dev trade\" never reached the server\n" << context();
  // The bag opens over the trade window, and the shield goes onto the
  // player's first slot.
  ASSERT_TRUE(open_bag(x)) << "no bag after F6\n" << context();
  bool offered = false;
  for (int attempt = 0; attempt < 3 && !offered; ++attempt) {
    ASSERT_TRUE(drag(x, kShieldX, kShieldY, kOwnSlotX, kOwnSlotY)) << context();
    offered = qm::test::wait_until([&] { return record_has(dw::stage::kTrade, "2591 slot 1 x1 placed"); }, 3s);
  }
  ASSERT_TRUE(offered) << "the shield was never offered\n" << context();

  // Both sides offer: Ready asks the exchange confirmation, whose Yes readies.
  ASSERT_TRUE(tap(x, kReadyX, kReadyY)) << context();
  ASSERT_TRUE(wait_for_frame(x)) << context();
  EXPECT_TRUE(tap_until(x, kConfirmYesX, kConfirmYesY, dw::stage::kTrade,
                        "2592 completed, slot 1 x1 to Bram, item 13 x1 from Bram into slot 1"))
      << "the trade never completed\n" << context();
}

TEST_F(ItemsRoadGl, AnAuctionPurchaseArrivesByMail) {
  qm::test::XTestDriver x;
  enter_world(x);
  if (HasFatalFailure()) return;
  close_class_offer(x);
  if (HasFatalFailure()) return;

  buy_second_auction_tile(x);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(record_has(dw::stage::kAuction, "from Tobin, mailed as 4")) << context();
  // The envelope counts the new mail; the mailbox lists it.
  EXPECT_TRUE(tap_until(x, kEnvelopeX, kEnvelopeY, dw::stage::kMail, "list 4"))
      << "the mailbox never listed the purchase\n" << context();
}

}  // namespace
