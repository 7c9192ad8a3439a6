// The coin store's views and dialogs through sized fonts and a recording
// renderer: geometry, the areas they register, colours that carry meaning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

#include "client/assets/clock.h"
#include "client/ui/frontend/cash_shop.h"
#include "client/ui/frontend/cash_shop_kit.h"
#include "client/windows/options/ui_language.h"
#include "tests/client/game_fixture.h"
#include "tests/client/ui/frontend/cash_shop_draw_fixture.h"

namespace {

using namespace qm::client::frontend;
using qm::shared::render::RgbaColor;

constexpr int X = 145;
constexpr int Y = 36;

bool same(const RgbaColor& a, const RgbaColor& b) {
  return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

StoreItem make_item(std::int32_t id, std::int8_t category, std::int32_t price = 40,
                    const std::string& name = "Item") {
  StoreItem item;
  item.id = id;
  item.icon = -1;
  item.name = name;
  item.price = price;
  item.stock = -1;
  item.category = category;
  item.active = 1;
  return item;
}

StoreOffer make_offer(std::int32_t item_id, std::int32_t price, std::int32_t full_price) {
  StoreOffer offer;
  offer.icon = -1;
  offer.title = "Offer";
  offer.item_id = item_id;
  offer.price = price;
  offer.full_price = full_price;
  return offer;
}

class StoreViews : public ::testing::Test {
 protected:
  StoreViews() {
    qm::shared::set_time_ms_source([this]() -> std::int64_t { return now; });
    shop.catalog_loaded = true;
    shop.window_x = X;
    shop.window_y = Y;
  }
  ~StoreViews() override {
    qm::shared::set_time_ms_source({});
    replace_language_table({});
  }

  std::vector<HitArea> hits_of(std::uint8_t kind) const {
    std::vector<HitArea> out;
    for (const HitArea& h : shop.hits) {
      if (h.kind == kind) out.push_back(h);
    }
    return out;
  }
  int fills_at(int x, int y, int w, int h) const {
    return static_cast<int>(std::count_if(
        draw.recorder->fills.begin(), draw.recorder->fills.end(),
        [&](const qm::test::FillDraw& f) { return f.x == x && f.y == y && f.w == w && f.h == h; }));
  }
  int outlines(const RgbaColor& colour) const {
    return static_cast<int>(std::count_if(
        draw.recorder->boxes.begin(), draw.recorder->boxes.end(),
        [&](const qm::test::BoxDraw& b) { return !b.filled && same(b.colour, colour); }));
  }
  const qm::test::FillDraw* fill_at(int x, int w, int h) const {
    for (const qm::test::FillDraw& f : draw.recorder->fills) {
      if (f.x == x && f.w == w && f.h == h) return &f;
    }
    return nullptr;
  }

  std::int64_t now = 100000;
  qm::test::SettingsHome home;
  qm::test::TestGame game;
  qm::test::StoreDrawFixture draw;
  Overlay_CashShop shop{&game};
};

// A default face three pixels a byte, so the tab labels leave room.
class NarrowFont : public qm::test::SizedFont {
 public:
  qm::shared::text::TextSize measure(const char* text, int size, bool) override {
    return {static_cast<std::int32_t>(std::string(text).size()) * 3, size};
  }
};

// A whole frame: the dialogs' areas come after the main view's, so the upper
// one wins, and the frame's areas become the ones the next update tests.
TEST_F(StoreViews, FrameRegistersMainAreasThenEachOpenDialogAbove) {
  shop.items.push_back(make_item(7, 0));
  shop.offers.push_back(make_offer(7, 30, 50));
  shop.on_render();
  std::vector<std::uint8_t> kinds;
  for (const HitArea& h : shop.hits_shown) kinds.push_back(h.kind);
  for (std::uint8_t kind : {kHitClose, kHitExtract, kHitBuyCoins, kHitHistory, kHitBanner,
                            kHitClaim, kHitCategoryTab, kHitItemArea, kHitItemCard}) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << int(kind);
  }
  EXPECT_EQ(kinds.front(), kHitClose);

  shop.selected_item = 7;
  shop.history_open = true;
  shop.history_loaded = true;
  shop.extract_open = true;
  shop.on_render();
  auto first = [&](std::uint8_t kind) {
    for (std::size_t i = 0; i < shop.hits_shown.size(); ++i) {
      if (shop.hits_shown[i].kind == kind) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_LT(first(kHitItemArea), first(kHitDetailBackdrop));
  EXPECT_LT(first(kHitDetailBackdrop), first(kHitHistoryBackdrop));
  EXPECT_LT(first(kHitHistoryBackdrop), first(kHitExtractBackdrop));
  // No coins: the confirmation is disabled, "Cancel" is the uppermost area.
  EXPECT_EQ(shop.hits_shown.back().kind, kHitExtractCancel);
  EXPECT_FLOAT_EQ(store_draw_alpha(), 1.0f);
}

TEST_F(StoreViews, TabsShareTheStripAndOverflowWithLongLabels) {
  const std::vector<float> short_tabs = store_tab_widths({40, 60, 50, 90, 40, 40, 40}, 486);
  float sum = 0;
  for (float w : short_tabs) sum += w;
  EXPECT_FLOAT_EQ(sum, 486.0f);
  EXPECT_FLOAT_EQ(short_tabs[0], 40.0f + 126.0f / 7.0f);
  const std::vector<float> long_tabs = store_tab_widths({90, 90, 90, 90, 90, 90, 90}, 486);
  EXPECT_FLOAT_EQ(long_tabs[3], 90.0f);

  NarrowFont narrow;
  qm::shared::text::set_default_text_renderer(&narrow);
  clear_store_text_cache();
  shop.draw_category_tabs(X, Y);
  std::vector<HitArea> tabs = hits_of(kHitCategoryTab);
  ASSERT_EQ(tabs.size(), 7u);
  EXPECT_EQ(tabs.front().x, X + 12);
  EXPECT_EQ(tabs.front().y, Y + 206);
  EXPECT_NEAR(tabs.back().x + tabs.back().w, X + 12 + 486, 1);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tabs[static_cast<std::size_t>(i)].value, i);
  EXPECT_NE(narrow.drawn.size(), 0u);

  // Ten pixels a byte: the labels need 550, so each tab keeps its base width.
  qm::shared::text::set_default_text_renderer(&draw.small);
  clear_store_text_cache();
  shop.hits.clear();
  shop.draw_category_tabs(X, Y);
  tabs = hits_of(kHitCategoryTab);
  ASSERT_EQ(tabs.size(), 7u);
  EXPECT_EQ(tabs[0].w, 30 + 20);
  EXPECT_EQ(tabs.back().x + tabs.back().w, X + 12 + 550);
  EXPECT_NE(draw.text("CONSUMABLES"), nullptr);
}

TEST_F(StoreViews, GridOfElevenItemsHasThreeRowsAndScrollsTo114) {
  for (int i = 0; i < 11; ++i) shop.items.push_back(make_item(100 + i, 0));
  shop.category_tab = 1;
  shop.scroll = 500;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(shop.scroll_max, 114);
  EXPECT_EQ(shop.scroll, 114);
  // Rows at +6 and +116 show; the third starts below the area.
  EXPECT_EQ(hits_of(kHitItemCard).size(), 10u);
  EXPECT_EQ(hits_of(kHitItemArea).size(), 1u);
  // Thumb round(222 x 222 / 336) = 147 at the top.
  EXPECT_EQ(fills_at(X + 12 + 489, Y + 236, 3, 147), 1);

  shop.hits.clear();
  shop.scroll_shown = 114;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(hits_of(kHitItemCard).size(), 6u);
  EXPECT_EQ(fills_at(X + 12 + 489, Y + 236 + 75, 3, 147), 1);
}

TEST_F(StoreViews, EmptyCategoryAndMissingCatalogueShowTheirLines) {
  shop.catalog_loaded = false;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_NE(draw.text("Loading catalog..."), nullptr);
  shop.catalog_loaded = true;
  shop.category_tab = 4;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_NE(draw.text("No items in this category yet"), nullptr);
  EXPECT_EQ(shop.scroll_max, 0);
}

TEST_F(StoreViews, AllViewSkipsEmptyCategoriesAndArrowsFollowTheRowOffset) {
  for (int i = 0; i < 7; ++i) shop.items.push_back(make_item(100 + i, 0));
  for (int i = 0; i < 3; ++i) shop.items.push_back(make_item(200 + i, 2));
  shop.row_offset[1] = 10;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(shop.row_offset[1], 2);  // lowered to count - 5
  const std::vector<HitArea> see_all = hits_of(kHitSeeAll);
  ASSERT_EQ(see_all.size(), 2u);
  EXPECT_EQ(see_all[0].value, 1);
  EXPECT_EQ(see_all[1].value, 3);
  EXPECT_EQ(see_all[1].y, Y + 236 + 4 + 128);
  EXPECT_EQ(shop.scroll_max, 2 * 128 - 218);
  // At its last five items the row has a left arrow only.
  ASSERT_EQ(hits_of(kHitRowLeft).size(), 1u);
  EXPECT_EQ(hits_of(kHitRowLeft)[0].value, 1);
  EXPECT_TRUE(hits_of(kHitRowRight).empty());
  EXPECT_NE(draw.text("7 items"), nullptr);

  shop.hits.clear();
  shop.row_offset[1] = 0;
  shop.draw_item_area(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_TRUE(hits_of(kHitRowLeft).empty());
  ASSERT_EQ(hits_of(kHitRowRight).size(), 1u);
  EXPECT_EQ(hits_of(kHitRowRight)[0].x, X + 12 + 477 - 9);
}

TEST_F(StoreViews, BalancePillWarnsBelowTenCoins) {
  struct Case {
    std::int32_t balance;
    std::string text;
    RgbaColor colour;
  };
  const Case cases[] = {{9, "9 COINS", {255, 140, 120, 255}},
                        {10, "10 COINS", store_palette::kPrice}};
  for (const Case& c : cases) {
    draw.clear_draws();
    shop.balance = c.balance;
    shop.shown_balance = static_cast<float>(c.balance);
    shop.draw_balance_pill(X, Y, static_cast<std::uint32_t>(now));
    const qm::test::TextDraw* text = draw.text(c.text);
    ASSERT_NE(text, nullptr) << c.text;
    EXPECT_TRUE(same(text->colour, c.colour)) << c.text;
  }
  EXPECT_FLOAT_EQ(shop.coin_x, X + 12 + 4 + 8);
  EXPECT_FLOAT_EQ(shop.coin_y, Y + 40 + 12);
}

TEST_F(StoreViews, OneOfferShowsNoDotsArrowsOrBar) {
  shop.items.push_back(make_item(7, 0));
  shop.offers.push_back(make_offer(7, 40, 40));
  shop.hover_kind = kHitBanner;
  shop.draw_offers_banner(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(hits_of(kHitBanner).size(), 1u);
  EXPECT_TRUE(hits_of(kHitBannerDot).empty());
  EXPECT_TRUE(hits_of(kHitBannerLeft).empty());
  EXPECT_TRUE(hits_of(kHitBannerRight).empty());
  for (const qm::test::FillDraw& f : draw.recorder->fills) {
    EXPECT_FALSE(f.y == Y + 70 + 125 && f.h == 2) << "auto-advance bar";
  }
  EXPECT_TRUE(draw.recorder->of(store_images::kRoundButton).empty());
  // Price equal to the full price: no struck price, no saving tag.
  EXPECT_TRUE(draw.recorder->lines.empty());
  EXPECT_EQ(hits_of(kHitClaim).size(), 1u);
  EXPECT_EQ(draw.recorder->pixels.size(), 1u);  // the banner's rays
}

TEST_F(StoreViews, SeveralOffersShowDotsArrowsOnHoverAndASaving) {
  shop.items.push_back(make_item(7, 0));
  shop.offers.push_back(make_offer(7, 30, 50));
  shop.offers.push_back(make_offer(99, 20, 20));
  shop.offers.push_back(make_offer(7, 0, 0));
  shop.last_advance_ms = static_cast<std::uint32_t>(now - 2500);
  shop.draw_offers_banner(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(hits_of(kHitBannerDot).size(), 3u);
  EXPECT_TRUE(hits_of(kHitBannerLeft).empty());  // arrows only under the mouse
  const qm::test::FillDraw* bar = fill_at(X + 12 + 1, 242, 2);
  ASSERT_NE(bar, nullptr);                     // half of 484
  EXPECT_EQ(draw.recorder->lines.size(), 1u);  // the struck full price
  EXPECT_NE(draw.text("SAVE 20"), nullptr);

  shop.hits.clear();
  shop.hover_kind = kHitBanner;
  shop.offer_index = 1;  // its item is not in the catalogue
  shop.draw_offers_banner(X, Y, static_cast<std::uint32_t>(now));
  ASSERT_EQ(hits_of(kHitBannerLeft).size(), 1u);
  ASSERT_EQ(hits_of(kHitBannerRight).size(), 1u);
  EXPECT_EQ(hits_of(kHitBannerRight)[0].x, X + 12 + 472 - 9);
  EXPECT_EQ(hits_of(kHitBannerRight)[0].y, Y + 70 + 22 - 9);
  EXPECT_TRUE(hits_of(kHitClaim).empty());
}

TEST_F(StoreViews, NoSlideAreaTakesClicksDuringATransition) {
  shop.items.push_back(make_item(7, 0));
  shop.offers.push_back(make_offer(7, 30, 50));
  shop.offers.push_back(make_offer(7, 30, 50));
  shop.offer_index = 1;
  shop.offer_transition = 1;
  shop.slide_direction = 1;
  shop.transition_start_ms = static_cast<std::uint32_t>(now - 24);
  shop.draw_offers_banner(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_TRUE(hits_of(kHitClaim).empty());
  EXPECT_FALSE(shop.hits_suppressed);
  EXPECT_EQ(hits_of(kHitBannerDot).size(), 2u);
  EXPECT_TRUE(draw.recorder->pixels.empty());  // no rays while sliding
  // Mid-slide each offer's showcase disc is partly outside: neither is drawn.
  EXPECT_TRUE(draw.recorder->of(store_images::kShowcaseDisc).empty());
}

TEST_F(StoreViews, DetailTotalTurnsRedPastTheBalanceAndPendingLocksTheButtons) {
  StoreItem sword = make_item(7, 0, 40, "Sword");
  sword.days = 30;
  sword.stock = 5;
  shop.items.push_back(sword);
  shop.selected_item = 7;
  shop.balance = 120;
  shop.quantity = 3;
  shop.draw_detail_view(X, Y, static_cast<std::uint32_t>(now));
  const qm::test::TextDraw* total = draw.text("120");
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(same(total->colour, store_palette::kPrice));
  EXPECT_NE(draw.text("30 DAYS  -  5 LEFT"), nullptr);
  EXPECT_NE(draw.text("No description."), nullptr);
  EXPECT_EQ(hits_of(kHitDetailCancel).size(), 1u);
  EXPECT_EQ(hits_of(kHitBuyNow).size(), 1u);
  EXPECT_EQ(hits_of(kHitQuantityMinus).size(), 1u);
  EXPECT_FLOAT_EQ(shop.buy_button_x, X + 85 + 237);
  EXPECT_FLOAT_EQ(shop.buy_button_y, Y + 146 + 192);

  draw.clear_draws();
  shop.hits.clear();
  shop.balance = 119;
  shop.purchase_pending = true;
  shop.draw_detail_view(X, Y, static_cast<std::uint32_t>(now));
  total = draw.text("120");
  ASSERT_NE(total, nullptr);
  EXPECT_TRUE(same(total->colour, {255, 140, 120, 255}));
  EXPECT_NE(draw.text("..."), nullptr);
  EXPECT_TRUE(hits_of(kHitDetailCancel).empty());
  EXPECT_TRUE(hits_of(kHitBuyNow).empty());
  EXPECT_EQ(hits_of(kHitDetailBackdrop).size(), 1u);
}

TEST_F(StoreViews, StepperOffersOnlyTheStepsThatStayInRange) {
  struct Case {
    int quantity;
    bool minus;
    bool plus;
  };
  const Case cases[] = {{1, false, true}, {50, true, true}, {99, true, false}};
  shop.items.push_back(make_item(7, 0));
  shop.selected_item = 7;
  for (const Case& c : cases) {
    shop.hits.clear();
    shop.quantity = c.quantity;
    shop.draw_quantity_stepper(100, 200, 17);
    EXPECT_EQ(hits_of(kHitQuantityMinus).size(), c.minus ? 1u : 0u) << c.quantity;
    EXPECT_EQ(hits_of(kHitQuantityPlus).size(), c.plus ? 1u : 0u) << c.quantity;
  }
}

TEST_F(StoreViews, DetailOfAVanishedItemClosesAndDrawsNothing) {
  shop.selected_item = 5;
  shop.draw_detail_view(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_EQ(shop.selected_item, -1);
  EXPECT_TRUE(shop.hits.empty());
  EXPECT_TRUE(draw.recorder->fills.empty());
}

TEST_F(StoreViews, TranslatedFormatsWithOtherConversionsFallBackToEnglish) {
  StoreItem sword = make_item(7, 0, 40, "Sword");
  sword.days = 30;
  sword.stock = 5;
  shop.items.push_back(sword);
  shop.selected_item = 7;
  replace_language_table({{"%d days", "%s dias"}, {"%d left", "quedan %d"}});
  shop.draw_detail_view(X, Y, static_cast<std::uint32_t>(now));
  EXPECT_NE(draw.text("30 DAYS  -  QUEDAN 5"), nullptr);
  for (const std::string& t : draw.texts()) EXPECT_EQ(t.find("DIAS"), std::string::npos) << t;
}

TEST_F(StoreViews, ButtonLabelsStepDownToSizeEightAndOverflowPastIt) {
  struct Case {
    const char* label;
    int drawn_size;  // nominal + 2
  };
  // Width 100 leaves 90 for the label: 13 pixels a byte at 11, 10 at 8.
  const Case cases[] = {{"Claim", 13}, {"Claimabc", 11}, {"A label far too long", 10}};
  for (const Case& c : cases) {
    draw.clear_draws();
    shop.draw_store_button(kHitClaim, 200, 100, 100, 26, c.label, true, true, false);
    ASSERT_EQ(draw.title.drawn.size(), 1u) << c.label;
    EXPECT_EQ(draw.title.drawn[0].size, c.drawn_size) << c.label;
  }
  // The overflowing label is still centred: it starts left of the button.
  EXPECT_LT(draw.title.drawn[0].x, 200);
}

TEST_F(StoreViews, ButtonsRegisterWhenEnabledAndPrimaryOnesGetAnOutline) {
  shop.hover_kind = kHitBuyNow;
  shop.draw_store_button(kHitBuyNow, 10, 20, 170, 24, "Buy now", true, true, false);
  ASSERT_EQ(hits_of(kHitBuyNow).size(), 1u);
  EXPECT_EQ(hits_of(kHitBuyNow)[0].w, 170);
  EXPECT_EQ(outlines({244, 220, 158, 230}), 1);
  const qm::test::TextDraw* label = draw.text("BUY NOW");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(same(label->colour, {255, 241, 200, 255}));

  shop.hits.clear();
  draw.clear_draws();
  shop.draw_store_button(kHitBuyNow, 10, 20, 170, 24, "Buy now", true, false, false);
  EXPECT_TRUE(hits_of(kHitBuyNow).empty());
  EXPECT_EQ(outlines({244, 220, 158, 230}) + outlines({212, 166, 74, 166}), 0);

  // A coin button: the coin is h - 8 and dims when disabled.
  draw.clear_draws();
  shop.draw_store_button(kHitBuyCoins, 10, 20, 118, 22, "Buy Coins", false, false, true);
  const auto coins = draw.recorder->of(store_images::kCoin);
  ASSERT_EQ(coins.size(), 1u);
  EXPECT_FLOAT_EQ(coins[0]->h, 14);
  EXPECT_EQ(coins[0]->colour.a, 127);
}

PurchaseRecord make_record(std::int64_t time, std::int32_t paid) {
  PurchaseRecord record;
  record.time = time;
  record.paid = paid;
  record.icon = -1;
  record.quantity = 2;
  record.name = "Potion";
  return record;
}

TEST_F(StoreViews, HistoryOfNineLinesScrollsWithAThumbOfEightNinths) {
  for (int i = 0; i < 9; ++i) shop.history.push_back(make_record(0, 10 * (i + 1)));
  shop.history_open = true;
  shop.history_loaded = true;
  shop.draw_history_dialog(X, Y);
  EXPECT_EQ(shop.history_rows, 8);
  const int px = X + 12;
  const int py = Y + 70;
  // 8 x 284 / 9 = 252.4 high.
  const qm::test::FillDraw* thumb = fill_at(px + 478, 3, 252);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->y, py + 58);
  EXPECT_EQ(hits_of(kHitHistoryList).size(), 1u);
  EXPECT_NE(draw.text("450"), nullptr);  // every record counts toward the total
  EXPECT_NE(draw.text("Last 30 purchases"), nullptr);
  EXPECT_NE(draw.text("x2"), nullptr);

  draw.clear_draws();
  shop.history_scroll = 5;  // clamped to 1
  shop.draw_history_dialog(X, Y);
  EXPECT_EQ(shop.history_scroll, 1);
  thumb = fill_at(px + 478, 3, 252);
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->y, py + 58 + 32);
}

TEST_F(StoreViews, HistoryStatesBeforeAndAfterAnEmptyReply) {
  shop.history_open = true;
  shop.draw_history_dialog(X, Y);
  EXPECT_NE(draw.text("Loading..."), nullptr);
  draw.clear_draws();
  shop.history_loaded = true;
  shop.draw_history_dialog(X, Y);
  EXPECT_NE(draw.text("No purchases yet"), nullptr);
  EXPECT_EQ(fill_at(X + 12 + 478, 3, 284), nullptr);
}

class FixedZone {
 public:
  explicit FixedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) saved_ = old, had_ = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~FixedZone() {
    if (had_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  bool had_ = false;
};

TEST_F(StoreViews, HistoryDatesAreLocalAndUnconvertibleOnesShowADash) {
  FixedZone zone("UTC");
  EXPECT_EQ(store_history_date(0), "1970-01-01  00:00");
  EXPECT_EQ(store_history_date(1700000000), "2023-11-14  22:13");
  EXPECT_EQ(store_history_date(std::numeric_limits<std::int64_t>::max()), "-");
  shop.history.push_back(make_record(std::numeric_limits<std::int64_t>::max(), 5));
  shop.history_open = true;
  shop.history_loaded = true;
  shop.draw_history_dialog(X, Y);
  EXPECT_NE(draw.text("-"), nullptr);
}

TEST_F(StoreViews, ExtractDialogShowsZeroWhenEmptyAndBlinksItsCaret) {
  shop.extract_open = true;
  shop.amount_focused = true;
  shop.balance = 100;
  shop.draw_extract_dialog(X, Y, 1000);
  const qm::test::TextDraw* zero = draw.text("0");
  ASSERT_NE(zero, nullptr);
  EXPECT_TRUE(same(zero->colour, store_palette::kDim));
  EXPECT_TRUE(hits_of(kHitExtractConfirm).empty());
  EXPECT_EQ(hits_of(kHitAmountField).size(), 1u);
  const int px = X + 105;
  const int py = Y + 168;
  // The caret sits after the "0": 15 pixels at size 13.
  EXPECT_EQ(fills_at(px + 62 + 15, py + 62, 1, 14), 1);

  draw.clear_draws();
  shop.hits.clear();
  shop.amount_digits = {'5', '0'};
  shop.amount_length = 2;
  shop.draw_extract_dialog(X, Y, 1500);
  EXPECT_NE(draw.text("Balance: 100 Coins   /   Extracting: 50 Coins"), nullptr);
  EXPECT_EQ(hits_of(kHitExtractConfirm).size(), 1u);
  EXPECT_EQ(fills_at(px + 62 + 30, py + 62, 1, 14), 0);  // off half of the blink
  shop.amount_focused = false;
  draw.clear_draws();
  shop.draw_extract_dialog(X, Y, 2000);
  EXPECT_EQ(fills_at(px + 62 + 30, py + 62, 1, 14), 0);
}

TEST_F(StoreViews, ToastFadesInAndOutOverItsTwoPointSixSeconds) {
  shop.show_toast("Done", false, 0);
  const std::uint32_t raised = shop.toast_time;
  EXPECT_EQ(raised, static_cast<std::uint32_t>(now));
  struct Case {
    std::uint32_t at;
    int alpha;  // of the body, 242 x a
    int y;
  };
  const Case cases[] = {
      {raised + 80, 121, Y + 434 + 4},
      {raised + 160, 242, Y + 434},
      {raised + 2600 - 175, 121, Y + 434 + 4},
  };
  for (const Case& c : cases) {
    draw.clear_draws();
    shop.draw_toast(X, Y, c.at);
    ASSERT_FALSE(draw.recorder->boxes.empty()) << c.at;
    const qm::test::BoxDraw& body = draw.recorder->boxes.front();
    EXPECT_TRUE(body.filled);
    EXPECT_EQ(body.radius, 11);
    EXPECT_EQ(body.colour.a, c.alpha) << c.at;
    EXPECT_EQ(body.y, c.y) << c.at;
    // "Done" at 12 pixels is 48 wide: box 74 centred on X + 255.
    EXPECT_EQ(body.x, X + 255 - 37);
    EXPECT_EQ(body.w, 74);
    EXPECT_FLOAT_EQ(store_draw_alpha(), 1.0f);
  }
  // A new toast restarts the time.
  now += 2000;
  shop.show_toast("Again", true, 0);
  draw.clear_draws();
  shop.draw_toast(X, Y, static_cast<std::uint32_t>(now) + 2000);
  EXPECT_FALSE(draw.recorder->boxes.empty());
  EXPECT_EQ(shop.toast_text, "Again");
  draw.clear_draws();
  shop.draw_toast(X, Y, static_cast<std::uint32_t>(now) + 2601);
  EXPECT_TRUE(draw.recorder->boxes.empty());
  EXPECT_TRUE(shop.toast_text.empty());
}

TEST_F(StoreViews, SuccessToastShowsTheCoinsSpentOnlyWhenThereAreAny) {
  shop.show_toast("Bought", false, 80);
  shop.draw_toast(X, Y, static_cast<std::uint32_t>(now) + 1000);
  EXPECT_NE(draw.text("-80"), nullptr);
  ASSERT_FALSE(draw.recorder->boxes.empty());
  EXPECT_EQ(draw.recorder->boxes.front().w, 6 * 12 + 26 + 50);
  draw.clear_draws();
  shop.show_toast("Bought", false, 0);
  shop.draw_toast(X, Y, static_cast<std::uint32_t>(now) + 1000);
  EXPECT_EQ(draw.text("-0"), nullptr);
  EXPECT_TRUE(draw.recorder->of(store_images::kCoin).empty());
}

TEST_F(StoreViews, CoinsFlyFromTheirStartAndTheBurstSparksInTwelve) {
  CoinParticle coin;
  coin.from_x = 100;
  coin.from_y = 300;
  coin.to_x = 400;
  coin.to_y = 350;
  coin.start = 1000;
  coin.duration = 560;
  CoinParticle later = coin;
  later.start = 5000;
  CoinParticle burst;
  burst.from_x = 400;
  burst.from_y = 350;
  burst.start = 1000;
  burst.duration = 520;
  burst.kind = 1;
  shop.particles = {coin, later, burst};
  shop.draw_coin_particles(1000);
  const auto coins = draw.recorder->of(store_images::kCoin);
  ASSERT_EQ(coins.size(), 1u);  // the later coin has not started
  EXPECT_FLOAT_EQ(coins[0]->x + coins[0]->w / 2, 100);
  EXPECT_FLOAT_EQ(coins[0]->h, 15);
  EXPECT_EQ(draw.recorder->of(store_images::kDisc).size(), 12u);
  EXPECT_EQ(draw.recorder->of(store_images::kGlow).size(), 2u);

  // Half way the coin is at the curve's middle, risen above both ends.
  draw.clear_draws();
  shop.draw_coin_particles(1280);
  const auto mid = draw.recorder->of(store_images::kCoin);
  ASSERT_EQ(mid.size(), 1u);
  EXPECT_NEAR(mid[0]->x + mid[0]->w / 2, 250, 0.01);
  EXPECT_NEAR(mid[0]->y + mid[0]->h / 2, 282.5, 0.01);
  EXPECT_FLOAT_EQ(mid[0]->h, 13);
  draw.clear_draws();
  shop.draw_coin_particles(1600);  // past both durations
  EXPECT_TRUE(draw.recorder->images.empty());
}

}  // namespace
