// The auction house's Browse tab in the running game: which listings the
// filter keeps, in what order the sorts put them, what the category list,
// bottom bar and detail panel show, and that the selection outlives them.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client/windows/commerce/auction/auction_browse_tables.h"
#include "client/windows/items/item.h"
#include "tests/client/windows/commerce/auction/auction_browse_fixture.h"

namespace qm::test {
namespace {

using Ids = std::vector<std::uint32_t>;

class AuctionBrowse : public AuctionBrowseFixture {};

TEST(AuctionCategories, MembershipFollowsEquipPositionAndEffectType) {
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
    for (int category = 0; category < auction::kCategoryCount; ++category) {
      EXPECT_EQ(auction::definition_in_category(&d, category), c.categories.count(category) == 1)
          << "position " << c.position << " effect " << c.effect << " category " << category;
    }
  }
  for (int category = 0; category < auction::kCategoryCount; ++category) {
    EXPECT_EQ(auction::definition_in_category(nullptr, category), category == 0 || category == 6)
        << "no definition, category " << category;
  }
}

TEST_F(AuctionBrowse, ItemsWithoutADefinitionAreOnlyInAllAndOther) {
  page({{1, kUndefined}, {2, kPlate}});
  EXPECT_EQ(auction::live_category_counts(window()), (std::array<int, 7>{2, 0, 1, 0, 0, 0, 1}));
  EXPECT_TRUE(window().matches_category(model().records[0], 6));
  EXPECT_FALSE(window().matches_category(model().records[0], 2));
}

TEST_F(AuctionBrowse, AnEndedListingLeavesTheCountsAtOnceAndTheGridAtTheNextRebuild) {
  page({{1, kAxe, 100, auction::kGold, "bruno", 2}, {2, kPlate}, {3, kPotion}});
  EXPECT_EQ(rebuilt(), (Ids{1, 2, 3}));
  draw_tab();
  EXPECT_EQ(drawn_counts(), (std::vector<std::string>{"3", "1", "1", "0", "1", "0", "0"}));

  clock_ms += 2000;
  draw_tab();
  EXPECT_EQ(drawn_counts(), (std::vector<std::string>{"2", "0", "1", "0", "1", "0", "0"}))
      << "the counts read the time left as they draw";
  EXPECT_EQ(shown(), (Ids{1, 2, 3})) << "the grid waits for the rebuild";
  EXPECT_TRUE(drawn_text("3 items"));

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
  for (const auto& c : cases) {
    window().category = c.category;
    window().subtype = c.subtype;
    EXPECT_EQ(rebuilt(), c.kept) << c.category << "/" << c.subtype;
  }
  window().category = 1;
  window().subtype = 3;
  EXPECT_TRUE(window().matches_subtype(model().records[1]));
  EXPECT_FALSE(window().matches_subtype(model().records[2]));
}

TEST_F(AuctionBrowse, AttributeFiltersAskForTheirOwnEnchantmentSlot) {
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
  auction::SellerRating good;
  good.stars = {3, 0, 0, 0, 0};
  auction::SellerRating fair;
  fair.stars = {0, 0, 3, 0, 0};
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
  draw_tab();
  EXPECT_TRUE(model().sorting_by_seller);
  window().sort = auction::kSortNewest;
  draw_tab();
  EXPECT_FALSE(model().sorting_by_seller);
}

TEST_F(AuctionBrowse, PageTextAndArrowsFollowThePageAndTotal) {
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
    page({}, c.total, c.number);
    window().filtered = window().rebuild_filtered();
    draw_tab();
    EXPECT_TRUE(drawn_text(c.text)) << c.total << "/" << c.number;
    std::set<std::int32_t> arrows;
    for (const auto* a : areas(auction::kActPage)) arrows.insert(a->argument);
    EXPECT_EQ(arrows.count(-1) == 1, c.previous) << c.text;
    EXPECT_EQ(arrows.count(+1) == 1, c.next) << c.text;
  }
  EXPECT_TRUE(drawn_text("No auctions available"));
  EXPECT_TRUE(drawn_text("0 items"));
}

TEST_F(AuctionBrowse, TheGridNamesWhyItIsEmpty) {
  page({{1, kAxe}});
  window().search_text = "nothing like it";
  window().filtered = window().rebuild_filtered();
  draw_tab();
  EXPECT_TRUE(drawn_text("No items match the filter"));
  EXPECT_TRUE(areas(auction::kActTile).empty());
}

TEST_F(AuctionBrowse, TheSelectionOutlivesSortsAndFiltersAndStaysInThePanel) {
  page({{1, kAxe, 300}, {2, kPlate, 100}, {3, kRing, 200}});
  model().selected_id = 2;
  for (int sort = 0; sort < auction::kSortCount; ++sort) {
    window().sort = sort;
    rebuilt();
    EXPECT_EQ(model().selected_id, 2u) << auction::sort_name(sort);
  }
  window().category = 1;  // weapons: the plate is filtered out
  EXPECT_EQ(rebuilt(), (Ids{1}));
  draw_tab();
  EXPECT_EQ(model().selected_id, 2u);
  EXPECT_TRUE(drawn_text("Plate Mail")) << "the panel still shows the selected listing";
  EXPECT_FALSE(drawn_text("Pick an item"));
  for (const auto* tile : areas(auction::kActTile)) EXPECT_NE(tile->argument, 2);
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
