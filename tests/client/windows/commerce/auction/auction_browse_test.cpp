// The auction house's Browse tab in the running game: which listings the
// filter keeps, in what order the sorts put them, what the category list,
// bottom bar and detail panel show, and that the selection outlives them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/items/item.h"
#include "client/windows/items/item_tooltip.h"
#include "tests/client/windows/commerce/auction/auction_browse_fixture.h"

namespace qm::test {
namespace {

using qm::shared::render::rgba;
using Ids = std::vector<std::uint32_t>;

// Runs the Browse tab's filter, sorts and drawing on pages fed as server messages, and compares
// listing ids, recorded texts and hit areas. Most tests feed a page, set a filter or sort field on
// the window, then call rebuilt(), because a changed field alone leaves the filtered list as it
// was. Drawing comes after that and reads the filtered list, while the selection is kept apart in
// the model as a listing id. The card tests skip the page and build a listing by hand; the play
// test at the end goes through frames, taps and typing instead of setting fields.
class AuctionBrowse : public AuctionBrowseFixture {};

TEST(AuctionCategories, MembershipFollowsEquipPositionAndEffectType) {
  // Each row lists the complete set of categories expected. Category 0 is in every set, and 6
  // appears only where neither the position nor the effect earned another one: position 14 with
  // effect 3 gives {0, 6}.
  const struct {
    int position;
    int effect;
    std::set<int> categories;
  } cases[] = {
      {7, 0, {0, 1}},  {8, 0, {0, 1}},  {9, 0, {0, 1}},   {1, 0, {0, 2}},  {5, 0, {0, 2}},
      {12, 0, {0, 2}}, {13, 0, {0, 2}}, {6, 0, {0, 3}},   {10, 0, {0, 3}}, {11, 0, {0, 3}},
      {0, 4, {0, 4}},  {0, 22, {0, 4}}, {0, 44, {0, 4}},  {0, 21, {0, 5}}, {0, 31, {0, 5}},
      {0, 40, {0, 5}}, {0, 0, {0, 6}},  {14, 3, {0, 6}},  {15, 0, {0, 6}},
      // A worn item with a consumable's effect is both, and not "Other".
      {8, 4, {0, 1, 4}}, {3, 21, {0, 2, 5}},
  };
  for (const auto& c : cases) {
    CItem d;
    d.equip_position = static_cast<std::uint8_t>(c.position);
    d.effect_type = static_cast<std::int16_t>(c.effect);
    // Asks about every category and not just the expected ones, so a membership too many fails as
    // surely as a missing one.
    for (int category = 0; category < auction::kCategoryCount; ++category) {
      EXPECT_EQ(auction::definition_in_category(&d, category), c.categories.count(category) == 1)
          << "position " << c.position << " effect " << c.effect << " category " << category;
    }
  }
  // A null definition is a valid argument: it belongs to category 0 and to 6, and to nothing
  // between.
  for (int category = 0; category < auction::kCategoryCount; ++category) {
    EXPECT_EQ(auction::definition_in_category(nullptr, category), category == 0 || category == 6)
        << "no definition, category " << category;
  }
}

TEST_F(AuctionBrowse, ItemsWithoutADefinitionAreOnlyInAllAndOther) {
  page({{1, kUndefined}, {2, kPlate}});
  // The index is the category: two listings in all, the plate under 2, and the item without a
  // definition under 6.
  EXPECT_EQ(auction::live_category_counts(window()), (std::array<int, 7>{2, 0, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(window().matches_category(model().records[0], 6));
  EXPECT_FALSE(window().matches_category(model().records[0], 2));
}

TEST_F(AuctionBrowse, CategoryNamesKeepToTheirFiftyPixelsLeftOfTheCounts) {
  // Each row is 104 wide: the name starts 30 in and is fitted to 104 - 54,
  // the count sits in the row's last 22. At 6 pixels a byte the names up
  // to "Weapons" (42) fit whole; the longer ones end in "...".
  page({{1, kAxe}});
  draw_tab();
  const auction::BrowseLayout l = layout();
  const struct {
    int row;
    const char* shown;
  } cases[] = {{0, "All"},      {1, "Weapons"},  {2, "Armor"}, {3, "Acces..."},
               {4, "Consu..."}, {5, "Mater..."}, {6, "Other"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(auction::category_name(c.row));
    const RecordedText* name = texts.last(c.shown);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, l.categories.x + 30);
    EXPECT_EQ(name->w, 50) << "the box the row gives the name";
    const int right = name->x + texts.truetype_char_width * static_cast<int>(name->text.size());
    EXPECT_LE(right, name->x + name->w) << "inside its box";
    // The count begins 82 from the row's left edge and the name's box ends at 80, so the two stay
    // 2 pixels apart even when a name fills its box.
    EXPECT_LE(right, l.categories.x + 104 - 22) << "clear of the count";
  }
}

TEST_F(AuctionBrowse, AnEndedListingLeavesTheCountsAtOnceAndTheGridAtTheNextRebuild) {
  // Listing 1 has 2 seconds left and the others the default 7200, so only the first can end when
  // the clock moves.
  page({{1, kAxe, 100, auction::kGold, "bruno", 2}, {2, kPlate}, {3, kPotion}});
  EXPECT_EQ(rebuilt(), (Ids{1, 2, 3}));
  draw_tab();
  EXPECT_EQ(drawn_counts(), (std::vector<std::string>{"3", "1", "1", "0", "1", "0", "0"}));

  // Moves the clock by exactly the 2 seconds listing 1 had. With zero seconds left it already
  // counts as ended.
  clock_ms += 2000;
  draw_tab();
  EXPECT_EQ(drawn_counts(), (std::vector<std::string>{"2", "0", "1", "0", "1", "0", "0"}))
      << "the counts read the time left as they draw";
  EXPECT_EQ(shown(), (Ids{1, 2, 3})) << "the grid waits for the rebuild";
  EXPECT_TRUE(drawn_text("3 items"));

  // The rebuild drops the ended listing, and the "items" text follows because it counts the
  // filtered list and not the category counts.
  EXPECT_EQ(rebuilt(), (Ids{2, 3}));
  draw_tab();
  EXPECT_TRUE(drawn_text("2 items"));
}

TEST_F(AuctionBrowse, SearchMatchesItemOrSellerNameIgnoringAsciiCase) {
  page({{1, kAxe, 100, auction::kGold, "Bruno"},
        {2, kPlate, 100, auction::kGold, "carla"},
        {3, kRing, 100, auction::kGold, "plato"}});
  const struct {
    const char* text;
    Ids kept;
  } cases[] = {
      {"", {1, 2, 3}},
      {"BRUNO", {1}},
      {"plat", {2, 3}},  // item name of 2, seller name of 3
      {"RING", {3}},
      {"zzz", {}},
  };
  for (const auto& c : cases) {
    // Category, subtype and attribute keep their starting values, so the search text alone decides
    // what is kept.
    window().search_text = c.text;
    EXPECT_EQ(rebuilt(), c.kept) << c.text;
  }
}

TEST_F(AuctionBrowse, SubtypesMatchKeywordsAnywhereInTheLowerCasedName) {
  page({{1, kAxe}, {2, kPickaxe}, {3, kLongSword}, {4, kPlate}, {5, kRing}});
  const struct {
    int category;
    int subtype;
    Ids kept;
  } cases[] = {
      {1, 0, {1, 2, 3}},
      {1, 3, {1, 2}},  // "axe" inside "Pickaxe" too
      {1, 2, {3}},
      {1, 4, {}},
      {1, 99, {1, 2, 3}},  // past the category's subtypes: all
      {2, 2, {4}},
      {3, 1, {5}},
      {0, 3, {1, 2, 3, 4, 5}},  // "All" has no subtypes
  };
  // A subtype number has meaning only within its category: 3 picks the axes under category 1 but
  // narrows nothing under category 0.
  for (const auto& c : cases) {
    window().category = c.category;
    window().subtype = c.subtype;
    EXPECT_EQ(rebuilt(), c.kept) << c.category << "/" << c.subtype;
  }
  window().category = 1;
  window().subtype = 3;
  // matches_subtype reads the category and subtype set just above. Records stand in page order, so
  // [1] is the pickaxe and [2] the long sword.
  EXPECT_TRUE(window().matches_subtype(model().records[1]));
  EXPECT_FALSE(window().matches_subtype(model().records[2]));
}

TEST_F(AuctionBrowse, AttributeFiltersAskForTheirOwnEnchantmentSlot) {
  // The same kind number means different things in the two slots. Kind 25 counts as Crush Damage
  // only in the second slot, and kind 1 is Critical in the first but Poison Resist in the second.
  Listing crush_second{1};
  crush_second.second_kind = 25;
  Listing crush_first{2};
  crush_first.first_kind = 25;
  Listing critical{3};
  critical.first_kind = 1;
  Listing poison_resist{4};
  poison_resist.second_kind = 1;
  Listing plain{5};
  page({crush_second, crush_first, critical, poison_resist, plain});
  const struct {
    const char* name;
    Ids kept;
  } cases[] = {
      {"All attributes", {1, 2, 3, 4, 5}},
      {"Crush Damage", {1}},
      {"Critical", {3}},
      {"Poison Resist", {4}},
      {"Unholy Damage", {}},
  };
  for (const auto& c : cases) {
    // Finds the filter value by its name, so the cases do not depend on the table's order. A name
    // that is not in the table leaves -1, and the assertion below stops the test before that is
    // used as a filter.
    int value = -1;
    for (int i = 0; i < auction::kAttributeCount; ++i) {
      if (std::string(auction::attribute_name(i)) == c.name) value = i;
    }
    ASSERT_GE(value, 0) << c.name;
    window().attribute_filter = value;
    EXPECT_EQ(rebuilt(), c.kept) << c.name;
  }
  window().attribute_filter = 200;
  EXPECT_EQ(rebuilt(), (Ids{1, 2, 3, 4, 5})) << "a value outside the table filters nothing";
}

TEST_F(AuctionBrowse, SortsOrderByCurrencyFirstAndKeepPageOrderForEqualKeys) {
  page({{1, kAxe, 500, auction::kGold},
        {2, kPlate, 1, auction::kContribution},
        {3, kRing, 500, auction::kGold},
        {4, kPotion, 2'000'000, auction::kGold},
        {5, kOre, 3, auction::kOathmereCoin},
        {6, kMap, 1, 9},  // unknown currency: ranked last
        {7, kLongSword, 500, auction::kGold}});
  // Currency rank is the same in both price directions. Under lowest price, listing 2 costs 1 but
  // still follows the gold listing at 2,000,000; under highest price, listing 5 at 3 still follows
  // listing 2 at 1. The three gold listings at 500 stay 1, 3, 7 both ways, so the descending sort
  // must not be a reversed ascending one.
  const struct {
    int sort;
    Ids order;
  } cases[] = {
      {auction::kSortNewest, {1, 2, 3, 4, 5, 6, 7}},
      {auction::kSortLowestPrice, {1, 3, 7, 4, 2, 5, 6}},
      {auction::kSortHighestPrice, {4, 1, 3, 7, 2, 5, 6}},
  };
  for (const auto& c : cases) {
    window().sort = c.sort;
    EXPECT_EQ(rebuilt(), c.order) << auction::sort_name(c.sort);
  }
}

TEST_F(AuctionBrowse, SortsByTimeNameAndSellerScore) {
  page({{1, kPlate, 10, auction::kGold, "dora", 900},
        {2, kAxe, 10, auction::kGold, "bruno", 300},
        {3, kLongSword, 10, auction::kGold, "carla", 900},
        {4, kAxe, 10, auction::kGold, "alba", 600}});
  // The first entry counts five-star ratings and the last one-star ratings. Carla therefore
  // averages 5.0 and bruno 3.0.
  auction::SellerRating good;
  good.stars = {3, 0, 0, 0, 0};
  auction::SellerRating fair;
  fair.stars = {0, 0, 3, 0, 0};
  // Dora's two ratings are both perfect, yet fewer than three give no score. She ranks with alba,
  // who has none, and behind bruno's 3.0.
  auction::SellerRating few;
  few.stars = {2, 0, 0, 0, 0};
  model().ratings = {{"carla", good}, {"bruno", fair}, {"dora", few}};
  const struct {
    int sort;
    Ids order;
  } cases[] = {
      {auction::kSortEndingSoon, {2, 4, 1, 3}},
      {auction::kSortNameAz, {2, 4, 3, 1}},   // "Battle Axe" twice, page order kept
      {auction::kSortBestSellers, {3, 2, 1, 4}},  // under three ratings: last, in page order
  };
  for (const auto& c : cases) {
    window().sort = c.sort;
    EXPECT_EQ(rebuilt(), c.order) << auction::sort_name(c.sort);
  }
  // The loop's last case leaves the best-sellers sort set, which this drawing relies on. The flag
  // in the model is brought up to date by drawing, so each change of sort needs a draw_tab()
  // before the flag is read.
  draw_tab();
  EXPECT_TRUE(model().sorting_by_seller);
  window().sort = auction::kSortNewest;
  draw_tab();
  EXPECT_FALSE(model().sorting_by_seller);
}

TEST_F(AuctionBrowse, PageTextAndArrowsFollowThePageAndTotal) {
  // The page number counts from 0 and is shown one higher. A total of 0 still reads as one page,
  // and 50 listings fit on one page while 120 need three.
  const struct {
    std::int16_t total;
    std::int16_t number;
    const char* text;
    bool previous;
    bool next;
  } cases[] = {
      {0, 0, "1 / 1", false, false},
      {50, 0, "1 / 1", false, false},
      {120, 0, "1 / 3", false, true},
      {120, 1, "2 / 3", true, true},
      {120, 2, "3 / 3", true, false},
  };
  for (const auto& c : cases) {
    // The page holds no records, so the page text and arrows can come only from the total and
    // number in its header.
    page({}, c.total, c.number);
    window().filtered = window().rebuild_filtered();
    draw_tab();
    EXPECT_TRUE(drawn_text(c.text)) << c.total << "/" << c.number;
    // An arrow that leads nowhere registers no hit area, so its absence from this set means it
    // cannot be clicked.
    std::set<std::int32_t> arrows;
    for (const auto* a : areas(auction::kActPage)) arrows.insert(a->argument);
    EXPECT_EQ(arrows.count(-1) == 1, c.previous) << c.text;
    EXPECT_EQ(arrows.count(+1) == 1, c.next) << c.text;
  }
  // The last case still has a total of 120, but its page is empty. The grid's message goes by the
  // records on the page and not by the total.
  EXPECT_TRUE(drawn_text("No auctions available"));
  EXPECT_TRUE(drawn_text("0 items"));
}

TEST_F(AuctionBrowse, TheGridNamesWhyItIsEmpty) {
  page({{1, kAxe}});
  window().search_text = "nothing like it";
  window().filtered = window().rebuild_filtered();
  draw_tab();
  // The page does hold a listing, so this text differs from the one shown for an empty page.
  EXPECT_TRUE(drawn_text("No items match the filter"));
  EXPECT_TRUE(areas(auction::kActTile).empty());
}

TEST_F(AuctionBrowse, TheSelectionOutlivesSortsAndFiltersAndStaysInThePanel) {
  page({{1, kAxe, 300}, {2, kPlate, 100}, {3, kRing, 200}});
  model().selected_id = 2;
  // Sorting moves listing 2 to different places in the filtered list. The selection holds because
  // it is an id and not a position.
  for (int sort = 0; sort < auction::kSortCount; ++sort) {
    window().sort = sort;
    rebuilt();
    EXPECT_EQ(model().selected_id, 2u) << auction::sort_name(sort);
  }
  window().category = 1;  // weapons: the plate is filtered out
  EXPECT_EQ(rebuilt(), (Ids{1}));
  draw_tab();
  EXPECT_EQ(model().selected_id, 2u);
  // The panel finds the selected id among the page's records, not in the filtered list, so the
  // plate shows here although it has no tile.
  EXPECT_TRUE(drawn_text("Plate Mail")) << "the panel still shows the selected listing";
  EXPECT_FALSE(drawn_text("Pick an item"));
  for (const auto* tile : areas(auction::kActTile)) EXPECT_NE(tile->argument, 2);
}

TEST_F(AuctionBrowse, TilesMarkTheSelectedTheEndingAndThePlayersOwnListings) {
  // Only listing 1, with 600 seconds left, is close enough to its end for the dot; the other two
  // have the default 7200.
  page({{1, kAxe, 100, auction::kGold, "bruno", 600}, {2, kPlate}, {3, kRing, 100, auction::kGold, "Hero"}});
  model().selected_id = 2;
  // No pointer moves in this test, so the hover is set by hand. Its argument is a listing id, as
  // on the tile's hit area.
  window().hovered_code = auction::kActTile;
  window().hovered_argument = 3;
  window().filtered = window().rebuild_filtered();
  draw_tab();
  const auto tiles = areas(auction::kActTile);
  ASSERT_EQ(tiles.size(), 3u);
  // Holds the record's index on the page and not its id: listing 3 is record 2.
  EXPECT_EQ(window().hovered_listing, 2) << "the hovered tile's record, for the card";
  // Looks for a shape of exactly this colour with its corner at exactly this point, so a frame
  // drawn on a neighbouring tile does not count.
  const auto has_shape = [&](std::uint32_t colour, int x, int y) {
    for (const auto& s : shapes_of(rgba(colour))) {
      if (s.x == x && s.y == y) return true;
    }
    return false;
  };
  for (const auto* tile : tiles) {
    EXPECT_EQ(tile->w, auction::kTileWidth);
    EXPECT_EQ(tile->h, auction::kTileHeight);
    EXPECT_EQ(has_shape(0xFF56B2E2u, tile->x, tile->y), tile->argument == 2) << "selected frame, tile " << tile->argument;
    EXPECT_EQ(has_shape(0xFF465CE8u, tile->x + 39, tile->y + 3), tile->argument == 1) << "ending dot, tile " << tile->argument;
  }
  EXPECT_EQ(texts.all("YOU").size(), 1u);
}

TEST_F(AuctionBrowse, TheGridScrollsByRowsWithinItsLargestScroll) {
  std::vector<Listing> many;
  for (std::uint32_t id = 1; id <= 40; ++id) many.push_back({id});
  page(many);
  window().filtered = window().rebuild_filtered();
  const auction::BrowseLayout l = layout();
  const auction::GridShape shape = auction::grid_shape(l.grid.w, l.grid.h, 40);
  // If all 40 tiles fitted, there would be nothing to scroll and the checks below would prove
  // little.
  ASSERT_GT(shape.largest_scroll, 0);
  // The target is set far past the end to show that drawing clamps it. The smoothed position,
  // which decides the rows drawn, starts at the limit so that a single drawing shows the last
  // rows.
  window().scroll_target = 100.0f;
  window().scroll_smoothed = static_cast<float>(shape.largest_scroll);
  draw_tab();
  EXPECT_EQ(window().scroll_largest, static_cast<float>(shape.largest_scroll));
  EXPECT_EQ(window().scroll_target, window().scroll_largest) << "clamped";
  const auto tiles = areas(auction::kActTile);
  ASSERT_FALSE(tiles.empty());
  // Ids run from 1 in page order, so the first tile after r skipped rows is r * columns + 1. With
  // 4 columns and 3 rows skipped, that would be 13.
  EXPECT_EQ(tiles.front()->argument, shape.largest_scroll * shape.columns + 1) << "the first row shown";
  // The last listing is visible at the largest scroll, so the limit does not stop short of the
  // end.
  EXPECT_EQ(tiles.back()->argument, 40);
  EXPECT_FALSE(shapes_of(rgba(0x38548096u)).empty()) << "the scroll bar's track";
  ASSERT_EQ(areas(auction::kWheelGrid).size(), 1u);
  EXPECT_EQ(areas(auction::kWheelGrid).front()->x, l.grid.x);
}

TEST_F(AuctionBrowse, ThePanelAsksToPickWhenTheSelectionIsNotOnThePage) {
  page({{1, kAxe}});
  model().selected_id = 77;
  window().filtered = window().rebuild_filtered();
  draw_tab();
  EXPECT_TRUE(drawn_text("Pick an item"));
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Builds cards straight from a listing made by hand, so no page has to be fed. Only the item
// definition and the model's ratings feed in from outside the listing.
class AuctionCard : public AuctionBrowseFixture {
 protected:
  std::vector<std::string> card(const auction::AuctionListing& listing, bool with_seller = false) {
    std::vector<std::string> out;
    for (const TooltipLine& line : auction::build_listing_card(window(), listing, with_seller).lines) {
      out.push_back(line.text());
    }
    return out;
  }
  // Sets just what the card tests need. Gems, enchantments and durability keep the listing's
  // defaults, and a test that needs others changes its own copy.
  static auction::AuctionListing of(int item_id) {
    auction::AuctionListing l;
    l.listing_id = 9;
    l.item_id = item_id;
    l.seller = "bruno";
    l.price = 1500;
    l.currency = auction::kContribution;
    return l;
  }
  // Compares whole lines, never parts of them. The wand's case depends on this: "Damage: 7" must
  // count as absent although "Magic Damage: 7" contains it.
  static bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
};

TEST_F(AuctionCard, DamageAndDefenceLinesFollowTheDefinition) {
  CItem& dice = define(40, "Dice Axe", 6, 8);
  // Two dice of six sides plus 3: the least is 2 + 3 = 5 and the most 12 + 3 = 15.
  dice.effect_value = {2, 6, 3, 0, 0, 0};
  CItem& flat = define(41, "Flat Blade", 6, 9);
  flat.effect_value = {4, 9, 1, 0, 0, 0};
  // In this mode the first two values are the bounds themselves, each raised by the third: 4 + 1 =
  // 5 and 9 + 1 = 10. Read as dice, the same values would reach 37.
  flat.damage_mode = 1;
  CItem& wand = define(42, "Oak Wand", 6, 8);
  wand.effect_value = {4, 9, 7, 0, 0, 0};
  // For this kind the card shows the third value alone, as magic damage, and leaves the first two
  // out.
  wand.item_kind = 7;
  CItem& plate = define(43, "Heavy Plate", 6, 3);
  // On armor the first value is the defence and the second the absorption. The cap below has 0 as
  // its second value and so gets no absorption line.
  plate.effect_value = {12, 3, 0, 0, 0, 0};
  plate.max_durability = 400;
  plate.weight = 1500;
  CItem& cap = define(44, "Cloth Cap", 6, 1);
  cap.effect_value = {2, 0, 0, 0, 0, 0};
  const struct {
    int item_id;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  } cases[] = {
      {40, {"Dice Axe", "Damage: 5-15"}, {"Defense Ratio: +0%"}},
      {41, {"Damage: 5-10"}, {}},
      {42, {"Magic Damage: 7"}, {"Damage: 7"}},
      {43, {"Defense Ratio: +12%", "Physical Absorption: +3%", "Weight: 1.5 stones", "Durability: 400/400"}, {}},
      {44, {"Defense Ratio: +2%"}, {"Physical Absorption: +0%"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> lines = card(of(c.item_id));
    for (const std::string& text : c.present) EXPECT_TRUE(has(lines, text)) << c.item_id << ": " << text;
    for (const std::string& text : c.absent) EXPECT_FALSE(has(lines, text)) << c.item_id << ": " << text;
    EXPECT_FALSE(has(lines, "Seller: bruno")) << "no seller part unless asked";
  }
}

TEST_F(AuctionCard, TheSellerPartReadsTheScoreOrNewSellerAndThePrice) {
  EXPECT_TRUE(card(of(kUndefined), true).empty()) << "no definition, no card";
  const std::vector<std::string> fresh = card(of(kAxe), true);
  EXPECT_TRUE(has(fresh, "Seller: bruno"));
  EXPECT_TRUE(has(fresh, "New seller"));
  EXPECT_TRUE(has(fresh, "Price: 1,500 Contribution"));
  auction::SellerRating rating;
  rating.stars = {1, 1, 0, 0, 0};
  model().ratings["bruno"] = rating;
  EXPECT_TRUE(has(card(of(kAxe), true), "New seller")) << "two ratings are not a score yet";
  // Three ratings are enough for a score: (5 + 5 + 4) / 3 = 4.67, shown as 4.7.
  rating.stars = {2, 1, 0, 0, 0};
  model().ratings["bruno"] = rating;
  EXPECT_TRUE(has(card(of(kAxe), true), "Rating: 4.7 / 5"));
}

TEST_F(AuctionCard, SocketsNameUnknownGemsByLevel) {
  auction::AuctionListing l = of(kPlate);
  // Covers the three kinds of id: one with no definition, which still fills its socket under a
  // fallback name, a zero for an empty socket, and a negative one, which is shown as empty despite
  // its level of 1.
  l.gem_ids = {9999, 0, -5};
  l.gem_levels = {2, 0, 1};
  const ItemTooltip tip = auction::build_listing_card(window(), l, false);
  ASSERT_TRUE(tip.has_sockets);
  EXPECT_EQ(tip.sockets[0].name, "Unknown gem");
  EXPECT_EQ(tip.sockets[0].text, "Level 2");
  EXPECT_EQ(tip.sockets[1].item_id, 0) << "empty socket";
  EXPECT_EQ(tip.sockets[2].item_id, 0) << "a negative id off the wire is no gem";
  // The lambda copies the listing and changes only the item, so the same gems are offered and the
  // item alone decides that there are no sockets.
  EXPECT_FALSE(auction::build_listing_card(window(), [&] {
                 auction::AuctionListing ring = l;
                 ring.item_id = kRing;
                 return ring;
               }(), false).has_sockets)
      << "rings take no gems";
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// The whole window as the player meets it: frames drawn by the window
// manager, taps and typed keys through the game's input.
class AuctionBrowsePlay : public AuctionBrowseFixture {
 protected:
  // A tap on the middle of a control the last frame registered.
  void tap_control(std::uint8_t code, std::int32_t argument) {
    // Draws first, so that controls opened by the previous tap, such as the rows of a dropdown,
    // are registered before they are looked up.
    frame();
    const auction::AuctionHitArea* a = area(code, argument);
    // A failed assertion leaves only this helper, and the calling test goes on; the code and
    // argument in the message tell which tap was missed.
    ASSERT_NE(a, nullptr) << "no control " << int(code) << "/" << argument;
    // Takes the middle as plain numbers before the next frame registers its areas, so the pointer
    // is not needed again.
    const int x = a->x + a->w / 2;
    const int y = a->y + a->h / 2;
    frame_at(x, y);
    tap(x, y);
  }
};

TEST_F(AuctionBrowsePlay, APlayerPicksNarrowsSearchesAndSortsByHand) {
  page({{1, kAxe, 300}, {2, kPlate, 100}, {3, kPickaxe, 200, auction::kGold, "carla"}});
  frame();
  EXPECT_EQ(shown(), (Ids{1, 2, 3}));

  tap_control(auction::kActTile, 2);
  EXPECT_EQ(model().selected_id, 2u);

  tap_control(auction::kActCategory, 1);
  frame();
  EXPECT_EQ(window().category, 1);
  // No rebuilt() call in this test: the window's own frames have to refilter after each input.
  EXPECT_EQ(shown(), (Ids{1, 3}));
  EXPECT_EQ(model().selected_id, 2u) << "filtered out, still selected";
  EXPECT_TRUE(drawn_text("Plate Mail"));

  type("CARLA");
  frame();
  frame();
  EXPECT_EQ(shown(), (Ids{3})) << "the seller's name matches";
  ASSERT_NE(area(auction::kActSearchClear, 0), nullptr);
  tap_control(auction::kActSearchClear, 0);
  frame();
  EXPECT_TRUE(window().search_text.empty());
  // The clear button empties the search only. The weapons category still applies, so the plate
  // stays out.
  EXPECT_EQ(shown(), (Ids{1, 3}));

  tap_control(auction::kActDropdownButton, auction::kSortDropdown);
  tap_control(auction::kActDropdownRow, auction::kSortLowestPrice);
  frame();
  EXPECT_EQ(window().sort, auction::kSortLowestPrice);
  // Among the weapons left, listing 3 costs 200 and listing 1 costs 300.
  EXPECT_EQ(shown(), (Ids{3, 1}));
  const auto all = texts.texts();
  EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const RecordedText& t) { return t.text.rfind("Lowest", 0) == 0; }))
      << "the sort button names the sort (fitted to its width)";
}

}  // namespace
}  // namespace qm::test
