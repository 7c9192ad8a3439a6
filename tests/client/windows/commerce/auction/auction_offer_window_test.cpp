// The offer window in the running game: opened and fed by the server's offer
// notifications, answered through its click bands and its close button, and
// closed when the offer is settled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/media/audio_manager.h"
#include "client/ui/skin/window_skin.h"
#include "client/windows/commerce/auction/dialog_box_auction_offer.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

// Tests here follow one order: feed an offer notice, draw a frame, then tap or type, because the
// click points and the text field are tried on a drawn window. What the window answered is read
// back as decoded commands, where v11 is the offer id, v15 the answer and v19 the counter price.
class AuctionOfferWindow : public AuctionWindowFixture {
 protected:
  // Looked up anew on each call. The dialog object is there while the window is closed too, so
  // tests may clear or read its fields before opening and after closing.
  DialogBox_AuctionOffer& window() {
    return *dynamic_cast<DialogBox_AuctionOffer*>(dialogs().get_dialog(kOfferWindow));
  }
  // An offer on one of the player's listings (kind 1) or a seller's counter (2).
  void offered(std::uint8_t kind, std::int32_t price = 80) {
    notice(offer({.id = 7, .listing = 4, .kind = kind, .price = price}));
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_TRUE(window_open(kOfferWindow));
  }
  void window_frame() { frame_at(window().x, window().y); }
  // rx and ry count from the window's top left corner. The frame puts the mouse on the point
  // before the button goes down there.
  void tap_window(int rx, int ry) {
    frame_at(window().x + rx, window().y + ry);
    tap(window().x + rx, window().y + ry);
  }
};

TEST_F(AuctionOfferWindow, TheNotificationsKindChoosesTheMode) {
  struct Case {
    std::uint8_t kind;
    std::int32_t mode;
    const char* counter;
  };
  const Case cases[] = {{1, 1, "80"}, {2, 2, ""}};
  for (const Case& c : cases) {
    // Kind 2 leaves the counter text as it was, so the "80" from the first case would still stand
    // here in the second if it were not cleared.
    window().counter_text.clear();
    offered(c.kind);
    EXPECT_EQ(window().mode, c.mode) << int(c.kind);
    EXPECT_EQ(window().counter_text, c.counter) << int(c.kind);
    EXPECT_EQ(window().offer_id, 7);
    EXPECT_EQ(window().listing_id, 4);
    EXPECT_EQ(window().name, "Carla");
    EXPECT_EQ(window().item_name, "Sword");
  }
}

TEST_F(AuctionOfferWindow, ALaterNotificationReplacesTheOfferButOnlyKindOneTheCounterPrice) {
  offered(1, 80);
  // This arrives while the window is still open on offer 7. The 95 goes into price, while
  // counter_text keeps the 80 that the kind 1 notice put there.
  notice(offer({.id = 9, .listing = 5, .kind = 2, .price = 95, .currency = 3, .name = "Dario", .item = "Axe"}));
  EXPECT_EQ(window().mode, 2);
  EXPECT_EQ(window().offer_id, 9);
  EXPECT_EQ(window().price, 95);
  EXPECT_EQ(window().currency, 3);
  EXPECT_EQ(window().name, "Dario");
  EXPECT_EQ(window().item_name, "Axe");
  EXPECT_EQ(window().counter_text, "80");
  notice(offer({.id = 10, .kind = 1, .price = 70}));
  EXPECT_EQ(window().mode, 1);
  EXPECT_EQ(window().counter_text, "70");
}

TEST_F(AuctionOfferWindow, LongNamesAreCutAndUnknownCurrenciesReadAsGold) {
  MessageBuilder m = offer({.id = 7, .currency = 9});
  // Both texts are written longer than their fields, so neither field holds a terminating zero.
  // The name field is the 11 bytes from 15 to 25, which leaves A to K; the letters that run on
  // past it are overwritten by the item text from 26.
  m.text(15, "ABCDEFGHIJKLMNOP", 16);
  m.text(26, std::string(60, 'x'), 60);
  // The 60 letters from offset 26 reach past the item field, which ends at 67, and over the price
  // and currency, so those two are written again.
  m.i32(68, 80).u8(72, 9);
  notice(m);
  EXPECT_EQ(window().name, "ABCDEFGHIJK");
  EXPECT_EQ(window().item_name.size(), 42u);
  window_frame();
  // The gold icon stands between the amount and the word.
  const auto pieces = texts.pieces_of("ABCDEFGHIJK offers 80 Gold");
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].text, "Gold");
}

TEST_F(AuctionOfferWindow, EachBandSendsItsAnswerAndTheGapsDoNothing) {
  struct Case {
    std::uint8_t kind;
    int rx, ry;
    std::int32_t answer;  // 0: nothing sent
    bool closes;
  };
  // For kind 1 the points mark three bands over y 128 to 151: x 16 to 100, 117 to 201 and 218 to
  // 302. The misses lie one pixel outside, such as x 101 and 116 or y 127 and 152. Kind 2 has two
  // bands over y 112 to 135 and no counter band.
  const Case cases[] = {
      {1, 16, 128, 1, true},   {1, 100, 151, 1, true},  {1, 117, 140, 3, true},  {1, 201, 128, 3, true},
      {1, 218, 140, 2, true},  {1, 302, 151, 2, true},  {1, 101, 140, 0, false}, {1, 116, 140, 0, false},
      {1, 50, 127, 0, false},  {1, 50, 152, 0, false},  {2, 25, 112, 1, true},   {2, 144, 135, 1, true},
      {2, 175, 120, 2, true},  {2, 294, 135, 2, true},  {2, 160, 120, 0, false}, {2, 50, 140, 0, false},
  };
  for (const Case& c : cases) {
    offered(c.kind, 80);
    window_frame();
    const auto sent = commands_by(c.answer != 0 ? 1 : 0, [&] { tap_window(c.rx, c.ry); });
    if (c.answer == 0) {
      EXPECT_TRUE(sent.empty()) << int(c.kind) << " " << c.rx << "," << c.ry;
    } else {
      ASSERT_EQ(sent.size(), 1u) << int(c.kind) << " " << c.rx << "," << c.ry;
      EXPECT_EQ(sent[0].command, 2951);
      EXPECT_EQ(sent[0].v11, 7);
      EXPECT_EQ(sent[0].v15, c.answer);
      // Nothing was typed, so the 80 is the offered price the field was filled with. The other
      // answers carry 0 in this place.
      EXPECT_EQ(sent[0].v19, c.answer == 3 ? 80 : 0);
    }
    EXPECT_EQ(window_open(kOfferWindow), !c.closes) << int(c.kind) << " " << c.rx << "," << c.ry;
    EXPECT_EQ(window().typing, c.kind == 1 && !c.closes) << "only an offer types, until the window closes";
    // The gap cases leave the window open, so it is closed here to let the next case start from a
    // closed one.
    dialogs().disable_dialog(kOfferWindow);
  }
}

TEST_F(AuctionOfferWindow, TheTypedCounterPriceIsSentAndSaturatesAtTheCap) {
  struct Case {
    std::int32_t offered;
    const char* typed;
    std::int32_t sent;
  };
  // Typed digits are added behind the offered price: "80" and "5" give 805. "9999" and "999999"
  // give 9,999,999,999, which does not fit 32 bits and is held at 2,000,000,000.
  const Case cases[] = {{80, "5", 805}, {9999, "999999", 2'000'000'000}};
  for (const Case& c : cases) {
    offered(1, c.offered);
    window_frame();
    ASSERT_TRUE(window().typing);
    type(c.typed);
    EXPECT_EQ(window().read_typed_amount(), c.sent);
    // The point (150, 140) lies inside the counter band of a kind 1 offer.
    const auto sent = commands_by(1, [&] { tap_window(150, 140); });
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].v15, 3);
    EXPECT_EQ(sent[0].v19, c.sent);
  }
}

TEST_F(AuctionOfferWindow, ACounterWithoutAPriceSendsNothingAndStaysOpen) {
  // An offered price of 0 with nothing typed leaves no amount to counter with. The tap below hits
  // the same point that sends answer 3 in the test above.
  offered(1, 0);
  window_frame();
  const auto sent = commands_by(0, [&] { tap_window(150, 140); });
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(window_open(kOfferWindow));
}

TEST_F(AuctionOfferWindow, TheHeaderButtonDeclinesWithAClick) {
  // Taken from the skin's own function, so the tap follows the button if the window's size or
  // header changes.
  const auto close = window_close_button_rect(DialogBox_AuctionOffer::kWidth, DialogBox_AuctionOffer::kHeaderHeight);
  for (const std::uint8_t kind : {1, 2}) {
    offered(kind);
    window_frame();
    // Requests from opening and drawing are dropped, so the last one found below belongs to the
    // click.
    AudioManager::instance().clear_sound_requests();
    const auto sent = commands_by(1, [&] { tap_window(close.x + close.width / 2, close.y + close.height / 2); });
    ASSERT_EQ(sent.size(), 1u) << int(kind);
    EXPECT_EQ(sent[0].command, 2951);
    EXPECT_EQ(sent[0].v15, 2);
    EXPECT_FALSE(window_open(kOfferWindow));
    const auto& sounds = AudioManager::instance().sound_requests();
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.back().category, 2);
    EXPECT_EQ(sounds.back().sound_id, 14);
    EXPECT_EQ(sounds.back().distance, 5);
    EXPECT_EQ(sounds.back().pan, 0);
  }
}

TEST_F(AuctionOfferWindow, ARightClickLeavesItOpen) {
  offered(1);
  window_frame();
  // The point lies above the kind 1 bands, which begin at y 128, so no answer band is involved.
  right_tap(window().x + 160, window().y + 100);
  EXPECT_TRUE(window_open(kOfferWindow));
}

TEST_F(AuctionOfferWindow, ASettledOfferClosesItWithoutAnAnswer) {
  for (const std::uint8_t kind : {3, 4}) {
    offered(1);
    window_frame();
    // The one command expected is the house asking for its page, 2944. A 2951 here would mean the
    // window had answered an offer that is already settled.
    const auto sent = commands_by(1, [&] { notice(offer({.id = 7, .listing = 4, .kind = kind})); });
    EXPECT_FALSE(window_open(kOfferWindow)) << int(kind);
    ASSERT_EQ(sent.size(), 1u) << "only the page is asked for again";
    EXPECT_EQ(sent[0].command, 2944);
    EXPECT_FALSE(window().typing);
  }
}

TEST_F(AuctionOfferWindow, AnswersFromTheHouseCloseIt) {
  open_house();
  for (const bool accept : {true, false}) {
    offered(1);
    if (accept) {
      house().accept_offer(7);
    } else {
      // A counter from the house takes two steps: this opens the price modal for offer 7, and
      // submit_modal sends it. The offer window must close although none of its own controls was
      // used.
      house().counter_offer(7);
      house().modal.price_text = "90";
      house().submit_modal();
    }
    EXPECT_FALSE(window_open(kOfferWindow)) << accept;
    EXPECT_TRUE(model().offers.empty()) << accept;
  }
}

TEST_F(AuctionOfferWindow, TheHouseLetsGoOfItsPriceFieldWhileTheWindowIsOpen) {
  open_house();
  carry(0, kSword, 0, 0);
  house().tab = auction::kTabSell;
  house().chosen_slot = 0;
  house().price_text = "12";
  house_frame(0, 0);
  house_frame(0, 0);
  type("3");
  // Shows that the house's field had the keyboard. Without this, the unchanged "123" further down
  // would prove nothing.
  ASSERT_EQ(house().price_text, "123");
  offered(1, 80);
  window_frame();
  window_frame();
  // The digit must reach one field alone: the offer's text goes from "80" to "805" and the house's
  // price stays as it was.
  type("5");
  EXPECT_EQ(house().price_text, "123");
  EXPECT_EQ(window().read_typed_amount(), 805);
}

}  // namespace
}  // namespace qm::test
