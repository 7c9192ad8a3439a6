// The auction house in the running game screen: the trade fixture's items,
// bag and recording renderer, the server's auction notices built by offset
// and fed through the game's own message handling, and the commands the
// window sends read back from the scripted server.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tests/client/windows/commerce/trade_window_fixture.h"

namespace qm::test {

class AuctionWindowFixture : public TradeWindowFixture {
 protected:
  static constexpr int kHouse = DialogBox_AuctionHouse::kId;
  static constexpr int kOfferWindow = DialogBox_AuctionHouse::kOfferWindowId;

  AuctionWindowFixture() { bag().x = 600; }
  ~AuctionWindowFixture() override { house().close_modal(); }

  DialogBox_AuctionHouse& house() {
    return *dynamic_cast<DialogBox_AuctionHouse*>(dialogs().get_dialog(kHouse));
  }
  auction::AuctionHouseModel& model() { return house().model; }
  void open_house() {
    dialogs().enable_dialog(kHouse, 0, 0, 0, nullptr);
    ASSERT_TRUE(window_open(kHouse));
  }

  struct Listing {
    std::uint32_t id = 1;
    std::int16_t item = kSword;
    std::int32_t price = 100;
    std::int8_t currency = 0;
    std::string seller = "Bruno";
    std::int32_t seconds = 3600;
  };
  static MessageBuilder page(const std::vector<Listing>& listings) {
    MessageBuilder m(kNotifyId, auction::kNotifyListingPage);
    m.i16(6, static_cast<std::int16_t>(listings.size())).i16(8, static_cast<std::int16_t>(listings.size()));
    m.i16(10, 0);
    for (std::size_t i = 0; i < listings.size(); ++i) {
      const std::size_t at = auction::kListingsFrom + i * auction::kListingRecordBytes;
      const Listing& l = listings[i];
      m.u32(at, l.id).i16(at + 4, l.item).i16(at + 48, 1).i32(at + 69, l.price);
      m.text(at + 77, l.seller, 11).i32(at + 99, l.seconds).u8(at + 104, static_cast<std::uint8_t>(l.currency));
      m.u8(at + 115, 0);
    }
    return m;
  }
  struct Offer {
    std::int32_t id = 7;
    std::int32_t listing = 1;
    std::uint8_t kind = 1;
    std::int32_t price = 80;
    std::int8_t currency = 0;
    std::string name = "Carla";
    std::string item = "Sword";
  };
  static MessageBuilder offer(const Offer& o) {
    MessageBuilder m(kNotifyId, auction::kNotifyOffer);
    m.i32(6, o.id).i32(10, o.listing).u8(14, o.kind).text(15, o.name, 11).text(26, o.item, 42);
    m.i32(68, o.price).u8(72, static_cast<std::uint8_t>(o.currency));
    return m;
  }
  static MessageBuilder market(std::int16_t fee, std::int16_t hours, std::int32_t minimum) {
    MessageBuilder m(kNotifyId, auction::kNotifyMarketInfo);
    m.i16(6, fee).i16(8, hours).i32(10, minimum).i16(14, 0);
    return m;
  }

  static auction::AuctionListing listing(std::uint32_t id, std::int32_t price, std::int32_t currency = 0,
                                         const std::string& seller = "Bruno") {
    auction::AuctionListing l;
    l.listing_id = id;
    l.item_id = kSword;
    l.price = price;
    l.currency = currency;
    l.seller = seller;
    return l;
  }

  // The auction commands among `sent`, with their three values.
  struct Command {
    std::uint16_t command;
    std::int32_t v11, v15, v19;
  };
  static std::vector<Command> auction_commands(const std::vector<Bytes>& sent) {
    std::vector<Command> out;
    for (const Bytes& m : sent) {
      if (m.size() < 27 || u32_at(m, 0) != 0x0FA314DC) continue;
      out.push_back({u16_at(m, 4), static_cast<std::int32_t>(u32_at(m, 11)),
                     static_cast<std::int32_t>(u32_at(m, 15)), static_cast<std::int32_t>(u32_at(m, 19))});
    }
    return out;
  }
  template <typename Act>
  std::vector<Command> commands_by(std::size_t expected, Act act) {
    return auction_commands(sent_by(expected, act));
  }

  // One frame of the windows with the mouse at a point of the house.
  void house_frame(int dx, int dy) { frame_at(house().x + dx, house().y + dy); }
  // A tap on the house after a frame drew it (hit areas come from the draw).
  void tap_house(int dx, int dy) {
    house_frame(dx, dy);
    tap(house().x + dx, house().y + dy);
  }
  // A right button press and release in one place.
  void right_tap(int mx, int my) { right_press_and_release(mx, my); }
  bool drawn_text(const std::string& text) {
    const auto& all = texts.texts();
    return std::any_of(all.begin(), all.end(), [&](const RecordedText& t) { return t.text == text; });
  }
  const auction::AuctionHitArea* area(std::uint8_t code, std::int32_t argument) {
    for (const auto& a : house().hit_areas) {
      if (a.code == code && a.argument == argument) return &a;
    }
    return nullptr;
  }
};

}  // namespace qm::test
