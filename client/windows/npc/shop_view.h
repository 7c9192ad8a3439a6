// What the shop window shows of the catalogue: the entries that pass the
// search and the category, in the chosen order, the rows of the classic list
// with their section headers, and the prices the client charges.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/windows/items/shop_catalog.h"

namespace shop_view {

inline constexpr std::size_t kSearchMax = 20;
inline constexpr int kCategories = 6;
inline constexpr std::array<const char*, kCategories> kCategoryLabels = {
    "All", "Weapons", "Armor", "Consum.", "Mater.", "Other"};

enum Sort : std::uint8_t { kCatalogue = 0, kNameUp = 1, kNameDown = 2, kPriceUp = 3, kPriceDown = 4 };

// Whether an entry with equipment position `p` and item type `k` shows
// under `category`.
bool category_matches(int category, int p, std::uint8_t k);

using Goods = std::array<std::unique_ptr<CItem>, shop_list::kMaxGoods>;

// The catalogue indices that pass, in display order.
std::vector<int> rebuild(const Goods& goods, const std::string& search, int category, int sort);

// (100 + adjustment) / 100 x price, truncated toward zero.
std::int32_t unit_price(std::int32_t price, std::int8_t adjustment);

// One row of the classic list: a section header (its index) or an entry
// (its visible position).
struct Row {
  bool header = false;
  int index = 0;
};
std::vector<Row> classic_rows(const std::vector<int>& visible,
                              const std::vector<ShopCatalog::SectionHeader>& headers,
                              bool with_headers);

// The search text after the frame's typed characters: Backspace, Enter
// (ends focus), Escape (empties and ends focus), printable ASCII up to 20.
struct Typed {
  std::string text;
  bool focused = true;
};
Typed type_into(std::string text, const std::vector<std::uint32_t>& chars);

}  // namespace shop_view
