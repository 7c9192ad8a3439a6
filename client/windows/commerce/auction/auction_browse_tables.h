// The Browse tab's fixed tables: categories with their icon items, subtypes
// with the name keywords that place a listing in them, attribute filters
// with the enchantment kind they ask for, and the sort orders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace auction {

inline constexpr int kSortCount = 6;
inline constexpr int kAttributeCount = 38;
inline constexpr int kCategoryCount = 7;

enum AuctionSort : int {
  kSortNewest = 0,
  kSortLowestPrice = 1,
  kSortHighestPrice = 2,
  kSortEndingSoon = 3,
  kSortNameAz = 4,
  kSortBestSellers = 5,
};

// Out-of-range indices read as the first entry.
const char* sort_name(int i);
const char* attribute_name(int i);
const char* category_name(int i);
std::int32_t category_icon_item(int i);
// The category's subtype names from value 1 on ("All types" is not among them).
std::vector<std::string> subtype_names(int category);
int subtype_count(int category);
// "|"-separated lower-case keywords; empty for no such subtype.
const char* subtype_keywords(int category, int subtype);

struct AttributeAsk {
  std::int32_t first_kind = 0;   // 0: not asked
  std::int32_t second_kind = 0;  // 0: not asked
};
// Value 0 and anything outside 1..37 ask for nothing.
AttributeAsk attribute_ask(int value);

}  // namespace auction
