// The fishing items' rarities and buff rows, and the grouped numbers every
// price and balance is written with.
#include "client/windows/fishing/fish_catalogue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "client/core/game_queries.h"
#include "client/windows/commerce/auction/auction_drawing.h"

namespace {

// The ids sit on the edges of each range. From 6530 on, rarity rises in bands of three, three, two
// and two ids; from 6540 it starts again at common and climbs to legendary at 6544. The ids just
// outside, 6529 and 6545, are common, and so are zero and a negative id.
TEST(FishCatalogue, RarityFollowsTheItemRanges) {
  struct Case {
    std::int32_t id;
    int rarity;
    const char* name;
  };
  const Case cases[] = {
      {6529, 0, "Common"},   {6530, 1, "Uncommon"}, {6532, 1, "Uncommon"}, {6533, 2, "Rare"},
      {6535, 2, "Rare"},     {6536, 3, "Epic"},     {6537, 3, "Epic"},     {6538, 4, "Legendary"},
      {6539, 4, "Legendary"}, {6540, 0, "Common"},  {6541, 1, "Uncommon"}, {6543, 3, "Epic"},
      {6544, 4, "Legendary"}, {6545, 0, "Common"},  {0, 0, "Common"},      {-6540, 0, "Common"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fish_rarity(c.id), c.rarity) << c.id;
    EXPECT_STREQ(fish_rarity_name(fish_rarity(c.id)), c.name) << c.id;
  }
}

TEST(FishCatalogue, RarityColoursAndUnknownRaritiesReadAsCommon) {
  const auto legendary = fish_rarity_colour(4);
  EXPECT_EQ(legendary.r, 255);
  EXPECT_EQ(legendary.g, 185);
  EXPECT_EQ(legendary.b, 59);
  const auto rare = fish_rarity_colour(2);
  EXPECT_EQ(rare.r, 74);
  EXPECT_EQ(rare.g, 144);
  EXPECT_EQ(rare.b, 224);
  // The values just below and just above 0 to 4 check both ends of the range. Each must give
  // common's name and colour, not read outside a table.
  for (int outside : {-1, 5, 1000}) {
    EXPECT_STREQ(fish_rarity_name(outside), "Common");
    EXPECT_EQ(fish_rarity_colour(outside).r, 230);
  }
}

TEST(FishCatalogue, BuffRowsOneToTenNameABuffOthersNone) {
  EXPECT_STREQ(FishBuffTable::row(1).name, "HP Regeneration");
  EXPECT_EQ(FishBuffTable::row(4).seconds, 300);
  EXPECT_STREQ(FishBuffTable::row(9).effect, "+20% HP / +20% MP every 5 sec, immune to freeze and poison");
  EXPECT_STREQ(FishBuffTable::row(10).name, "Golden Fortune");
  EXPECT_EQ(FishBuffTable::row(10).seconds, 1800);
  // 65535 is the largest value a 16-bit field can carry. Rows without a buff still return an empty
  // name and not a null pointer, so callers can print it unchecked.
  for (int none : {0, 11, -1, 65535}) {
    EXPECT_FALSE(FishBuffTable::names_buff(none)) << none;
    EXPECT_STREQ(FishBuffTable::row(none).name, "") << none;
    EXPECT_EQ(FishBuffTable::row(none).seconds, 0) << none;
  }
}

TEST(GroupedNumbers, SignedAmountsGroupInThreesWithTheirSign) {
  struct Case {
    std::int64_t value;
    const char* text;
  };
  // 999 and 1000 frame the first comma, and 100 checks that none is put in front of a full group.
  // The sign is not counted as a digit, so -1000 has one comma. INT64_MIN has no positive
  // counterpart in 64 signed bits, so plain negation would overflow.
  const Case cases[] = {
      {0, "0"},
      {100, "100"},
      {999, "999"},
      {1000, "1,000"},
      {1234, "1,234"},
      {-1000, "-1,000"},
      {-1234567, "-1,234,567"},
      {12345678, "12,345,678"},
      {INT64_MAX, "9,223,372,036,854,775,807"},
      {INT64_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_number_grouped_signed(c.value), c.text) << c.value;
    // The market writes its amounts by the same rule.
    EXPECT_EQ(auction::format_grouped_number(c.value), c.text) << c.value;
  }
}

}  // namespace
