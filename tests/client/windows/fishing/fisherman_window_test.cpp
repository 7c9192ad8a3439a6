// The Fisherman's window in the running game screen: the notices it reads,
// the requests its pages send and what they show, through the window the
// game builds and clicks as the hand makes them.
#include "client/windows/fishing/fisherman_window.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/render/screen_layout.h"
#include "client/windows/fishing/fisherman_look.h"
#include "client/windows/fishing/fisherman_texts.h"
#include "client/world/commands/mouse_cursor.h"
#include "common/message_reader.h"
#include "tests/client/windows/npc/npc_window_fixture.h"
#include "tests/support/net_static_data.h"

namespace {

using qm::test::Bytes;
using qm::test::u16_at;
using qm::test::u32_at;
namespace t = fisherman_text;
namespace look = fisherman_look;

constexpr int kFish = 6530;
constexpr int kOtherFish = 6533;
// Not priced as a fish in any message here, so it can stand for ordinary goods, for a bag item he
// refuses and for a second recipe material.
constexpr int kBait = 6600;
constexpr int kRing = 6601;
constexpr int kMaterial = 6602;

// Low byte first, like the two writers below. None of them checks bounds, so the buffer must
// already have its full size.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put64(Bytes& b, std::size_t at, std::uint64_t v) {
  for (std::size_t i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Sixteen bytes on the wire. The id names the offer and is what a purchase sends back; item is the
// thing sold. Currency picks the tab: 0 for gold, 1 for coins.
struct Entry {
  std::int32_t id, item, price, currency;
};
struct Price {
  std::int32_t item, price;
};
// Takes 36 bytes on the wire, of which the fields fill the first 34. A material of 0 means none,
// so the defaults describe a free recipe of two fish with a 50 percent chance.
struct RecipeBytes {
  std::int32_t id, result, fish1, fish2, material1 = 0, material2 = 0;
  std::int16_t count1 = 0, count2 = 0;
  std::int32_t fee = 0;
  std::int16_t chance = 50;
};

// The blocks follow one another without gaps: 24 goods from 26 to 410, 32 prices to 666, 16
// recipes to 1242, then 8 more goods to 1370. The second goods block sits at the end, apart from
// the first, so its offsets cannot be derived by continuing the first.
Bytes data_message(std::int64_t gold, const std::vector<Entry>& first, const std::vector<Price>& prices,
                   const std::vector<RecipeBytes>& recipes, const std::vector<Entry>& second = {},
                   std::int32_t coins = 0, std::int32_t contribution = 0) {
  Bytes b(fisherman::kDataSize, 0);
  put32(b, 0, qm::test::kNotifyId);
  put16(b, 4, fisherman::kNotifyData);
  put64(b, 6, static_cast<std::uint64_t>(gold));
  put32(b, 14, static_cast<std::uint32_t>(coins));
  put32(b, 18, static_cast<std::uint32_t>(contribution));
  // The count bytes take the vector sizes, while the loops below stop at each block's capacity.
  // Too long a vector thus announces more than is written but never spills into the next block.
  b[22] = static_cast<std::uint8_t>(first.size());
  b[23] = static_cast<std::uint8_t>(prices.size());
  b[24] = static_cast<std::uint8_t>(recipes.size());
  b[25] = static_cast<std::uint8_t>(second.size());
  const auto entry = [&](std::size_t at, const Entry& e) {
    put32(b, at, e.id);
    put32(b, at + 4, e.item);
    put32(b, at + 8, e.price);
    put32(b, at + 12, e.currency);
  };
  for (std::size_t i = 0; i < first.size() && i < 24; ++i) entry(26 + 16 * i, first[i]);
  for (std::size_t i = 0; i < second.size() && i < 8; ++i) entry(1242 + 16 * i, second[i]);
  for (std::size_t i = 0; i < prices.size() && i < 32; ++i) {
    put32(b, 410 + 8 * i, prices[i].item);
    put32(b, 414 + 8 * i, prices[i].price);
  }
  for (std::size_t i = 0; i < recipes.size() && i < 16; ++i) {
    const std::size_t at = 666 + 36 * i;
    const RecipeBytes& r = recipes[i];
    put32(b, at, r.id);
    put32(b, at + 4, r.result);
    put32(b, at + 8, r.fish1);
    put32(b, at + 12, r.fish2);
    put32(b, at + 16, r.material1);
    put32(b, at + 20, r.material2);
    put16(b, at + 24, static_cast<std::uint16_t>(r.count1));
    put16(b, at + 26, static_cast<std::uint16_t>(r.count2));
    put32(b, at + 28, r.fee);
    put16(b, at + 32, static_cast<std::uint16_t>(r.chance));
  }
  return b;
}

// Kind 2 answers a sale and kind 3 a combination; with another kind the window takes only the
// balances. The item matters to the combination's text and the quantity to the sale's.
Bytes result_message(std::uint8_t kind, bool success, std::uint16_t quantity, std::int32_t item, std::int64_t gold) {
  Bytes b(fisherman::kResultSize, 0);
  put32(b, 0, qm::test::kNotifyId);
  put16(b, 4, fisherman::kNotifyResult);
  b[6] = kind;
  b[7] = success ? 1 : 0;
  put16(b, 8, quantity);
  put32(b, 10, item);
  put64(b, 14, static_cast<std::uint64_t>(gold));
  return b;
}

TEST(FishermanMessages, ShortDataIsZeroFilledAndCountsAreClamped) {
  Bytes full = data_message(1234567, {{5, kBait, 10, 0}}, {{kFish, 40}}, {{9, kRing, kFish, kFish}});
  // Counts far above what the blocks can hold must be cut to their capacity, or the reader would
  // take prices for goods and run past the end of the message. The entries never filled in still
  // count, as zeros.
  full[22] = 255;
  full[23] = 255;
  full[24] = 255;
  full[25] = 255;
  const fisherman::Data d = fisherman::read_data(qm::common::MessageReader(full.data(), full.size()));
  EXPECT_EQ(d.gold, 1234567);
  EXPECT_EQ(d.shop.size(), 32u) << "24 of the first block and 8 of the second";
  EXPECT_EQ(d.fish_prices.size(), 32u);
  EXPECT_EQ(d.recipes.size(), 16u);
  EXPECT_EQ(d.shop[0].item_id, kBait);
  EXPECT_EQ(d.recipes[0].fish2, kFish);

  struct Case {
    const char* what;
    std::size_t length;
    std::int32_t first_item;  // of the first shop entry
    std::int32_t fish;        // of the first fish price
  };
  // 30 bytes keep the first entry's id (26 to 29) but not its item, which starts at 30. 410 bytes
  // end exactly where the prices begin, so the goods are whole and the price reads zero.
  for (const Case c : {Case{"whole", 1370, kBait, kFish}, Case{"cut in the first entry", 30, 0, 0},
                       Case{"cut before the prices", 410, kBait, 0}, Case{"the counts only", 26, 0, 0}}) {
    SCOPED_TRACE(c.what);
    Bytes cut = data_message(7, {{5, kBait, 10, 0}}, {{kFish, 40}}, {});
    cut.resize(c.length);
    const fisherman::Data s = fisherman::read_data(qm::common::MessageReader(cut.data(), cut.size()));
    // The count bytes at 22 and 23 survive every cut here, so one entry is still announced and
    // kept even when its fields are gone.
    ASSERT_EQ(s.shop.size(), 1u);
    ASSERT_EQ(s.fish_prices.size(), 1u);
    EXPECT_EQ(s.shop[0].item_id, c.first_item);
    EXPECT_EQ(s.fish_prices[0].item_id, c.fish);
  }
  const Bytes nothing;
  // With no bytes at all the counts themselves read as zero. The data pointer of an empty vector
  // may be null, so the reader must not touch it at length 0.
  EXPECT_TRUE(fisherman::read_data(qm::common::MessageReader(nothing.data(), 0)).shop.empty());
}

TEST(FishermanLook, ChanceColourSteps) {
  struct Case {
    int chance;
    look::RgbaColor colour;
  };
  // Each step is tested on both sides: green from 60, gold from 40 to 59, red below 40.
  for (const Case c : {Case{100, look::kGreen}, Case{60, look::kGreen}, Case{59, look::kGoldAmount},
                       Case{40, look::kGoldAmount}, Case{39, look::kRed}, Case{0, look::kRed}}) {
    const look::RgbaColor got = look::chance_colour(c.chance);
    EXPECT_EQ(got.r, c.colour.r) << c.chance;
    EXPECT_EQ(got.g, c.colour.g) << c.chance;
    EXPECT_EQ(got.b, c.colour.b) << c.chance;
  }
}

// Drives the window as a player would, with clicks at window coordinates and notices through the
// dispatcher, and then looks at its state, the texts drawn and the messages sent.
class Fisherman : public qm::test::NpcWindowFixture {
 protected:
  Fisherman() {
    // Effect type 55 is what lets this item pass as a fish before any price list has come. The
    // other fish lacks it and is recognised by its price alone.
    define_item(kFish, "Silver Trout", 0).effect_type = 55;
    game.item_table[kFish]->stackable = 1;
    define_item(kOtherFish, "Red Carp");
    define_item(kBait, "Worm Bait");
    define_item(kRing, "Lucky Ring");
    define_item(kMaterial, "Pearl");
  }
  DialogBox_Fisherman& fisherman() { return window<DialogBox_Fisherman>(DialogBox_Fisherman::kId); }
  // Goes through the game's dispatcher, so the tests also cover the routing of both sub codes,
  // whether or not the window is open.
  bool deliver(const Bytes& m) { return game.notify_dispatch(qm::test::kNotifyId, m.data(), m.size()); }
  // Opens from the NPC click's path and draws once, so the menu is placed.
  std::vector<Bytes> open() {
    auto sent = sent_by(1, [&] { dialogs().enable_dialog(DialogBox_Fisherman::kId, 0, 12800, 0, nullptr); });
    // Options can be clicked only after a draw has filled menu_layout. This frame runs after the
    // opening's messages were collected, so it adds nothing to the returned list.
    frame(0, 0, false, false);
    return sent;
  }
  // Options are 0 buy, 1 sell, 2 upgrade and 3 cancel. A test that comes back to the menu must
  // draw a frame before calling this again. A failed ASSERT here leaves only this helper, not the
  // test that called it.
  void choose(int option) {
    ASSERT_GT(fisherman().menu_layout.options.size(), static_cast<std::size_t>(option));
    const qm::shared::render::IntRect r = fisherman().menu_layout.options[static_cast<std::size_t>(option)];
    tap_on(r.x + r.width / 2, r.y + r.height / 2);
  }
  // A tap at a point relative to the window.
  void tap_at(int dx, int dy) { tap_on(fisherman().x + dx, fisherman().y + dy); }
  // expected is the number of messages to wait for; 0 is passed where the click must send nothing.
  std::vector<Bytes> sent_by_tap(int dx, int dy, std::size_t expected) {
    return sent_by(expected, [&] { tap_at(dx, dy); });
  }
  // Clears the recorded texts and draws once, so the answer is about the present state only. Calls
  // to texts.last or texts.all right after it look at that same frame, which is why many tests
  // call drawn first.
  bool drawn(const std::string& text) {
    texts.clear();
    frame(0, 0, false, false);
    return texts.last(text) != nullptr;
  }
  // A mark of 1 makes the stack one the Fisherman sold himself, which he will not take back.
  void carry(int slot, int id, std::uint64_t count = 1, std::uint16_t mark = 0) {
    give_item(slot, id, count).fisherman_mark = mark;
  }
};

TEST_F(Fisherman, OpeningAsksForHisDataAndWaitsForIt) {
  const auto asked = commands(open(), DialogBox_Fisherman::kCmdRequest);
  ASSERT_EQ(asked.size(), 1u);
  // In each request read here, the first value is at byte 11 and the second at 15.
  EXPECT_EQ(asked[0].size(), 27u);
  EXPECT_EQ(u32_at(asked[0], 11), 0u);
  EXPECT_EQ(fisherman().page, FishermanPage::menu);
  // The click reaches the option but has no effect: without his data there would be nothing to
  // show, so the menu stays open.
  choose(0);
  EXPECT_EQ(fisherman().page, FishermanPage::menu) << "no page before his data";
  EXPECT_TRUE(window_open(DialogBox_Fisherman::kId));

  EXPECT_TRUE(deliver(data_message(500, {{5, kBait, 10, 0}}, {{kFish, 40}}, {})));
  choose(0);
  EXPECT_EQ(fisherman().page, FishermanPage::buy);
  EXPECT_EQ(fisherman().w, 320);
  EXPECT_EQ(fisherman().h, 340);
  // The bottom buttons sit 28 pixels above the window's lower edge, so this is y 312 plus 9 to
  // land inside the button.
  tap_at(12 + 35, 340 - 28 + 9);
  EXPECT_EQ(fisherman().page, FishermanPage::menu) << "Back";
  // The page changed with the click, but the menu's rows are laid out only by drawing, so choose
  // needs this frame.
  frame(0, 0, false, false);
  choose(3);
  EXPECT_FALSE(window_open(DialogBox_Fisherman::kId)) << "Cancel";
}

// The window object exists and takes notices even when it isn't shown, so the balances are current
// when it opens.
TEST_F(Fisherman, DataReachesTheWindowWhileClosed) {
  EXPECT_TRUE(deliver(data_message(77, {{5, kBait, 10, 1}}, {}, {})));
  EXPECT_FALSE(window_open(DialogBox_Fisherman::kId));
  EXPECT_EQ(fisherman().gold, 77);
  ASSERT_EQ(fisherman().shop_entries.size(), 1u);
  // A failed result of kind 0 still carries the new gold, and 77 must become 99.
  EXPECT_TRUE(deliver(result_message(0, false, 0, 0, 99)));
  EXPECT_EQ(fisherman().gold, 99) << "other kinds only update the balances";
}

TEST_F(Fisherman, ShopTabsQuantityAndFunds) {
  open();
  // The Pearl comes in the second goods block with currency 1. It has to appear under Coins
  // because of its currency, whichever block carried it.
  deliver(data_message(25, {{5, kBait, 10, 0}, {6, kRing, 3, 0}}, {}, {}, {{7, kMaterial, 1, 1}}));
  choose(0);
  EXPECT_TRUE(drawn("Worm Bait"));
  EXPECT_NE(texts.last("Lucky Ring"), nullptr);

  // Contribution has no goods today; Coins still lists its one.
  tap_at(12 + 99 * 2 + 40, 48);
  // Tabs start at x 12 and are 99 apart, so two steps reach the third one; the extra 40 lands
  // inside it.
  EXPECT_EQ(fisherman().shop_tab, fisherman::kContribution);
  EXPECT_TRUE(drawn(t::kNothingForSale));
  EXPECT_EQ(sent_by_tap(238 + 35, 312 + 9, 0).size(), 0u) << "no Buy on an empty tab";
  tap_at(12 + 99 + 40, 48);
  EXPECT_TRUE(drawn("Pearl"));
  EXPECT_EQ(texts.last(t::kNothingForSale), nullptr);

  tap_at(12 + 40, 48);
  // Two bait cost 20 of 25 gold; three cost 30.
  tap_at(112 + 10, 290 + 9);
  EXPECT_EQ(fisherman().quantity, 2);
  auto bought = commands(sent_by_tap(238 + 35, 312 + 9, 1), DialogBox_Fisherman::kCmdBuy);
  ASSERT_EQ(bought.size(), 1u);
  // The purchase names the offer's id, 5, and not the item id 6600. The quantity follows as the
  // second value.
  EXPECT_EQ(u32_at(bought[0], 11), 5u);
  EXPECT_EQ(u32_at(bought[0], 15), 2u);
  tap_at(112 + 10, 290 + 9);
  EXPECT_EQ(fisherman().quantity, 3);
  // The quantity may rise above what the gold covers, 3 * 10 against 25. The funds are checked
  // when Buy is clicked, and no request leaves the client.
  EXPECT_TRUE(commands(sent_by_tap(238 + 35, 312 + 9, 0), DialogBox_Fisherman::kCmdBuy).empty())
      << "Buy without the funds sends nothing";

  // Thirty clicks from 3 would reach 33, so the counter has to stop at its maximum. The same
  // number of clicks down then has to stop at 1, never at 0.
  for (int i = 0; i < 30; ++i) tap_at(112 + 10, 290 + 9);
  EXPECT_EQ(fisherman().quantity, DialogBox_Fisherman::kMaxQuantity);
  for (int i = 0; i < 30; ++i) tap_at(66 + 10, 290 + 9);
  EXPECT_EQ(fisherman().quantity, 1);
  // The second row, 20 pixels below the first. One ring costs 3 of 25 gold, so Buy goes through
  // again and must now name offer 6.
  tap_at(12 + 100, 64 + 20 + 9);
  EXPECT_EQ(fisherman().shop_selection, 1);
  const auto ring = commands(sent_by_tap(238 + 35, 312 + 9, 1), DialogBox_Fisherman::kCmdBuy);
  ASSERT_EQ(ring.size(), 1u);
  EXPECT_EQ(u32_at(ring[0], 11), 6u);
}

TEST_F(Fisherman, SellPageRowsAndRequests) {
  carry(0, kFish, 3);
  // Priced by the notice below like the trout but marked as his, so it is listed and greyed
  // instead of left out. The bait has no price and is no fish.
  carry(1, kOtherFish, 1, 1);
  carry(2, kBait);
  open();
  deliver(data_message(0, {}, {{kFish, 40}, {kOtherFish, 90}}, {}));
  choose(1);
  EXPECT_EQ(fisherman().page, FishermanPage::sell);
  EXPECT_TRUE(drawn("x3"));
  const auto* carp = texts.last("Red Carp");
  ASSERT_NE(carp, nullptr);
  EXPECT_EQ(carp->colour.r, look::kGrey.r) << "bought here, greyed";
  EXPECT_NE(texts.last(t::kBoughtHere), nullptr);
  EXPECT_NE(texts.last(t::kPickFish), nullptr);

  tap_at(100, 64 + 20 + 9);
  // The pick stays at 0, its value for nothing chosen, so the sell buttons can't act on a fish he
  // would refuse.
  EXPECT_EQ(fisherman().selected_fish, 0) << "a bought-here row takes no click";
  tap_at(100, 64 + 9);
  EXPECT_EQ(fisherman().selected_fish, kFish);
  struct Case {
    int dx, dy;
    std::uint32_t value1, value2;
  };
  // The first two buttons send the chosen fish with 0 or 1 as the second value; the third sends no
  // fish and 2, for everything. It has to come last, because it clears the pick the other two
  // depend on.
  for (const Case c : {Case{172 + 30, 256 + 9, kFish, 0}, Case{244 + 30, 256 + 9, kFish, 1},
                       Case{198 + 50, 282 + 9, 0, 2}}) {
    const auto sold = commands(sent_by_tap(c.dx, c.dy, 1), DialogBox_Fisherman::kCmdSell);
    ASSERT_EQ(sold.size(), 1u) << c.value2;
    EXPECT_EQ(u32_at(sold[0], 11), c.value1);
    EXPECT_EQ(u32_at(sold[0], 15), c.value2);
  }
  EXPECT_EQ(fisherman().selected_fish, 0) << "selling every fish clears the pick";

  EXPECT_TRUE(deliver(result_message(2, true, 3, 0, 120)));
  // The number comes from the result's quantity, not from what the bag holds.
  EXPECT_EQ(fisherman().status_text, "You sold 3 fish.");
  EXPECT_EQ(fisherman().gold, 120);
}

// Covers both ways to drop an item on him, on the figure in the world and on the open window.
// Slots 4 to 6 hold a fish, something else and a fish he sold; slot 7 stays empty.
TEST_F(Fisherman, DroppedItemsAreOfferedOrRefused) {
  carry(4, kFish, 2);
  carry(5, kBait);
  carry(6, kOtherFish, 1, 1);
  // Dropped on the Fisherman in the world: the window opens on the sale page
  // and, before his prices arrive, the buff kind counts as a fish.
  const auto sent = sent_by(2, [&] { dialogs().enable_dialog(DialogBox_Fisherman::kId, 1, 4, 0, nullptr); });
  ASSERT_EQ(commands(sent, DialogBox_Fisherman::kCmdRequest).size(), 1u);
  const auto offered = commands(sent, DialogBox_Fisherman::kCmdSell);
  ASSERT_EQ(offered.size(), 1u);
  // An offer by dropping names the bag slot, not the item id, and has 3 as its second value. The
  // row buttons send the item id with 0 or 1.
  EXPECT_EQ(u32_at(offered[0], 11), 4u);
  EXPECT_EQ(u32_at(offered[0], 15), 3u);
  EXPECT_EQ(fisherman().page, FishermanPage::sell);

  // From now on the price list decides what is a fish, so the bait, which is not on it, is
  // refused.
  deliver(data_message(0, {}, {{kFish, 40}, {kOtherFish, 90}}, {}));
  mouse_cursor::select(2, 5, 0, 0);
  // The drop is handled, hence true, although it is refused and nothing is sent.
  EXPECT_TRUE(commands(sent_by(0, [&] { EXPECT_TRUE(fisherman().on_item_drop()); }), DialogBox_Fisherman::kCmdSell)
                  .empty());
  EXPECT_EQ(fisherman().status_text, t::kOnlyFish);
  EXPECT_TRUE(posted(t::kOnlyFishEvent));

  mouse_cursor::select(2, 6, 0, 0);
  EXPECT_TRUE(fisherman().on_item_drop());
  EXPECT_EQ(fisherman().status_text, t::kNoBuyBack);
  mouse_cursor::select(2, 7, 0, 0);
  // With no item there is nothing to offer or refuse, so the drop counts as not handled and the
  // last status text stays for the timing check below.
  EXPECT_FALSE(fisherman().on_item_drop()) << "an empty slot";

  // The status line is gone 2200 ms after it was set (each frame is 16 ms on).
  now += 2200 - 16;
  EXPECT_TRUE(drawn(t::kNoBuyBack));
  // Moves the clock back by 15 because the frame adds 16. This lands at 2201 ms, the first moment
  // the text is gone.
  now += 1 - 16;
  frame(0, 0, false, false);
  EXPECT_TRUE(fisherman().status_text.empty());
  mouse_cursor::clear_selection();
}

// What he sold comes marked in its item record, the word after the count,
// however the server hands it over: the item list, a pickup, or one item
// per slot.
TEST_F(Fisherman, WhatTheServerMarksAsHisIsNotBoughtBack) {
  const auto item_notice = [](std::uint16_t sub_code, std::uint16_t mark) {
    qm::test::MessageBuilder m(qm::test::kNotifyId, sub_code);
    // The count takes eight bytes from 49, so the mark follows at 57. The item id is at 89.
    m.u64(49, 2).u16(57, mark).i16(89, kFish).length(111);
    return m.bytes();
  };
  const auto item_list = [](std::uint16_t mark) {
    qm::test::InventoryRecord fish;
    fish.slot = 3;
    fish.id = kFish;
    fish.count = 2;
    fish.fisherman_mark = mark;
    return qm::test::item_list_message({fish}, {});
  };
  struct Case {
    const char* how;
    Bytes message;
    std::uint16_t mark;
  };
  // Each route runs with and without the mark, so a route that ignored the word or always set it
  // would fail one of its two cases.
  const Case cases[] = {
      {"item list", item_list(1), 1},       {"item list", item_list(0), 0},
      {"pickup", item_notice(2817, 1), 1},  {"pickup", item_notice(2817, 0), 0},
      {"one per slot", item_notice(3064, 1), 1}, {"one per slot", item_notice(3064, 0), 0},
  };
  open();
  deliver(data_message(0, {}, {{kFish, 40}}, {}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " mark " + std::to_string(c.mark));
    // Empties the bag first, so whatever is found below came from this case's message.
    for (auto& item : player().inventory) item.reset();
    game.on_game_message(c.message.size(), c.message.data());
    int slot = -1;
    // Only the item list names slot 3 here, so the test searches for where the fish landed instead
    // of assuming a slot.
    for (int i = 0; i < 50 && slot < 0; ++i) {
      if (player().inventory[static_cast<std::size_t>(i)] != nullptr) slot = i;
    }
    ASSERT_GE(slot, 0) << "no fish arrived";
    EXPECT_EQ(player().inventory[static_cast<std::size_t>(slot)]->fisherman_mark, c.mark);

    // A refusal from the case before would otherwise still stand and spoil the check that an
    // unmarked fish is not refused.
    fisherman().status_text.clear();
    mouse_cursor::select(2, slot, 0, 0);
    // A marked fish must send nothing and an unmarked one exactly one offer. Either way the drop
    // counts as handled.
    const auto offered = commands(sent_by(c.mark == 1 ? 0 : 1, [&] { EXPECT_TRUE(fisherman().on_item_drop()); }),
                                  DialogBox_Fisherman::kCmdSell);
    if (c.mark == 1) {
      EXPECT_TRUE(offered.empty());
      EXPECT_EQ(fisherman().status_text, t::kNoBuyBack);
      EXPECT_TRUE(drawn(t::kBoughtHere));
    } else {
      ASSERT_EQ(offered.size(), 1u);
      EXPECT_EQ(u32_at(offered[0], 11), static_cast<std::uint32_t>(slot));
      EXPECT_NE(fisherman().status_text, t::kNoBuyBack);
      EXPECT_FALSE(drawn(t::kBoughtHere));
    }
  }
  mouse_cursor::clear_selection();
}

TEST_F(Fisherman, UpgradeShowsTenRecipesAndCombinesOnlyWhenShownReady) {
  carry(0, kFish, 2);
  carry(1, kMaterial, 1);
  std::vector<RecipeBytes> recipes;
  // Twelve recipes, two more than the page lists. Each takes two trout and a fee of 10, which the
  // bag's two trout and the 50 gold cover, so only recipe 4, altered below, is not ready.
  for (int i = 0; i < 12; ++i) recipes.push_back(RecipeBytes{100 + i, kRing, kFish, kFish, 0, 0, 0, 0, 10, 60});
  recipes[1].chance = 59;
  recipes[2].chance = 40;
  recipes[3].chance = 39;
  recipes[4].material1 = kMaterial;
  recipes[4].count1 = 5;  // more pearls than the bag holds
  open();
  deliver(data_message(50, {}, {}, recipes));
  choose(2);
  EXPECT_EQ(fisherman().page, FishermanPage::upgrade);
  EXPECT_EQ(fisherman().w, 560);
  EXPECT_TRUE(drawn("COMBINE")) << "button labels are shown upper-cased";
  // Every recipe yields the same ring, so counting its name counts the rows: ten, plus one in the
  // result box.
  EXPECT_EQ(texts.all("Lucky Ring").size(), 11u) << "ten rows and the result box";

  struct Case {
    int row;
    const char* chance;
    look::RgbaColor colour;
  };
  for (const Case c : {Case{0, "60%", look::kGreen}, Case{1, "59%", look::kGoldAmount},
                       Case{2, "40%", look::kGoldAmount}, Case{3, "39%", look::kRed}}) {
    // Recipe rows are 40 pixels high from y 42, and 19 more is about the middle.
    tap_at(100, 42 + 40 * c.row + 19);
    ASSERT_EQ(fisherman().recipe_selection, c.row);
    ASSERT_TRUE(drawn(c.chance));
    EXPECT_EQ(texts.last(c.chance)->colour.g, c.colour.g) << c.chance;
  }
  tap_at(100, 42 + 40 * 10 + 19);
  // The click falls where an eleventh row would be, and the selection stays on the row chosen last
  // in the loop.
  EXPECT_EQ(fisherman().recipe_selection, 3) << "the eleventh recipe is never shown";

  // Short of pearls: the greyed button sends nothing.
  tap_at(100, 42 + 40 * 4 + 19);
  EXPECT_TRUE(commands(sent_by_tap(327 + 60, 372 + 9, 0), DialogBox_Fisherman::kCmdCombine).empty());
  EXPECT_FALSE(fisherman().combining);

  // Back to the first recipe, which has everything it needs, so the same button now sends its
  // request.
  tap_at(100, 42 + 19);
  const auto combine = commands(sent_by_tap(327 + 60, 372 + 9, 1), DialogBox_Fisherman::kCmdCombine);
  ASSERT_EQ(combine.size(), 1u);
  // The request carries the recipe's own id, 100, and not its row.
  EXPECT_EQ(u32_at(combine[0], 11), 100u);
  // Set by the click and cleared only by the result, which keeps a second click from spending fish
  // twice while the answer is on its way.
  EXPECT_TRUE(fisherman().combining);
  EXPECT_TRUE(drawn("COMBINING..."));
  EXPECT_TRUE(commands(sent_by_tap(327 + 60, 372 + 9, 0), DialogBox_Fisherman::kCmdCombine).empty())
      << "no second request while combining";
  EXPECT_TRUE(drawn("COMBINING..."));

  EXPECT_TRUE(deliver(result_message(3, true, 1, kRing, 40)));
  EXPECT_FALSE(fisherman().combining);
  EXPECT_EQ(fisherman().status_text, "Success! Lucky Ring");
  EXPECT_TRUE(drawn("COMBINE"));
  // The two outcomes differ in sound as well: 23 for success, 24 for failure.
  EXPECT_EQ(sounds().back(), (std::pair<int, int>{2, 23}));
  EXPECT_TRUE(deliver(result_message(3, false, 0, kRing, 30)));
  EXPECT_EQ(fisherman().status_text, t::kTryAgain);
  EXPECT_EQ(sounds().back(), (std::pair<int, int>{2, 24}));
}

// The wheel moves the list one row per notch over the list only, clamped to
// the rows past the eighth; a short list never scrolls.
TEST_F(Fisherman, TheWheelScrollsALongListOverItsRows) {
  std::vector<Entry> goods;
  // Ten offers against eight visible rows leave a scroll range of 0 to 2. The one coins offer in
  // the notice below fits without scrolling.
  for (int i = 0; i < 10; ++i) goods.push_back({i + 1, kBait, 1, 0});
  open();
  deliver(data_message(100, goods, {}, {}, {{50, kRing, 1, 1}}));
  choose(0);
  // The pointer and wheel are fed after the frame begins and before the draw, because the window
  // reads them while it draws. A negative delta moves down the list.
  const auto wheel = [&](int dx, int dy, int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(fisherman().x + dx, fisherman().y + dy);
    input()->feed_wheel(delta);
    dialogs().draw_all();
  };
  wheel(100, 100, -1);
  EXPECT_EQ(fisherman().scroll, 1);
  wheel(100, 100, -1);
  wheel(100, 100, -1);
  EXPECT_EQ(fisherman().scroll, 2) << "ten rows scroll by two at most";
  // Eight rows of 20 from y 64 end at 224, so y 300 is over the buttons and the notch is ignored.
  wheel(100, 300, 1);
  EXPECT_EQ(fisherman().scroll, 2) << "below the list";
  wheel(100, 100, 1);
  EXPECT_EQ(fisherman().scroll, 1);
  tap_at(12 + 99 + 40, 48);
  wheel(100, 100, -1);
  EXPECT_EQ(fisherman().scroll, 0) << "the coins tab's one row";
}

// The connectors between the fish, the materials and the result box, as
// filled rectangles relative to the window, for 0, 1 and 2 materials.
TEST_F(Fisherman, ConnectorsFollowTheMaterialCount) {
  using Rect = std::array<int, 4>;
  struct Case {
    const char* what;
    RecipeBytes recipe;
    std::vector<Rect> connectors;
  };
  // Each rectangle is x, y, width, height. Without materials both sides run down to y 270 (86 +
  // 185 - 1) and in to the result box. With one, they turn in at 178 and a stub drops from the
  // centre at x 387. With two, stubs at 350 and 424 meet in a bar at 231, 75 wide, with one drop
  // to the result.
  const std::vector<Case> cases = {
      {"no material", RecipeBytes{1, kRing, kFish, kOtherFish},
       {{277, 86, 36, 1}, {277, 86, 1, 185}, {277, 270, 66, 1}, {461, 86, 37, 1}, {497, 86, 1, 185},
        {431, 270, 67, 1}}},
      {"one material", RecipeBytes{1, kRing, kFish, kOtherFish, kMaterial, 0, 2},
       {{277, 86, 36, 1}, {277, 86, 1, 93}, {277, 178, 78, 1}, {461, 86, 37, 1}, {497, 86, 1, 93},
        {419, 178, 79, 1}, {387, 222, 1, 20}}},
      {"two materials", RecipeBytes{1, kRing, kFish, kOtherFish, kMaterial, kBait, 2, 1},
       {{277, 86, 36, 1}, {277, 86, 1, 93}, {277, 178, 41, 1}, {461, 86, 37, 1}, {497, 86, 1, 93},
        {456, 178, 42, 1}, {350, 131, 1, 21}, {424, 131, 1, 21}, {350, 222, 1, 10}, {424, 222, 1, 10},
        {350, 231, 75, 1}, {387, 231, 1, 11}}},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    deliver(data_message(0, {}, {}, {c.recipe}));
    // Only the first case needs the menu; new data leaves the upgrade page open, where no option
    // could be clicked.
    if (fisherman().page != FishermanPage::upgrade) choose(2);
    ASSERT_EQ(fisherman().page, FishermanPage::upgrade);
    recorded().shapes.clear();
    frame(0, 0, false, false);
    std::vector<Rect> drawn;
    for (const auto& shape : recorded().shapes) {
      // Picks the connectors out of the frame by kind and colour. Any other fill in this colour
      // would be counted as well.
      if (shape.kind == qm::test::RecordingRenderer::ShapeCall::kFill && shape.color.r == look::kConnector.r &&
          shape.color.g == look::kConnector.g && shape.color.b == look::kConnector.b) {
        drawn.push_back({shape.x - fisherman().x, shape.y - fisherman().y, shape.width, shape.height});
      }
    }
    // Compares order as well as geometry, so drawing the same lines in another sequence also
    // fails.
    EXPECT_EQ(drawn, c.connectors);
  }
}

// Adds nothing to the fixture; it only gives the drag test a suite name of its own.
class FishermanDrag : public Fisherman {};

// Released over the window from the hand, the manager opens it anew (asking
// for fresh data) before it takes the item: the kinds then decide.
TEST_F(FishermanDrag, ABagItemReleasedOverTheWindowIsOffered) {
  carry(8, kFish, 2);
  open();
  deliver(data_message(0, {}, {{kFish, 40}}, {}));
  const int wx = fisherman().x + 20;
  const int wy = fisherman().y + 20;
  mouse_cursor::select(2, 8, 0, 0);
  // The button is taken as already held with the item in hand, so the next step can be the release
  // alone.
  mouse_cursor::set_press_state(mouse_cursor::kPressDragging);
  // The false is the released button, at a point inside the window. Opening anew sends the request
  // and the drop then sends the offer, which makes two.
  const auto sent = sent_by(2, [&] { hand(wx, wy, false); });
  mouse_cursor::clear_selection();
  const auto offered = commands(sent, DialogBox_Fisherman::kCmdSell);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(u32_at(offered[0], 11), 8u);
  EXPECT_EQ(u32_at(offered[0], 15), 3u);
  EXPECT_EQ(commands(sent, DialogBox_Fisherman::kCmdRequest).size(), 1u);
  // The window stood on its menu before, so it is the drop that brought up the sale page.
  EXPECT_EQ(fisherman().page, FishermanPage::sell);
}

}  // namespace
