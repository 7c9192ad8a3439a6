/*
 * Keeps the stable's sale list as a compile-time table and answers questions about it. Callers
 * either walk the whole table or turn a mount id into a row with a linear search, while colours,
 * labels and traits come from switches that don't touch the table.
 */
#include "client/windows/mounts/stable_offers.h"

namespace {

using R = StableRarity;
using C = StableCategory;

constexpr std::uint64_t kCommonPrice = 5000000;
constexpr std::uint64_t kRarePrice = 15000000;
constexpr std::uint64_t kEpicPrice = 40000000;
constexpr std::uint64_t kLegendaryPrice = 100000000;

// Ordered by rarity from common to legendary, with each id from 1 to 24 appearing once. The
// position is the row number stable_row_of returns, so reordering changes those numbers. Too many
// entries fail to compile, but too few would silently leave zeroed rows at the end.
constexpr std::array<StableOffer, kStableOffers> kOffers = {{
    {1, R::common, C::horses, kCommonPrice},       {21, R::common, C::horses, kCommonPrice},
    {15, R::common, C::exotic, kCommonPrice},      {4, R::common, C::exotic, kCommonPrice},
    {2, R::rare, C::horses, kRarePrice},           {14, R::rare, C::horses, kRarePrice},
    {5, R::rare, C::felines, kRarePrice},          {6, R::rare, C::felines, kRarePrice},
    {7, R::rare, C::felines, kRarePrice},          {20, R::rare, C::felines, kRarePrice},
    {16, R::rare, C::exotic, kRarePrice},          {18, R::rare, C::exotic, kRarePrice},
    {8, R::epic, C::felines, kEpicPrice},          {10, R::epic, C::felines, kEpicPrice},
    {11, R::epic, C::felines, kEpicPrice},         {12, R::epic, C::felines, kEpicPrice},
    {13, R::epic, C::felines, kEpicPrice},         {3, R::epic, C::horses, kEpicPrice},
    {19, R::epic, C::horses, kEpicPrice},          {17, R::epic, C::horses, kEpicPrice},
    {9, R::legendary, C::horses, kLegendaryPrice}, {22, R::legendary, C::horses, kLegendaryPrice},
    {23, R::legendary, C::exotic, kLegendaryPrice}, {24, R::legendary, C::exotic, kLegendaryPrice},
}};

}  // namespace

const std::array<StableOffer, kStableOffers>& stable_table() { return kOffers; }

qm::shared::render::RgbaColor rarity_colour(StableRarity rarity) {
  switch (rarity) {
    case R::common: return {185, 192, 207, 255};
    case R::rare: return {74, 163, 255, 255};
    case R::epic: return {180, 107, 255, 255};
    case R::legendary: return {255, 177, 61, 255};
  }
  // Reached only by a value outside the enum, which gets the common colour.
  return {185, 192, 207, 255};
}

const char* rarity_label(StableRarity rarity) {
  switch (rarity) {
    case R::common: return "Common";
    case R::rare: return "Rare";
    case R::epic: return "Epic";
    case R::legendary: return "Legendary";
  }
  return "Common";
}

const char* stable_special_trait(int mount_id) {
  switch (mount_id) {
    case 3: return "Ember eyes";
    case 9: return "Fiery mane";
    case 19: return "Ice horn";
    case 22: return "Spectral";
    case 24: return "Flies";
    default: return "";
  }
}

// For example, mount 15 is in the third entry and gives row 2.
int stable_row_of(int mount_id) {
  for (std::size_t i = 0; i < kOffers.size(); ++i) {
    if (kOffers[i].mount_id == mount_id) return static_cast<int>(i);
  }
  return -1;
}
