// The auction house's Browse tab in the running game screen: the trade
// fixture's game, bag and recording renderer, a few items in the game's own
// item table, listing pages fed through the game's message handling and a
// clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_model.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tests/client/windows/commerce/trade_window_fixture.h"

namespace qm::test {

class AuctionBrowseFixture : public TradeWindowFixture {
 protected:
  static constexpr int kAuction = DialogBox_AuctionHouse::kId;
  static constexpr int kAxe = 30;
  static constexpr int kPickaxe = 31;
  static constexpr int kLongSword = 32;
  static constexpr int kPlate = 33;
  static constexpr int kRing = 34;
  static constexpr int kPotion = 35;
  static constexpr int kOre = 36;
  static constexpr int kMap = 37;
  static constexpr int kUndefined = 4000;

  AuctionBrowseFixture() {
    define(kAxe, "Battle Axe", 6, 8);
    define(kPickaxe, "Miner Pickaxe", 7, 9);
    define(kLongSword, "Long Sword", 8, 8);
    define(kPlate, "Plate Mail", 9, 3).max_durability = 400;
    define(kRing, "Gold Ring", 10, 10);
    define(kPotion, "Red Potion", 11).effect_type = 4;
    define(kOre, "Iron Ore", 12).effect_type = 21;
    define(kMap, "Old Map", 13);
    qm::shared::set_time_ms_source([this] { return clock_ms; });
    bag().x = 700;
    bag().y = 500;
    dialogs().enable_dialog(kAuction, 0, 0, 0, nullptr);
    // The model lives as long as its game; a game made at a former game's
    // address finds that game's model, so start it clean.
    model().records.clear();
    model().ratings.clear();
    model().selected_id = 0;
    model().filter_dirty = true;
  }
  ~AuctionBrowseFixture() override { qm::shared::set_time_ms_source({}); }

  DialogBox_AuctionHouse& window() {
    return *dynamic_cast<DialogBox_AuctionHouse*>(dialogs().get_dialog(kAuction));
  }
  auction::AuctionHouseModel& model() { return window().model; }

  struct Listing {
    std::uint32_t id;
    int item_id = kAxe;
    std::int32_t price = 100;
    std::uint8_t currency = auction::kGold;
    std::string seller = "bruno";
    std::int32_t seconds = 7200;
    std::int16_t first_kind = 0;
    std::int16_t second_kind = 0;
  };
  // A 3072 page by offset, fed as the server's notification.
  void page(const std::vector<Listing>& listings, std::int16_t total = -1, std::int16_t number = 0) {
    MessageBuilder m(kNotifyId, auction::kNotifyListingPage);
    m.i16(6, static_cast<std::int16_t>(listings.size()))
        .i16(8, total < 0 ? static_cast<std::int16_t>(listings.size()) : total)
        .i16(10, number);
    for (std::size_t i = 0; i < listings.size(); ++i) {
      const Listing& l = listings[i];
      const std::size_t at = auction::kListingsFrom + i * auction::kListingRecordBytes;
      m.u32(at, l.id).i16(at + 4, static_cast<std::int16_t>(l.item_id)).i16(at + 48, 1);
      m.i16(at + 50, l.first_kind).i16(at + 54, l.second_kind).i32(at + 69, l.price);
      m.text(at + 77, l.seller, 11).i32(at + 99, l.seconds).u8(at + 104, l.currency);
      m.u8(at + 115, 0);
    }
    m.length(auction::kListingsFrom + listings.size() * auction::kListingRecordBytes);
    game.on_game_message(m.size(), m.data());
  }

  // The listing ids of the filtered list, in order.
  std::vector<std::uint32_t> shown() {
    std::vector<std::uint32_t> out;
    for (const std::int32_t i : window().filtered) {
      out.push_back(auction::auction_listing_from_record(model().records[static_cast<std::size_t>(i)]).listing_id);
    }
    return out;
  }
  // The filter and sort as they stand, rebuilt now.
  std::vector<std::uint32_t> rebuilt() {
    window().filtered = window().rebuild_filtered();
    return shown();
  }

  auction::BrowseLayout layout() {
    return auction::browse_layout(window().x + DialogBox_AuctionHouse::kViewX,
                                  window().y + DialogBox_AuctionHouse::kViewY,
                                  DialogBox_AuctionHouse::kViewW, DialogBox_AuctionHouse::kViewH);
  }
  // One drawing of the Browse tab alone, with its hit areas fresh.
  void draw_tab() {
    texts.clear();
    recorded().shapes.clear();
    window().hit_areas.clear();
    const auction::BrowseLayout l = layout();
    window().draw_browse_tab(l.categories.x, l.categories.y, DialogBox_AuctionHouse::kViewW,
                             DialogBox_AuctionHouse::kViewH);
  }
  std::vector<const auction::AuctionHitArea*> areas(std::uint8_t code) {
    std::vector<const auction::AuctionHitArea*> out;
    for (const auto& a : window().hit_areas) {
      if (a.code == code) out.push_back(&a);
    }
    return out;
  }
  // The count texts of the category rows, top to bottom.
  std::vector<std::string> drawn_counts() {
    const auction::BrowseLayout l = layout();
    std::vector<RecordedText> found;
    for (const RecordedText& t : texts.texts()) {
      if (t.x == l.categories.x + auction::kCategoryRowWidth - 22 && t.w == 22) found.push_back(t);
    }
    std::sort(found.begin(), found.end(), [](const RecordedText& a, const RecordedText& b) { return a.y < b.y; });
    std::vector<std::string> out;
    for (const RecordedText& t : found) out.push_back(t.text);
    return out;
  }
  bool drawn_text(const std::string& text) {
    const auto all = texts.texts();
    return std::any_of(all.begin(), all.end(), [&](const RecordedText& t) { return t.text == text; });
  }

  std::int64_t clock_ms = 50'000;
};

}  // namespace qm::test
