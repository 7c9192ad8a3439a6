// The auction house's Browse tab in the running game screen: the auction
// window fixture with items of every category in the game's own item table,
// pages carrying enchantments and page numbers, and a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/windows/commerce/auction/auction_browse_view.h"
#include "client/windows/commerce/auction/auction_model.h"
#include "client/windows/commerce/auction/dialog_box_auction_house.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {

class AuctionBrowseFixture : public AuctionWindowFixture {
 protected:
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
    open_house();
    // The model lives as long as its game; a game made at a former game's
    // address finds that game's model, so start it clean.
    model().records.clear();
    model().ratings.clear();
    model().selected_id = 0;
    model().filter_dirty = true;
  }
  ~AuctionBrowseFixture() override { qm::shared::set_time_ms_source({}); }

  DialogBox_AuctionHouse& window() { return house(); }

  struct Listing {
    std::uint32_t id;
    int item_id = kAxe;
    std::int32_t price = 100;
    std::int8_t currency = auction::kGold;
    std::string seller = "bruno";
    std::int32_t seconds = 7200;
    std::int16_t first_kind = 0;
    std::int16_t second_kind = 0;
  };
  // A 3072 page fed as the server's notification; a total below 0 is the
  // page's own count.
  void page(const std::vector<Listing>& listings, std::int16_t total = -1, std::int16_t number = 0) {
    std::vector<AuctionWindowFixture::Listing> plain;
    for (const Listing& l : listings) {
      plain.push_back({l.id, static_cast<std::int16_t>(l.item_id), l.price, l.currency, l.seller, l.seconds});
    }
    MessageBuilder m = AuctionWindowFixture::page(plain);
    if (total >= 0) m.i16(8, total);
    m.i16(10, number);
    for (std::size_t i = 0; i < listings.size(); ++i) {
      const std::size_t at = auction::kListingsFrom + i * auction::kListingRecordBytes;
      m.i16(at + 50, listings[i].first_kind).i16(at + 54, listings[i].second_kind);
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
  std::int64_t clock_ms = 50'000;
};

}  // namespace qm::test
