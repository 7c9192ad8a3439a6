// What the auction house frame draws in the running game: the offer badge,
// the balances, a seller's rating line and breakdown, the dropdown rows, the
// wheel, and the text box it takes and gives back.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "client/ui/frontend/cash_shop.h"
#include "client/windows/chat/text_input_manager.h"
#include "client/windows/commerce/auction/auction_drawing.h"
#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/commerce/auction/auction_texts.h"
#include "tests/client/windows/commerce/auction/auction_window_fixture.h"

namespace qm::test {
namespace {

// Draws the house with the bag closed and reads back what one frame left behind: recorded shapes,
// texts with their colours, and clickable areas. Tests put the window in a state through server
// notices or by setting its fields, draw, and then compare. Some skip the frame and call a single
// drawing routine directly, clearing the recorders first so that older output cannot match.
// Pointers from area() refer to the last frame's list, so positions are copied out before another
// frame is drawn.
class AuctionFrameDraw : public AuctionWindowFixture {
 protected:
  AuctionFrameDraw() {
    dialogs().disable_dialog(DialogBox_Inventory::kId);
    open_house();
  }
  void draw() { house_frame(0, 0); }
  // The coin store's balance notice, which keeps the game's coin balance.
  static MessageBuilder coin_balance(std::int32_t coins) {
    MessageBuilder m(kNotifyId, qm::client::frontend::kStoreBalance);
    m.i32(6, coins);
    return m;
  }
  // A tap on the middle of a control the last frame registered.
  void tap_control(std::uint8_t code, std::int32_t argument) {
    // Draws first so that the areas match the window's present state and not that of an earlier
    // frame.
    draw();
    const auction::AuctionHitArea* a = area(code, argument);
    // A failed assertion here leaves this helper but not the test that called it, so callers check
    // the result of the tap themselves.
    ASSERT_NE(a, nullptr) << "no control " << int(code) << "/" << argument;
    const int x = a->x + a->w / 2;
    const int y = a->y + a->h / 2;
    frame_at(x, y);
    tap(x, y);
  }
  // The texts drawn with this colour (0xAABBGGRR).
  bool drawn_in(const std::string& text, std::uint32_t abgr) {
    for (const auto& t : texts.texts()) {
      // Red goes in the lowest byte and alpha in the highest, so 0xFF8CDEFF is red FF, green DE,
      // blue 8C, opaque. Alpha is widened to unsigned first, because 255 shifted by 24 would run
      // into the sign bit of an int.
      const std::uint32_t c = t.colour.r | t.colour.g << 8 | t.colour.b << 16 |
                              static_cast<std::uint32_t>(t.colour.a) << 24;
      if (t.text == text && c == abgr) return true;
    }
    return false;
  }
  static std::vector<Listing> listings(int n) {
    std::vector<Listing> out;
    // Ids run from 1 to n and are distinct, so the listings count as separate entries.
    for (int i = 1; i <= n; ++i) out.push_back({.id = static_cast<std::uint32_t>(i)});
    return out;
  }
};

TEST_F(AuctionFrameDraw, TheMyAuctionsTabCountsOffersUpToNine) {
  struct Case {
    int offers;
    const char* badge;
  };
  // Twelve offers still show "9": the badge has room for one digit and stops there. With no
  // offers, no badge is drawn at all.
  const Case cases[] = {{0, nullptr}, {3, "3"}, {12, "9"}};
  for (const Case& c : cases) {
    // The offers of the previous case would otherwise be added to this one's count.
    model().offers.clear();
    for (int i = 1; i <= c.offers; ++i) notice(offer({.id = i, .listing = 100 + i}));
    draw();
    // The badge is found by its fill colour, so changing that colour in the window means changing
    // it here too.
    const auto badge_fills = shapes_of({0xD6, 0x40, 0x32, 0xFF});
    EXPECT_EQ(badge_fills.size(), c.badge != nullptr ? 1u : 0u) << c.offers;
    if (c.badge != nullptr) {
      EXPECT_TRUE(drawn_in(c.badge, 0xFFFFFFFFu)) << c.offers;
    }
  }
}

TEST_F(AuctionFrameDraw, BalancesShowCompactAmountsAndAQuestionMarkWhenUnknown) {
  carry(0, kGold, 10, 10, 15'499);
  player().contribution = 1'500'000;
  notice(coin_balance(2'345));
  draw();
  // Amounts shorten as they grow: 15,499 becomes 15K without a decimal, 1,500,000 becomes 1.5M,
  // and 2,345 keeps all its digits.
  EXPECT_TRUE(drawn_in("15K", 0xFF8CDEFFu));
  EXPECT_TRUE(drawn_in("1.5M", 0xFF8CDEFFu));
  EXPECT_TRUE(drawn_in("2,345", 0xFF8CDEFFu)) << "the coins the store reported";
  // All three balances are known by now, so the question mark must not appear in the balance
  // colour.
  EXPECT_FALSE(drawn_in(auction_text::kUnknownBalance, 0xFF8CDEFFu));

  notice(coin_balance(-1));
  draw();
  EXPECT_TRUE(drawn_in(auction_text::kUnknownBalance, 0xFF8CDEFFu)) << "a negative balance is no amount";
}

TEST_F(AuctionFrameDraw, ACoinListingOffersBuyOnlyWhenTheCoinsReach) {
  struct Case {
    std::int32_t coins;
    bool buy_offered;
  };
  // The affordable case first: it shows where Buy stands in the form.
  const Case cases[] = {{2'000, true}, {1'999, false}};
  // Kept across the cases: the second case has no Buy area to ask for, so it clicks where the
  // first case found one.
  int buy_x = 0;
  int buy_y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    notice(coin_balance(c.coins));
    // The price equals the first case's balance, so 2,000 coins are just enough and 1,999 are one
    // short.
    notice(page({{.id = 1, .price = 2'000, .currency = auction::kOathmereCoin}}));
    tap_control(auction::kActBuy, 1);
    ASSERT_EQ(house().modal.kind, auction::kConfirmPurchase);
    draw();
    const auction::AuctionHitArea* buy = area(auction::kActModalConfirm, 0);
    EXPECT_EQ(buy != nullptr, c.buy_offered);
    EXPECT_EQ(drawn_text("Not enough Oathmere Coin"), !c.buy_offered);
    if (buy != nullptr) {
      buy_x = buy->x + buy->w / 2;
      buy_y = buy->y + buy->h / 2;
    }
    // Guards the remembered position; a click at 0,0 would send nothing and make the refused case
    // pass for the wrong reason.
    ASSERT_NE(buy_x, 0);
    // The click goes to the same spot in both cases, so the second shows that a disabled Buy
    // ignores a real click and is not merely drawn differently.
    const auto sent = commands_by(c.buy_offered ? 1 : 0, [&] {
      frame_at(buy_x, buy_y);
      tap(buy_x, buy_y);
    });
    ASSERT_EQ(sent.size(), c.buy_offered ? 1u : 0u);
    if (c.buy_offered) {
      EXPECT_EQ(sent[0].command, 2947);
      EXPECT_EQ(sent[0].v11, 1);
    } else {
      EXPECT_EQ(house().modal.kind, auction::kConfirmPurchase) << "the form stays for the player to cancel";
    }
    // An open form shields the grid, so the next case could not reach its listing's Buy button.
    house().close_modal();
  }
}

TEST_F(AuctionFrameDraw, ARatingLineReadsByHowManyRatedTheSeller) {
  struct Case {
    std::array<std::uint16_t, 5> stars;
    const char* text;
    std::uint32_t colour;
  };
  // The counts run from five stars down to one. {0, 0, 3, 0, 1} is three 3s and a 1, (9 + 1) / 4 =
  // 2.5, and {1, 0, 1, 1, 0} is (5 + 3 + 2) / 3, shown as 3.3. Below three ratings no average is
  // given, just the count if there is one. The averages 5.0, 3.3 and 2.5 each have their own
  // colour.
  const Case cases[] = {
      {{0, 0, 0, 0, 0}, "New seller", 0xFFE6BE96u},
      {{2, 0, 0, 0, 0}, "New seller (2)", 0xFFE6BE96u},
      {{3, 0, 0, 0, 0}, "5.0 (3)", 0xFF78D6FAu},
      {{0, 0, 3, 0, 1}, "2.5 (4)", 0xFF687CFFu},
      {{1, 0, 1, 1, 0}, "3.3 (3)", 0xFFC2D4DEu},
  };
  for (const Case& c : cases) {
    model().ratings["Bruno"].stars = c.stars;
    // The summaries are drawn without a frame between them, so the text of the case before has to
    // be removed by hand.
    texts.clear();
    house().draw_rating_summary("Bruno", 500, 100, auction::kAlignRight, 9);
    EXPECT_TRUE(drawn_in(c.text, c.colour)) << c.text;
  }
}

TEST_F(AuctionFrameDraw, TheBreakdownBoxStaysInsideTheWindow) {
  model().ratings["Bruno"].stars = {4, 0, 1, 0, 0};
  struct Case {
    int anchor_x;
    int anchor_y;
    int box_x;
    int box_y;
  };
  const int left = house().x;
  const int top = house().y;
  // The box is 176 by 99 and centred on the anchor: 300 - 88 = 212. Above the anchor it ends 6
  // short of it, 300 - 6 - 99 = 195; at 60 that would lie over the window's top, so it goes 18
  // below, at 78. Sideways it is held between 4 and 380, where its right edge is at 556.
  const Case cases[] = {
      {left + 300, top + 300, left + 212, top + 195},  // above the anchor
      {left + 300, top + 60, left + 212, top + 78},    // too near the header: below it
      {left - 50, top + 300, left + 4, top + 195},     // kept off the left edge
      {left + 550, top + 300, left + 380, top + 195},  // and off the right
  };
  for (const Case& c : cases) {
    recorded().shapes.clear();
    texts.clear();
    house().draw_rating_tooltip("Bruno", c.anchor_x, c.anchor_y);
    ASSERT_FALSE(recorded().shapes.empty());
    // The background is the first shape the tooltip draws, which is why the shapes are cleared
    // before the call.
    const auto& box = recorded().shapes.front();
    EXPECT_EQ(box.x, c.box_x) << c.anchor_x << "," << c.anchor_y;
    EXPECT_EQ(box.y, c.box_y) << c.anchor_x << "," << c.anchor_y;
    EXPECT_EQ(box.width, 176);
    EXPECT_EQ(box.height, 99);
    EXPECT_TRUE(drawn_text("Bruno"));
    EXPECT_TRUE(drawn_text("4"));
  }
  // The player's own breakdown is titled as such.
  texts.clear();
  // No ratings are set for Hero here; the title depends on the name being the player's own.
  house().draw_rating_tooltip("Hero", left + 300, top + 300);
  EXPECT_TRUE(drawn_text(auction_text::kYourRating));
}

TEST_F(AuctionFrameDraw, EachDropdownListsItsRows) {
  struct Case {
    std::uint8_t dropdown;
    std::int32_t category;
    std::size_t rows;
    const char* first;
  };
  // A subtype list has one row more than the category has subtypes, because the row for all types
  // comes first. With no dropdown open the list is empty.
  const Case cases[] = {
      {auction::kSortDropdown, 0, auction::kSortCount, auction::sort_name(0)},
      {auction::kAttributeDropdown, 0, auction::kAttributeCount, auction::attribute_name(0)},
      {auction::kSubtypeDropdown, 1, 1 + static_cast<std::size_t>(auction::subtype_count(1)), auction_text::kAllTypes},
      {auction::kSubtypeDropdown, 5, 1 + static_cast<std::size_t>(auction::subtype_count(5)), auction_text::kAllTypes},
      {auction::kNoDropdown, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    // The subtype rows depend on the chosen category, so it is set before the rows are asked for.
    house().category = c.category;
    house().open_dropdown = c.dropdown;
    const auto rows = house().dropdown_rows();
    ASSERT_EQ(rows.size(), c.rows) << int(c.dropdown);
    if (c.first != nullptr) {
      EXPECT_EQ(rows.front(), c.first);
    }
  }
  // Ten rows show at most; the list's scroll is kept within the rest.
  house().open_dropdown = auction::kAttributeDropdown;
  // Far beyond the end on purpose: the draw brings it back to the count less the ten visible rows.
  house().dropdown_scroll = 99;
  draw();
  EXPECT_EQ(house().dropdown_scroll, auction::kAttributeCount - 10);
  int row_areas = 0;
  for (const auto& a : house().hit_areas) row_areas += a.code == auction::kActDropdownRow ? 1 : 0;
  EXPECT_EQ(row_areas, 10);
  // A row's argument is its index in the whole list, not its place on screen, so the last
  // attribute is reachable once scrolled to the end.
  EXPECT_NE(area(auction::kActDropdownRow, auction::kAttributeCount - 1), nullptr);
}

TEST_F(AuctionFrameDraw, TheWheelScrollsTheGridUnlessAFormIsOpen) {
  // Forty listings are more than the grid shows at once, which gives the wheel somewhere to go.
  notice(page(listings(40)));
  draw();
  const auction::AuctionHitArea* grid = nullptr;
  for (const auto& a : house().hit_areas) {
    if (a.code == auction::kWheelGrid) grid = &a;
  }
  ASSERT_NE(grid, nullptr);
  ASSERT_GT(house().scroll_largest, 1.0f);
  // Copied now, because the frames below rebuild the list that grid points into.
  const int gx = grid->x + grid->w / 2;
  const int gy = grid->y + grid->h / 2;
  // The wheel is handled while the dialogs are drawn, so a step is fed to the input and then a
  // frame is drawn, with the mouse over the grid.
  auto wheel_frame = [&](int delta) {
    input()->begin_frame();
    input()->feed_mouse_position(gx, gy);
    input()->feed_wheel(delta);
    texts.clear();
    dialogs().draw_all();
  };
  wheel_frame(-1);
  EXPECT_EQ(house().scroll_target, 1.0f) << "a backward step moves down a row";
  // The first of these two steps returns to 0; the second would reach -1 and is held at 0.
  wheel_frame(1);
  wheel_frame(1);
  EXPECT_EQ(house().scroll_target, 0.0f) << "never above the top";
  house().open_modal(auction::kCancelAuction, listing(1, 100));
  // The target is 0 and a backward step would raise it to 1, so an unchanged 0 shows that the form
  // blocked the wheel.
  wheel_frame(-1);
  EXPECT_EQ(house().scroll_target, 0.0f);
}

TEST_F(AuctionFrameDraw, TheSearchFieldNeverTakesTheChatLine) {
  std::string chat;
  // The chat line holds the keyboard before the house is drawn. The input manager is shared by the
  // whole game and is bound to this local string, so the input must end before the string goes out
  // of scope.
  text_input_manager::instance().start_input(10, 500, 77, chat);
  draw();
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(chat));
  // Leaving the Browse tab and closing the window both release the search box, and neither may end
  // an input that belongs to another owner.
  house().do_action(auction::kActTab, 2);
  draw();
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(chat)) << "leaving the field ends only the window's own box";
  dialogs().disable_dialog(kHouse);
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(chat));
  text_input_manager::end_input();

  // Once the chat line is done the field takes the keyboard.
  open_house();
  draw();
  EXPECT_TRUE(text_input_manager::instance().is_bound_to(house().search_text));
  dialogs().disable_dialog(kHouse);
  // Here the box was the window's own, so closing the window does end it.
  EXPECT_FALSE(text_input_manager::instance().active);
}

TEST_F(AuctionFrameDraw, OpeningAgainStartsAfreshOnTheFirstPage) {
  notice(page(listings(3)));
  // The fields are moved off their starting values so that the checks after reopening can tell a
  // reset from a value that was never touched.
  house().tab = auction::kTabSell;
  house().category = 3;
  house().sort = 2;
  house().search_text = "axe";
  house().chosen_slot = 4;
  house().open_dropdown = auction::kSortDropdown;
  model().show_toast("Hello", true);
  dialogs().disable_dialog(kHouse);
  // The listings go when the window closes, before it is opened again.
  EXPECT_TRUE(model().records.empty());
  // Opening asks for one page, number 0, and sends nothing else.
  const auto sent = commands_by(1, [&] { open_house(); });
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].command, 2944);
  EXPECT_EQ(sent[0].v11, 0);
  EXPECT_EQ(house().tab, auction::kTabBrowse);
  EXPECT_EQ(house().category, 0);
  EXPECT_EQ(house().sort, 0);
  EXPECT_TRUE(house().search_text.empty());
  EXPECT_EQ(house().chosen_slot, -1);
  EXPECT_EQ(house().open_dropdown, auction::kNoDropdown);
  EXPECT_TRUE(model().toast.text.empty());
}

TEST_F(AuctionFrameDraw, AnEpicTileGlowsAndMarksItsUpgradeAndCount) {
  // Gives the recorder a size for the glow picture. It is 32 by 32, while the tile stretches it to
  // its own size.
  recorded().image_sizes["sprites/effects/ah_glow.png"] = {32, 32};
  struct Case {
    bool epic;
    int look;
    bool glow;
    bool inner_frame;
  };
  // A selected epic tile keeps its glow but drops the inner frame.
  const Case cases[] = {{true, auction::kBoxNormal, true, true},
                        {true, auction::kBoxSelected, true, false},
                        {false, auction::kBoxNormal, false, false}};
  for (const Case& c : cases) {
    auction::AuctionListing l = listing(1, 100);
    l.epic = c.epic;
    l.upgrade_level = 3;
    l.count = 1500;
    recorded().calls().clear();
    recorded().shapes.clear();
    texts.clear();
    auction::draw_item_tile(game, l, 200, 150, 46, c.look, 28);
    const auto glows = recorded().calls().names_starting("renderer.draw_image sprites/effects/ah_glow.png");
    ASSERT_EQ(glows.size(), c.glow ? 1u : 0u) << c.epic;
    if (c.glow) {
      // The glow lies 2 inside the tile on all sides: 200 + 2, 150 + 2, and 46 - 4 = 42.
      EXPECT_NE(glows[0].find(" 202,152 42x42 "), std::string::npos) << glows[0];
      // The recorded call ends with the alpha after " a", so the last such mark is sought and its
      // two characters skipped.
      const int alpha = std::stoi(glows[0].substr(glows[0].rfind(" a") + 2));
      // The pulse depends on the time of drawing, so a range is checked: 150 * 0.64 = 96, with one
      // to spare for rounding.
      EXPECT_GE(alpha, 95) << "150 at 64 % at the pulse's lowest";
      EXPECT_LE(alpha, 150);
    }
    const auto inner = shapes_of({0xEE, 0x5F, 0xB6, 120});
    EXPECT_EQ(inner.size(), c.inner_frame ? 1u : 0u) << c.epic << " look " << c.look;
    EXPECT_TRUE(drawn_in("+3", 0xFF96E2FFu));
    EXPECT_TRUE(drawn_in("x1,500", 0xFFC2D4DEu));
  }
}

}  // namespace
}  // namespace qm::test
