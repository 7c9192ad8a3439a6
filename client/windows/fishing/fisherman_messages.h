// The Fisherman's two notices: his prices, stock and recipes with the
// player's balances, and the answer to a purchase, sale or combination.
// Both are read from outside bytes, zero-filled where they were cut short.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qm::common {
class MessageReader;
}

namespace fisherman {

inline constexpr std::uint16_t kNotifyData = 3213;
inline constexpr std::uint16_t kNotifyResult = 3214;
inline constexpr std::size_t kDataSize = 1370;
inline constexpr std::size_t kResultSize = 30;
inline constexpr int kFirstBlockMax = 24;
inline constexpr int kFishPriceMax = 32;
inline constexpr int kRecipeMax = 16;
inline constexpr int kSecondBlockMax = 8;

enum Currency : std::int32_t { kGold = 0, kCoins = 1, kContribution = 2 };
inline constexpr int kCurrencyCount = 3;

struct ShopEntry {
  std::int32_t entry_id = 0;
  std::int32_t item_id = 0;
  std::int32_t price = 0;
  std::int32_t currency = 0;
};

struct FishPrice {
  std::int32_t item_id = 0;
  std::int32_t price = 0;
};

struct Recipe {
  std::int32_t recipe_id = 0;
  std::int32_t result_id = 0;
  std::int32_t fish1 = 0;
  std::int32_t fish2 = 0;
  std::int32_t material1 = 0;
  std::int32_t material2 = 0;
  std::int16_t material1_count = 0;
  std::int16_t material2_count = 0;
  std::int32_t fee = 0;
  std::int16_t chance = 0;
};

struct Data {
  std::int64_t gold = 0;
  std::int32_t coins = 0;
  std::int32_t contribution = 0;
  // The first block's entries, then the second block's.
  std::vector<ShopEntry> shop;
  std::vector<FishPrice> fish_prices;
  std::vector<Recipe> recipes;
};

enum ResultKind : std::uint8_t { kPurchase = 1, kSale = 2, kCombination = 3 };

struct Result {
  std::uint8_t kind = 0;
  bool success = false;
  std::uint16_t quantity = 0;
  std::int32_t item_id = 0;
  std::int64_t gold = 0;
  std::int32_t coins = 0;
  std::int32_t contribution = 0;
};

Data read_data(const qm::common::MessageReader& message);
Result read_result(const qm::common::MessageReader& message);

}  // namespace fisherman
