// Counts are clamped to the blocks' sizes, so a count byte never reaches past
// its block; fields past a short message read as zero.
#include "client/windows/fishing/fisherman_messages.h"

#include <algorithm>

#include "common/message_reader.h"

namespace fisherman {
namespace {

// The blocks lie back to back at full size however many entries are used: 26 + 24 * 16 = 410, 410
// + 32 * 8 = 666, 666 + 16 * 36 = 1242, and 1242 + 8 * 16 = 1370, which is kDataSize. Changing a
// maximum therefore moves every later block.
constexpr std::size_t kFirstBlockAt = 26;
constexpr std::size_t kFishPricesAt = 410;
constexpr std::size_t kRecipesAt = 666;
constexpr std::size_t kSecondBlockAt = 1242;
constexpr std::size_t kShopEntrySize = 16;
constexpr std::size_t kFishPriceSize = 8;
constexpr std::size_t kRecipeSize = 36;

ShopEntry read_entry(const qm::common::MessageReader& m, std::size_t at) {
  return ShopEntry{m.i32(at), m.i32(at + 4), m.i32(at + 8), m.i32(at + 12)};
}

}  // namespace

Data read_data(const qm::common::MessageReader& m) {
  Data d;
  d.gold = m.i64(6);
  d.coins = m.i32(14);
  d.contribution = m.i32(18);
  // The count bytes come in the order first block, fish prices, recipes, second block. A count of
  // 200 here reads 24 entries.
  const int first = std::min<int>(m.u8(22), kFirstBlockMax);
  const int fish = std::min<int>(m.u8(23), kFishPriceMax);
  const int recipes = std::min<int>(m.u8(24), kRecipeMax);
  const int second = std::min<int>(m.u8(25), kSecondBlockMax);
  for (int i = 0; i < first; ++i) d.shop.push_back(read_entry(m, kFirstBlockAt + kShopEntrySize * i));
  // Read straight after the first block, although its bytes lie last in the message, to keep the
  // shop's order.
  for (int i = 0; i < second; ++i) d.shop.push_back(read_entry(m, kSecondBlockAt + kShopEntrySize * i));
  for (int i = 0; i < fish; ++i) {
    const std::size_t at = kFishPricesAt + kFishPriceSize * i;
    d.fish_prices.push_back(FishPrice{m.i32(at), m.i32(at + 4)});
  }
  for (int i = 0; i < recipes; ++i) {
    // The fields below use 34 of the 36 bytes; the stride must still be 36 to reach the next
    // recipe.
    const std::size_t at = kRecipesAt + kRecipeSize * i;
    Recipe r;
    r.recipe_id = m.i32(at);
    r.result_id = m.i32(at + 4);
    r.fish1 = m.i32(at + 8);
    r.fish2 = m.i32(at + 12);
    r.material1 = m.i32(at + 16);
    r.material2 = m.i32(at + 20);
    r.material1_count = m.i16(at + 24);
    r.material2_count = m.i16(at + 26);
    r.fee = m.i32(at + 28);
    r.chance = m.i16(at + 32);
    d.recipes.push_back(r);
  }
  return d;
}

Result read_result(const qm::common::MessageReader& m) {
  Result r;
  // Kept as the raw byte, so a value outside ResultKind can reach the caller.
  r.kind = m.u8(6);
  r.success = m.u8(7) != 0;
  r.quantity = m.u16(8);
  r.item_id = m.i32(10);
  r.gold = m.i64(14);
  r.coins = m.i32(22);
  r.contribution = m.i32(26);
  return r;
}

}  // namespace fisherman
