// The Browse tab's fixed tables.
#include "client/windows/commerce/auction/auction_browse_tables.h"

#include <array>

namespace auction {
namespace {

// The row's position is the category number: callers index by it and the category field of
// kSubtypes repeats it, so 1 is Weapons and 3 is Accessories. Moving a row changes both meanings.
struct Category {
  const char* name;
  std::int32_t icon_item;
};
constexpr std::array<Category, kCategoryCount> kCategories{{
    {"All", 5950},
    {"Weapons", 615},
    {"Armor", 458},
    {"Accessories", 630},
    {"Consumables", 92},
    {"Materials", 350},
    {"Other", 650},
}};

// A row stores no value of its own. Its value is its place among the rows of the same category, so
// Helm is 1 in category 2 although six weapon rows stand before it.
struct Subtype {
  int category;
  const char* name;
  const char* keywords;
};
// Grouped by category, in value order from 1.
constexpr Subtype kSubtypes[] = {
    {1, "Staff", "wand|staff|mage templar"},
    {1, "Sword", "sword|blade|slayer|bringer|executor|templar|flameberge|claymore"},
    {1, "Axe", "axe"},
    {1, "Hammer", "hammer"},
    {1, "Bow", "bow"},
    {1, "Rapier", "rapier|esterk|dagger"},
    {2, "Helm", "helm|hood"},
    {2, "Plate", "plate"},
    {2, "Hauberk", "hauberk"},
    {2, "Robe", "robe|bodice"},
    {2, "Leggings", "leggings|hose|trousers|skirt"},
    {2, "Boots", "boots|shoes"},
    {2, "Cape", "cape"},
    {2, "Shield", "shield"},
    {3, "Ring", "ring"},
    {3, "Necklace", "necklace"},
};

// The row index is the filter value, which is not the kind asked for: Agile is value 4 but asks
// for first kind 5, and Crush Damage is value 37 but asks for second kind 25.
struct Attribute {
  const char* name;
  AttributeAsk ask;
};
// Too many rows fail to compile, but too few leave null names at the end, so kAttributeCount must
// change together with the table.
constexpr std::array<Attribute, kAttributeCount> kAttributes{{
    {"All attributes", {0, 0}},
    {"Critical", {1, 0}},
    {"Poisoning", {2, 0}},
    {"Righteous", {3, 0}},
    {"Agile", {5, 0}},
    {"Light", {6, 0}},
    {"Sharp", {7, 0}},
    {"Strong", {8, 0}},
    {"Ancient", {9, 0}},
    {"Special", {10, 0}},
    {"ManaConverting", {11, 0}},
    {"CritChance", {12, 0}},
    {"Crush Chance", {13, 0}},
    {"Earth Damage", {14, 0}},
    {"Air Damage", {15, 0}},
    {"Fire Damage", {16, 0}},
    {"Water Damage", {17, 0}},
    {"Holy Damage", {18, 0}},
    {"Unholy Damage", {19, 0}},
    {"Poison Resist", {0, 1}},
    {"Hitting Prob", {0, 2}},
    {"Defense Ratio", {0, 3}},
    {"HP Recovery", {0, 4}},
    {"SP Recovery", {0, 5}},
    {"MP Recovery", {0, 6}},
    {"Magic Resist", {0, 7}},
    {"Physical Absorb", {0, 8}},
    {"Magic Absorb", {0, 9}},
    {"Consecutive Atk", {0, 10}},
    {"EXP Bonus", {0, 11}},
    {"Gold Bonus", {0, 12}},
    {"Air Absorb", {0, 13}},
    {"Earth Absorb", {0, 14}},
    {"Fire Absorb", {0, 15}},
    {"Water Absorb", {0, 16}},
    {"Holy Absorb", {0, 17}},
    {"Unholy Absorb", {0, 18}},
    {"Crush Damage", {0, 25}},
}};

// The order must follow AuctionSort, since the enum value is the index: kSortEndingSoon is 3 and
// so is "Ending soon".
constexpr std::array<const char*, kSortCount> kSorts{
    "Newest", "Lowest price", "Highest price", "Ending soon", "Name A-Z", "Best sellers",
};

// The result points into the static table and stays valid; null means no such subtype.
const Subtype* find_subtype(int category, int subtype) {
  if (subtype < 1) return nullptr;
  int value = 0;
  for (const Subtype& s : kSubtypes) {
    // The counter moves only on rows of the wanted category, because && stops before ++value on
    // the others. For category 2, subtype 3 it counts Helm, Plate and then returns Hauberk.
    if (s.category == category && ++value == subtype) return &s;
  }
  return nullptr;
}

}  // namespace

const char* sort_name(int i) { return kSorts[(i >= 0 && i < kSortCount) ? i : 0]; }

const char* attribute_name(int i) {
  return kAttributes[(i >= 0 && i < kAttributeCount) ? i : 0].name;
}

const char* category_name(int i) {
  return kCategories[(i >= 0 && i < kCategoryCount) ? i : 0].name;
}

std::int32_t category_icon_item(int i) {
  return kCategories[(i >= 0 && i < kCategoryCount) ? i : 0].icon_item;
}

// Element 0 is subtype value 1, so a caller that lists these names must put one row in front to
// keep index and value equal.
std::vector<std::string> subtype_names(int category) {
  std::vector<std::string> names;
  for (const Subtype& s : kSubtypes) {
    if (s.category == category) names.emplace_back(s.name);
  }
  return names;
}

int subtype_count(int category) {
  int n = 0;
  for (const Subtype& s : kSubtypes) n += s.category == category ? 1 : 0;
  return n;
}

const char* subtype_keywords(int category, int subtype) {
  const Subtype* s = find_subtype(category, subtype);
  return s ? s->keywords : "";
}

AttributeAsk attribute_ask(int value) {
  // The check starts at 1 because row 0, "All attributes", asks for nothing anyway.
  if (value < 1 || value >= kAttributeCount) return {};
  return kAttributes[value].ask;
}

}  // namespace auction
